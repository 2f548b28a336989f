#include "core/graphics/enImageFrameList.h"

#include <algorithm>

std::int32_t enImageFrameList::extent(int axis) const
{
    if (m_parts.empty())
        return 0;
    std::int32_t low = m_parts.front().corners[axis];
    std::int32_t high = low;
    for (const enImageFramePart& part : m_parts)
        for (int corner = 0; corner < 3; ++corner)
        {
            const std::int32_t value = part.corners[corner * 2 + axis];
            low = std::min(low, value);
            high = std::max(high, value);
        }
    return high - low;
}
