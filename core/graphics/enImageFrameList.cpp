#include "core/graphics/enImageFrameList.h"

#include <algorithm>
#include <limits>

std::int32_t enImageFrameList::extent(int axis) const
{
    if (m_parts.empty())
        return 0;
    // Corners as far apart as the ints reach differ by more than an int holds.
    std::int64_t low = m_parts.front().corners[axis];
    std::int64_t high = low;
    for (const enImageFramePart& part : m_parts)
        for (int corner = 0; corner < 3; ++corner)
        {
            const std::int64_t value = part.corners[corner * 2 + axis];
            low = std::min(low, value);
            high = std::max(high, value);
        }
    return static_cast<std::int32_t>(std::min<std::int64_t>(high - low, std::numeric_limits<std::int32_t>::max()));
}
