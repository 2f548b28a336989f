#pragma once

#include <cstdint>
#include <initializer_list>

// The field rules shared by the colour and depth records of the display
// settings, where -1 means "any value".
namespace wsDxFilterBits
{
// The total of a record: the sum of the counts that are not -1; -1 when 0.
inline std::int32_t total(std::initializer_list<std::int32_t> counts)
{
    std::int32_t sum = 0;
    for (std::int32_t count : counts)
    {
        if (count != -1)
        {
            sum += count;
        }
    }
    return sum == 0 ? -1 : sum;
}

inline bool match(std::int32_t a, std::int32_t b)
{
    return a == -1 || b == -1 || a == b;
}
} // namespace wsDxFilterBits
