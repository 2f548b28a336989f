#pragma once
// Little-endian fields appended to a byte vector, as the cache writers build
// their files in memory before saving them whole.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

struct enByteSink
{
    template <class T>
    void put(T value)
    {
        std::uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T)); // little-endian host
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }

    // A 32-bit length, then the text without terminator.
    void putText(const std::string& text)
    {
        put(static_cast<std::int32_t>(text.size()));
        bytes.insert(bytes.end(), text.begin(), text.end());
    }

    std::vector<std::uint8_t> bytes;
};
