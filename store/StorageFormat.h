/*
 * Holds the names, header lines and schema text of three semicolon-delimited list files. The
 * schema spells the file names out again as section names, so renaming a file means changing its
 * section too, or the text driver finds no format for it.
 */
#pragma once

#include "store/URLListColumns.h"

// Names and fixed texts of the storage files in the program directory.
namespace StorageFormat
{

inline constexpr const char* SearchListName = "SearchList.csv";
inline constexpr const char* URLListName = "URLList.csv";
inline constexpr const char* LinkListName = "LinkList.csv";
inline constexpr const char* SchemaName = "schema.ini";

inline constexpr const char* SearchListHeader = "ID;Name;URL;MaxDepthLevel;MaxPages;MaxKBytes\r\n";
// Only the pointer is kept, without a length, so use as a C string relies on Header ending in a
// zero.
inline constexpr const char* URLListHeader = URLListColumns::Header.data();
inline constexpr const char* LinkListHeader = "Query_ID;From_ID;To_ID;Text\r\n";
inline constexpr const char* SchemaText = "[SearchList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n\r\n"
                                          "[URLList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n\r\n"
                                          "[LinkList.csv]\r\nColNameHeader=True\r\nFormat=Delimited(;)\r\n";

} // namespace StorageFormat
