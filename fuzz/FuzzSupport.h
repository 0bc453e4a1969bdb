#pragma once

// What the fuzz targets share: the invariant check, the split of one input into parts, and a
// folder of their own for the readers that read files.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fuzz
{

// A broken invariant ends the run, which libFuzzer keeps as a finding.
inline void Check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The input cut at every 0x01 byte, padded with empty parts up to count.
inline std::vector<std::string> SplitParts(const uint8_t* data, size_t size, size_t count)
{
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01)
            parts.emplace_back();
        else
            parts.back() += char(data[i]);
    }
    if (parts.size() < count)
        parts.resize(count);
    return parts;
}

// A folder of this process's own, removed when it ends normally; the files in it are rewritten
// for every input. Ends with '/'.
inline const std::string& ScratchFolder()
{
    struct Folder {
        std::string path;
        Folder()
        {
            std::string pattern = (std::filesystem::temp_directory_path() / "brenvale-fuzz-XXXXXX").string();
            if (!::mkdtemp(pattern.data()))
                throw std::runtime_error("no scratch folder");
            path = pattern + '/';
        }
        ~Folder()
        {
            std::error_code ignored;
            std::filesystem::remove_all(path, ignored);
        }
    };
    static const Folder folder;
    return folder.path;
}

inline void WriteFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    Check(bool(out), "the scratch file is written");
}

} // namespace fuzz
