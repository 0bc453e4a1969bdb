#include "export/ui/ExportSample.h"

namespace ExportSample
{

std::string TrimDelimiter(std::string text, const std::string& delimiter)
{
    while (!text.empty() && delimiter.find(text.back()) != std::string::npos)
        text.pop_back();
    return text;
}

std::string Rows(const std::vector<std::string>& fields, const std::string& delimiter)
{
    std::string sample;
    for (int row = 0; row < 10; ++row) {
        for (const std::string& field : fields) {
            if (field == "ID")
                sample += std::to_string(row);
            else if (field == "Status") // a number in the file, like ID
                sample += "200";
            else if (field == "Redirect")
                sample += "301";
            else if (field == "DepthLevel")
                sample += "1";
            else if (field == "Length")
                sample += "2048";
            else if (field == "ResponseMs")
                sample += "120";
            else
                sample += '"' + field + '_' + std::to_string(row) + '"';
            sample += delimiter;
        }
        // Only the end of the whole text is trimmed, which takes off the row's last delimiter.
        sample = TrimDelimiter(std::move(sample), delimiter);
        sample += "\r\n";
    }
    return sample;
}

} // namespace ExportSample
