#pragma once

#include <cstddef>

// The texts that the 4,096-byte format buffers must bound: 4,095 characters
// pass whole, anything longer is cut to 4,095.
struct FormatBoundCase
{
    const char* name;
    std::size_t length;   // of the formatted text
    std::size_t expected; // characters that come through
};

inline constexpr FormatBoundCase kFormatBoundCases[] = {
    {"just fits", 4095, 4095},
    {"one over", 4096, 4095},
    {"far over", 20000, 4095},
};
