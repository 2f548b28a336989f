#pragma once
// The ".dxb" image-bank cache: little-endian 32-bit fields. Magic, version,
// the character map (count, then key and frame widened with their sign, in
// key order), the frame lists (count, then per list its part count and
// parts). A part: six floats (u, v of corners 0 to 2), six integers (x, y of
// corners 0 to 2), the length of its texture's file name and the name
// without terminator.
#include <cstdint>

namespace wsDxbFormat
{
constexpr std::int32_t kMagic = 0xF001;
constexpr std::int32_t kVersion = 125;
constexpr std::size_t kMapEntryBytes = 8;
constexpr std::size_t kListHeaderBytes = 4;
constexpr std::size_t kPartBytes = 6 * 4 + 6 * 4 + 4; // without the name
} // namespace wsDxbFormat
