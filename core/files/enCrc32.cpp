/*
 * Computes a CRC-32 by folding each byte into the running value through a table that holds the
 * result of eight single-bit steps for each byte value.
 */
#include "core/files/enCrc32.h"

#include <array>

namespace
{
constexpr std::uint32_t kPolynomial = 0xEDB88320u;

constexpr std::array<std::uint32_t, 256> makeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < table.size(); ++i)
    {
        std::uint32_t c = i;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ kPolynomial : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kTable = makeTable();

}

std::uint32_t crc32(const void* data, std::size_t count, std::uint32_t previous)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Undoes the final inversion of the earlier call, so that a checksum can be continued. A
    // previous of 0 starts from all ones, and a count of 0 returns previous unchanged.
    std::uint32_t c = ~previous;
    for (std::size_t i = 0; i < count; ++i)
        c = kTable[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return ~c;
}
