#pragma once

#include "search/BuildSearchURL.h"

#include <QString>
#include <string>

class CAdvancedSearchOptions;
class QCommandLineParser;

// What the new-search page holds for a service-built start URL besides the advanced options.
struct QueryEntries {
    SearchService service = SearchService::None;
    std::string keywords;
};

// Adds --service, --keywords and the advanced search options to a command's parser.
void AddQueryOptions(QCommandLineParser& parser);

// Reads the options added by AddQueryOptions into entries and options, then cleans the options as
// the advanced dialog's OK does. An option given with an empty value is an empty box. Returns what
// is wrong with the options, or an empty text when they are fine. A missing --service leaves the
// service at None.
QString ReadQueryOptions(const QCommandLineParser& parser, QueryEntries& entries, CAdvancedSearchOptions& options);
