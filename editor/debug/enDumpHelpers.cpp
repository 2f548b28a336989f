/*
 * Logs lists of vectors and searches float lists by bit pattern, without float equality.
 */
#include "editor/debug/enDumpHelpers.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace
{
constexpr const char* kDefaultTitle = "geF4v";
} // namespace

void dumpGeF4vList(const std::vector<geF4v>& list, const char* title)
{
    logPrintf("%s(Size %d Capacity %d)\n", title ? title : kDefaultTitle, static_cast<int>(list.size()),
              static_cast<int>(list.capacity()));
    // Opened after the title line and closed when it goes out of scope, so the braces enclose just
    // the element lines.
    const enLogBlock block;
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        const geF4v& v = list[i];
        logPrintf("%2d [%.2f %.2f %.2f %.2f]\n", static_cast<int>(i), v.x, v.y, v.z, v.w);
    }
}

bool floatListContains(const std::vector<float>& list, float value)
{
    // Float == would never match a NaN, not even with itself.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    return std::any_of(list.begin(), list.end(),
                       [bits](float each) { return std::bit_cast<std::uint32_t>(each) == bits; });
}
