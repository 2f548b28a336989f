#pragma once
// Saves the bytes a cache writer built in memory, safely and without a
// backup: a missing cache is made again from its source, while a torn one
// could read back as a smaller resource.

#include <cstddef>
#include <cstdint>
#include <limits>

class enCacheFile
{
public:
    // A file's length is a 32-bit count in the file layer.
    static constexpr std::uint64_t kMostBytes = std::numeric_limits<std::uint32_t>::max();

    // False, and nothing written, when the file cannot be written or the
    // bytes are more than kMostBytes (logged: a cut file would read back as
    // another resource).
    static bool save(const char* path, const std::uint8_t* bytes, std::size_t size);
};
