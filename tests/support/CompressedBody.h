#pragma once

#include <string>

// Bodies as a compressing server sends them, made with zlib: "gzip" (RFC 1952) and "deflate",
// which HTTP means as the zlib format (RFC 1950).
enum class Compression { Gzip, Deflate };

std::string CompressedBody(const std::string& data, Compression format);
