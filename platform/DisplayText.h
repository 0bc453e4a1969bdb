#pragma once

#include <QString>
#include <string>

// Stored strings are bytes. For display and JSON they are read as UTF-8, and a string that is not
// valid UTF-8 as a whole is read as Latin-1, so every byte still shows as some character.
QString DisplayText(const std::string& bytes);

// The reverse, for text typed by the user: UTF-8 bytes.
std::string StoredText(const QString& text);

bool IsValidUtf8(const std::string& bytes);
