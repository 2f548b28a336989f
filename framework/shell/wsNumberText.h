// Numbers typed into the editors' fields, read as the C library's "%f" and
// "%d" read them: leading blanks, a sign, and for "%f" exponents, "inf" and
// "nan"; whatever follows the number is ignored. Only the first 99 characters
// of a text count, as the fields are read through a 100-character buffer.
#pragma once

#include <cstdint>
#include <string_view>

namespace wsNumberText
{
inline constexpr std::size_t kReadLimit = 99;

// True with the value when the text begins with a number; else the value stays.
bool readFloat(std::string_view text, float& value);
// Out-of-range numbers are clamped to the 32-bit range.
bool readInt(std::string_view text, std::int32_t& value);
}  // namespace wsNumberText
