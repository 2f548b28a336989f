/*
 * Edits the markers by index, renewing the revision on the way, and measures the box around their
 * positions.
 */
#include "framework/entities/enMarkerList.h"

#include <algorithm>

void enMarkerList::insert(int index, int count, const enMarker& marker)
{
    if (count <= 0)
        return;
    m_revision.renew();
    // With three markers, index 7 becomes 3 (the end) and -2 becomes 0.
    const int at = std::clamp(index, 0, getCount());
    m_markers.insert(m_markers.begin() + at, static_cast<std::size_t>(count), marker);
}

void enMarkerList::erase(int index)
{
    m_revision.renew();
    if (index >= 0 && index < getCount())
        m_markers.erase(m_markers.begin() + index);
}

bool enMarkerList::bounds(geF3v& lowest, geF3v& highest) const
{
    if (m_markers.empty())
        return false;
    // Starting from a real marker keeps the origin out of the box unless a marker reaches it.
    lowest = highest = m_markers.front().getPosition();
    for (const enMarker& marker : m_markers)
    {
        const geF3v p = marker.getPosition();
        lowest = {std::min(lowest.x, p.x), std::min(lowest.y, p.y), std::min(lowest.z, p.z)};
        highest = {std::max(highest.x, p.x), std::max(highest.y, p.y), std::max(highest.z, p.z)};
    }
    return true;
}
