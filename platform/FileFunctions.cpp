/*
 * Path tests, path splitting and whole-file reading and writing, built on Qt, glob and
 * std::filesystem. The reading and writing functions work in passes: each pass makes a complete
 * attempt with a new file object, and a failure becomes a question to the Prompter. Retry starts
 * another pass, and any other answer ends the call with an empty string or false.
 */
#include "platform/FileFunctions.h"

#include "platform/Prompter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cstring>
#include <filesystem>
#include <glob.h>

namespace
{

constexpr const char* ErrorCaption = "Brenvale";

std::string FileErrorText(const std::string& action, const std::string& path, const QString& reason)
{
    return action + " \"" + path + "\": " + reason.toStdString() + ".";
}

} // namespace

bool FileExists(const std::string& path)
{
    // The literal name first: a folder called "[draft]" holds files that a pattern would miss.
    if (QFileInfo::exists(QString::fromStdString(path)))
        return true;
    // Zeroed so that globfree below has a valid structure to work on even when glob fails. Only
    // the number of matches counts, so sorting is skipped.
    glob_t found{};
    const int result = glob(path.c_str(), GLOB_NOSORT, nullptr, &found);
    const bool exists = result == 0 && found.gl_pathc > 0;
    globfree(&found);
    return exists;
}

std::string DirectoryOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    // The slash is kept: for "/data/list.txt" it is at 5, and the first 6 characters give
    // "/data/".
    return slash == std::string::npos ? path : path.substr(0, slash + 1);
}

std::string FileNameOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtensionOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    return dot == std::string::npos ? path : path.substr(dot + 1);
}

std::string NotARegularFileError(const std::string& path)
{
    std::error_code error;
    const auto type = std::filesystem::status(path, error).type();
    // status follows links, so a link to a regular file passes. A failed query gives no error text
    // here, which leaves the open that follows to report the reason.
    if (error || type == std::filesystem::file_type::regular || type == std::filesystem::file_type::not_found)
        return {};
    return "\"" + path + "\" is not a regular file.";
}

std::string NameAside(const std::string& path, const std::string& why)
{
    const std::string base =
        path + "." + why + "-" + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")).toStdString();
    std::string name = base;
    // exists follows links and is false for a dangling one, hence the second test. With base and
    // base-2 taken, the body runs for n = 2 and n = 3 and the result is base-3.
    for (int n = 2;
         QFileInfo::exists(QString::fromStdString(name)) || QFileInfo(QString::fromStdString(name)).isSymLink(); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

std::string ReadWholeFile(const std::string& path, Prompter& prompter)
{
    std::string bytes = ReadWholeFileBytes(path, prompter);
    // Like a C string, the text ends at the first zero byte.
    bytes.resize(strnlen(bytes.data(), bytes.size()));
    return bytes;
}

std::string ReadWholeFileBytes(const std::string& path, Prompter& prompter)
{
    for (;;) {
        // Tested again on every pass, because the entry may have been replaced while the question
        // was open.
        const std::string notRegular = NotARegularFileError(path);
        if (!notRegular.empty()) {
            if (prompter.Ask(notRegular, ErrorCaption, PromptButtons::RetryCancel, PromptIcon::Error) !=
                PromptAnswer::Retry)
                return {};
            continue;
        }
        QFile file(QString::fromStdString(path));
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            // readAll returns whatever it got before an error, so only this test tells an empty
            // file from a failed read and keeps a partial text from being returned.
            if (file.error() == QFileDevice::NoError)
                return std::string(bytes.constData(), size_t(bytes.size()));
        }
        const std::string text = FileErrorText("Cannot read the file", path, file.errorString());
        if (prompter.Ask(text, ErrorCaption, PromptButtons::RetryCancel, PromptIcon::Error) != PromptAnswer::Retry)
            return {};
    }
}

bool WriteWholeFile(const std::string& text, const std::string& path, Prompter& prompter)
{
    for (;;) {
        QSaveFile file(QString::fromStdString(path));
        if (file.open(QIODevice::WriteOnly)) {
            // write returns -1 or a smaller count on failure; only a full count goes on to the
            // commit.
            const auto written = file.write(text.data(), qint64(text.size()));
            if (written == qint64(text.size()) && CommitSaveFile(file))
                return true;
        }
        // Taken before cancelWriting, which puts its own error text in place of the real reason.
        const std::string message = FileErrorText("Cannot write the file", path, file.errorString());
        file.cancelWriting();
        if (prompter.Ask(message, ErrorCaption, PromptButtons::RetryCancel, PromptIcon::Error) != PromptAnswer::Retry)
            return false;
    }
}

bool CommitSaveFile(QSaveFile& file)
{
    return file.flush() && file.commit();
}

std::string ReadSystemUserAgent()
{
    return {};
}
