#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Length limits and line-break handling for the texts of searches and records. A character is a
// code point when the text is valid UTF-8 and a byte otherwise, so a cut never splits a character.

// The longest text a search's Name and URL and a record's Title, Keywords, Description and URL
// hold, in characters.
inline constexpr size_t MaxRecordText = 255;

size_t CharacterCount(const std::string& text);

// The text's first maxChars characters.
std::string FirstCharacters(std::string text, size_t maxChars);

// A record's or a search's text as it is kept (title, keywords, description, name, URL): its first
// 255 characters. The crawl, the loaders, the writer and the dialogs all cut and count here.
std::string CutRecordText(std::string text);
bool FitsRecordText(std::string_view text);

// Every CR LF pair, lone CR and lone LF becomes one space.
std::string LineBreaksToSpaces(const std::string& text);
