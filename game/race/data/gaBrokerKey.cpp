/*
 * Joins prefix, decimal index and suffix into one reused string.
 */
#include "game/race/data/gaBrokerKey.h"

#include <charconv>

namespace
{
// "-9223372036854775808" and room to spare.
constexpr std::size_t kDigitCapacity = 24;
} // namespace

const char* gaBrokerKey::build(std::string_view prefix, std::int64_t index, std::string_view suffix)
{
    char digits[kDigitCapacity];
    // Always fits: the longest value takes 20 of the 24 characters. No terminator is written,
    // hence written.ptr below.
    const std::to_chars_result written = std::to_chars(digits, digits + kDigitCapacity, index);
    m_text.assign(prefix);
    m_text.append(digits, written.ptr);
    m_text.append(suffix);
    return m_text.c_str();
}
