#pragma once

#include <string>

class Prompter;
class QSaveFile;

// The small file and path functions the rest of the program shares. Paths use '/'.

// True when a file search for the path (wildcards allowed) finds at least one entry.
bool FileExists(const std::string& path);
// The text up to and including the last '/'; the whole path when it holds none.
std::string DirectoryOf(const std::string& path);
// The text after the last '/'; the whole path when it holds none.
std::string FileNameOf(const std::string& path);
// The text after the last '.'; the whole path when it holds none.
std::string ExtensionOf(const std::string& path);

// The error to show when the path names something that is not a regular file (a FIFO, a device, a
// folder), which reading could block on or never finish; empty for a regular file or no entry.
std::string NotARegularFileError(const std::string& path);

// A free name beside the path for keeping a file aside: "<path>.<why>-<yyyyMMdd-HHmmss>", with "-2",
// "-3", ... added while that name is taken (by anything, a dangling link too).
std::string NameAside(const std::string& path, const std::string& why);

// Reads the whole file. The result ends at the first zero byte. When the file cannot be opened or
// read, or is not a regular file, the error is shown with Retry and Cancel; Retry tries again,
// Cancel returns "".
std::string ReadWholeFile(const std::string& path, Prompter& prompter);
// The same, with every byte of the file, zero bytes included.
std::string ReadWholeFileBytes(const std::string& path, Prompter& prompter);

// Replaces the file's contents with the text. The new contents go to a temporary file that is
// renamed over the old one, so a failure never leaves a half-written file. On failure the error is
// shown with Retry and Cancel; Cancel returns false and the old file stays as it was.
bool WriteWholeFile(const std::string& text, const std::string& path, Prompter& prompter);

// Writes out what the file still buffers, then commits it. QSaveFile::commit alone misses a failed
// write of the buffered bytes and would replace the old file with a short one.
bool CommitSaveFile(QSaveFile& file);

// Linux has no system-wide browser user agent: it reads as "", so each fetch draws from the table.
std::string ReadSystemUserAgent();
