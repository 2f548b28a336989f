/*
 * Finds the marker nearest a point by walking outwards through positions sorted by x. build()
 * copies the positions and the list's revision, and lower() reads only those copies, so fits() has
 * to be checked first and the order rebuilt when it fails. take() weighs each marker the walk
 * reaches.
 */
#include "game/race/limits/gaMarkerXOrder.h"

#include "framework/entities/enMarkerList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace
{
bool finite(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

bool gaMarkerXOrder::fits(const enMarkerList& list) const
{
    return m_revision == list.revision();
}

void gaMarkerXOrder::build(const enMarkerList& list)
{
    m_revision = list.revision();
    const auto count = static_cast<std::size_t>(list.getCount());
    std::vector<geF3v>& positions = m_listed;
    positions.resize(count);
    m_finite = true;
    for (std::size_t k = 0; k < count; ++k)
    {
        positions[k] = list.get(static_cast<int>(k)).getPosition();
        m_finite = m_finite && finite(positions[k]);
    }
    m_index.resize(count);
    std::iota(m_index.begin(), m_index.end(), 0);
    // NaN has no place in an ordering, so such a list stays unsorted and lower() refuses it.
    if (m_finite)
        std::stable_sort(m_index.begin(), m_index.end(), [&positions](std::int32_t l, std::int32_t r) {
            return positions[static_cast<std::size_t>(l)].x < positions[static_cast<std::size_t>(r)].x;
        });
    m_x.resize(count);
    m_position.resize(count);
    for (std::size_t k = 0; k < count; ++k)
    {
        m_position[k] = positions[static_cast<std::size_t>(m_index[k])];
        m_x[k] = m_position[k].x;
    }
}

void gaMarkerXOrder::take(std::size_t k, const geF3v& position, float& best, std::int32_t& nearest,
                          std::int32_t end) const
{
    if (m_index[k] >= end)
        return;
    const float distance = (m_position[k] - position).lengthSquared();
    // The walk leaves list order, so ties go by index; with nearest at -1, a marker exactly at the
    // bound is refused.
    if (distance < best || (distance == best && m_index[k] < nearest))
    {
        best = distance;
        nearest = m_index[k];
    }
}

bool gaMarkerXOrder::lower(const geF3v& position, float& best, std::int32_t& nearest, std::int32_t end) const
{
    if (!m_finite || !finite(position) || std::isnan(best))
        return false;
    // For x 12 among 0, 10, 20, 30 on one line, the walk takes 20 (64), stops at 30 (324), takes
    // 10 (4) and stops at 0 (144).
    const std::size_t middle =
        static_cast<std::size_t>(std::lower_bound(m_x.begin(), m_x.end(), position.x) - m_x.begin());
    // Both ways the x difference only grows and best only falls: the first
    // marker passed on it has all the rest of its side behind it.
    for (std::size_t k = middle; k < m_x.size(); ++k)
    {
        const float dx = m_x[k] - position.x;
        // An equal difference goes on, since that marker may tie with a lower index.
        if (dx * dx > best)
            break;
        take(k, position, best, nearest, end);
    }
    for (std::size_t k = middle; k-- > 0;)
    {
        const float dx = m_x[k] - position.x;
        if (dx * dx > best)
            break;
        take(k, position, best, nearest, end);
    }
    return true;
}
