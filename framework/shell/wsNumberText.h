// Numbers typed into the editors' fields, read as the C library's "%f" and
// "%d" read them: leading blanks, a sign, and for "%f" exponents; whatever
// follows the number is ignored. A float field takes only a finite number:
// "inf", "nan" and numbers beyond the float range are refused. Only the first
// 99 characters of a text count, as the fields are read through a
// 100-character buffer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace wsNumberText
{
inline constexpr std::size_t kReadLimit = 99;

// Why a field's text was not taken.
enum class Refusal
{
    None,
    Empty,
    NotANumber,
    NotFinite,
    NotPositive,
};

// True with the value when the text begins with a finite number; else the value stays.
bool readFloat(std::string_view text, float& value);
// As readFloat; positive: a value of zero or below (or too small to be a
// normal float) is refused too. The value changes only when None is answered.
Refusal readFloatField(std::string_view text, float& value, bool positive);
// What a person is told about a refused text, the kept value included.
std::string refusalMessage(std::string_view text, Refusal refusal, float kept);
// Out-of-range numbers are clamped to the 32-bit range.
bool readInt(std::string_view text, std::int32_t& value);
}  // namespace wsNumberText
