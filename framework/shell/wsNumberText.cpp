/*
 * Reads typed numbers with strtof and strtol and words the refusal of a float field's text. Both
 * parsers work on a copy of at most kReadLimit characters and ignore what follows the number.
 * Output arguments are written only on success, so a caller's old value survives a refusal.
 */
#include "framework/shell/wsNumberText.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <climits>
#include <cstdlib>
#include <string>

namespace wsNumberText
{

bool readFloat(std::string_view text, float& value)
{
    return readFloatField(text, value, false) == Refusal::None;
}

Refusal readFloatField(std::string_view text, float& value, bool positive)
{
    // The copy also gives strtof the closing zero that a string_view need not have.
    const std::string bounded(text.substr(0, kReadLimit));
    if (bounded.find_first_not_of(" \t") == std::string::npos)
        return Refusal::Empty;
    char* end = nullptr;
    const float read = std::strtof(bounded.c_str(), &end);
    if (end == bounded.c_str())
        return Refusal::NotANumber;
    // "1e99" overflows to infinity and ends here.
    if (!std::isfinite(read))
        return Refusal::NotFinite;
    // 0, -2 and 1e-40 are refused; the last lies below the smallest normal float, about 1.18e-38.
    if (positive && !(read >= std::numeric_limits<float>::min()))
        return Refusal::NotPositive;
    value = read;
    return Refusal::None;
}

// Text "abc" with 1.5 kept gives "The value 'abc' is not a number." and, on a new line, "The field
// keeps its value 1.5."
std::string refusalMessage(std::string_view text, Refusal refusal, float kept)
{
    const char* why = "is not a number";
    switch (refusal)
    {
    case Refusal::None:
        return {};
    case Refusal::Empty:
        why = "is empty";
        break;
    case Refusal::NotANumber:
        break;
    case Refusal::NotFinite:
        why = "is not a finite number";
        break;
    case Refusal::NotPositive:
        why = "must be above zero";
        break;
    }
    char keptText[64];
    std::snprintf(keptText, sizeof keptText, "%g", static_cast<double>(kept));
    return "The value '" + std::string(text.substr(0, kReadLimit)) + "' " + why + ".\nThe field keeps its value " +
           keptText + ".";
}

bool readInt(std::string_view text, std::int32_t& value)
{
    const std::string bounded(text.substr(0, kReadLimit));
    // strtol takes a hex or octal prefix only with base 0; base 10 is what %d reads.
    char* end = nullptr;
    errno = 0;
    const long read = std::strtol(bounded.c_str(), &end, 10);
    if (end == bounded.c_str())
        return false;
    // "3000000000" becomes 2147483647. Where long has 32 bits strtol has already stopped at that
    // limit; where it is wider these tests do it.
    if (read > INT32_MAX)
        value = INT32_MAX;
    else if (read < INT32_MIN)
        value = INT32_MIN;
    else
        value = static_cast<std::int32_t>(read);
    return true;
}

}  // namespace wsNumberText
