/*
 * Translates export fields to their names and back through one constant table, and supplies the
 * two lists the wizard begins with. Both lookups scan that table, so a name produced by one is
 * found again by the other. The two default lists together hold each of the 17 fields once.
 */
#include "export/ExportField.h"

#include <array>
#include <utility>

namespace
{

// A size larger than the number of entries would leave pairs with a null name, and
// ExportFieldNamed must not compare a string with null.
constexpr std::array<std::pair<ExportField, const char*>, 17> Names{{
    {ExportField::ID, "ID"},
    {ExportField::URL, "URL"},
    {ExportField::Name, "Name"},
    {ExportField::Title, "Title"},
    {ExportField::Keywords, "Keywords"},
    {ExportField::Description, "Description"},
    {ExportField::ReffererURL, "ReffererURL"},
    {ExportField::SearchName, "SearchName"},
    {ExportField::Status, "Status"},
    {ExportField::Result, "Result"},
    {ExportField::Redirect, "Redirect"},
    {ExportField::FinalURL, "FinalURL"},
    {ExportField::DepthLevel, "DepthLevel"},
    {ExportField::Length, "Length"},
    {ExportField::ContentType, "ContentType"},
    {ExportField::ResponseMs, "ResponseMs"},
    {ExportField::Fetched, "Fetched"},
}};

} // namespace

const char* ExportFieldName(ExportField field)
{
    for (const auto& [value, name] : Names) {
        if (value == field)
            return name;
    }
    return "";
}

std::optional<ExportField> ExportFieldNamed(const std::string& name)
{
    for (const auto& [value, fieldName] : Names) {
        // The std::string operand makes this compare characters, not pointers, and case counts:
        // "url" finds nothing.
        if (name == fieldName)
            return value;
    }
    return std::nullopt;
}

std::vector<ExportField> DefaultSelectedFields()
{
    return {ExportField::URL, ExportField::Name, ExportField::Title, ExportField::Keywords, ExportField::Description};
}

std::vector<ExportField> DefaultAvailableFields()
{
    return {ExportField::ID,     ExportField::ReffererURL, ExportField::SearchName, ExportField::Status,
            ExportField::Result, ExportField::Redirect,    ExportField::FinalURL,   ExportField::DepthLevel,
            ExportField::Length, ExportField::ContentType, ExportField::ResponseMs, ExportField::Fetched};
}
