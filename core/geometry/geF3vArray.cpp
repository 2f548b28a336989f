/*
 * Scans a point array for its bounds, an exact match or a debug listing, and turns it in place.
 * The bounds start at the first point and grow through extendBounds, which callers can also use on
 * a box of their own.
 */
#include "core/geometry/geF3vArray.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
}

void extendBounds(geF3v& minimum, geF3v& maximum, const geF3v& p)
{
    // "not >=" rather than "<", so a NaN component replaces the minimum.
    if (!(p.x >= minimum.x))
        minimum.x = p.x;
    if (!(p.y >= minimum.y))
        minimum.y = p.y;
    if (!(p.z >= minimum.z))
        minimum.z = p.z;
    // A NaN component fails this test and leaves the maximum alone.
    if (p.x > maximum.x)
        maximum.x = p.x;
    if (p.y > maximum.y)
        maximum.y = p.y;
    if (p.z > maximum.z)
        maximum.z = p.z;
}

void geF3vArray::dump(const char* title) const
{
    logPrintf("%s(Size %d Capacity %d)\n{\n", title ? title : "geF3v", size(), capacity());
    enLog::indent += 1;
    for (int i = 0; i < size(); ++i)
    {
        const geF3v& p = m_points[static_cast<std::size_t>(i)];
        logPrintf("%2d [%.2f %.2f %.2f]\n", i, p.x, p.y, p.z);
    }
    enLog::indent -= 1;
    logPrintf("}\n");
}

void geF3vArray::bounds(geF3v& minimum, geF3v& maximum) const
{
    if (m_points.empty())
    {
        minimum = maximum = geF3v::zero;
        return;
    }
    // Starting from a real point keeps the origin out of the box unless the points reach it.
    minimum = maximum = m_points.front();
    for (const geF3v& p : m_points)
        extendBounds(minimum, maximum, p);
}

bool geF3vArray::find(const geF3v& p, int first, int end, int& index) const
{
    if (first >= end)
        return false;
    // With 5 points, first = -2 and end = 9 scan indices 0 to 4. Without a match, index is not
    // written.
    const int stop = std::min(end, size());
    for (int i = std::max(first, 0); i < stop; ++i)
    {
        if (m_points[static_cast<size_t>(i)] == p)
        {
            index = i;
            return true;
        }
    }
    return false;
}

void geF3vArray::rotateX(float degrees)
{
    const float theta = degrees * kDegreesToRadians;
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    for (geF3v& p : m_points)
    {
        // Both results need both old values. At 90 degrees (0, 1, 0) becomes (0, 0, 1).
        const float y = p.y, z = p.z;
        p.y = y * c - z * s;
        p.z = y * s + z * c;
    }
}
