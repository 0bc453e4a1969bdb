#pragma once

#include <optional>
#include <string>
#include <vector>

// The fields an export can write, known to the user by the names of the export wizard's lists.
enum class ExportField {
    ID,
    URL,
    Name,
    Title,
    Keywords,
    Description,
    ReffererURL,
    SearchName,
    Status,
    Result,
    Redirect,
    FinalURL,
    DepthLevel,
    Length,
    ContentType,
    ResponseMs,
    Fetched
};

const char* ExportFieldName(ExportField field);
// The field of a name, exactly as the wizard shows it; nullopt for any other text.
std::optional<ExportField> ExportFieldNamed(const std::string& name);

// The wizard's lists on the first export.
std::vector<ExportField> DefaultSelectedFields();
std::vector<ExportField> DefaultAvailableFields();
