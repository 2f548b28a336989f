#pragma once

#include <cstddef>
#include <cstdint>

// The standard reflected CRC-32 (polynomial 0xEDB88320, as zip and PNG use).
// The texture cache checksums pixel data with it; the file layer checks archive
// members. Table-driven, one byte per step, table built at compile time.

// The checksum of count bytes. Pass the result of an earlier call as previous
// to continue it over the next piece: crc32(b, m, crc32(a, n)) == crc32(ab, n + m).
std::uint32_t crc32(const void* data, std::size_t count, std::uint32_t previous = 0);
