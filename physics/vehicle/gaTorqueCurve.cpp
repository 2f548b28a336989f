/*
 * Copies a torque table and reads it by linear search and straight-line interpolation. The points
 * must already rise in x, as nothing here sorts them.
 */
#include "physics/vehicle/gaTorqueCurve.h"

#include "core/geometry/geWide.h"

#include <algorithm>

gaTorqueCurve::gaTorqueCurve(std::span<const gaTorqueEntry> entries, std::int32_t count)
{
    assign(entries, count);
}

void gaTorqueCurve::assign(std::span<const gaTorqueEntry> entries, std::int32_t count)
{
    const std::size_t n = count > 0 ? std::min(entries.size(), static_cast<std::size_t>(count)) : 0;
    m_entries.assign(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(n));
}

float gaTorqueCurve::evaluate(float x) const
{
    if (m_entries.empty())
        return 0.0f;
    if (x <= m_entries.front().x)
        return m_entries.front().y;
    if (x > m_entries.back().x)
        return m_entries.back().y;
    // The first entry at or beyond x; it is never the first entry here.
    std::size_t k = 1;
    while (m_entries[k].x < x)
        ++k;
    const gaTorqueEntry& low = m_entries[k - 1];
    const gaTorqueEntry& high = m_entries[k];
    // t is the weight of the low point. Between (0.2, 0.5) and (0.6, 0.9), x = 0.3 gives t = 0.75
    // and y = 0.9 + 0.75 * (0.5 - 0.9) = 0.6.
    const geWide t = (static_cast<geWide>(high.x) - x) / (static_cast<geWide>(high.x) - low.x);
    return static_cast<float>(high.y + t * (static_cast<geWide>(low.y) - high.y));
}
