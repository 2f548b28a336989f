/*
 * Walks a marker list as a chain of segments between neighbouring markers and keeps the best
 * candidate found so far. Both polyline searches hand each pair of neighbours to closestOnSegment,
 * which projects the point on the segment's line and falls back to an end when the projection lies
 * outside. The results are returned by value, while the height is left in m_height for getHeight,
 * so it belongs to the latest search that found a marker.
 */
#include "framework/entities/enMarkerPath.h"

#include "framework/entities/enMarkerList.h"

namespace
{

geF3v flattened(const geF3v& v)
{
    return {v.x, 0.0f, v.z};
}

} // namespace

geF3v enMarkerPath::closestOnSegment(const geF3v& a, const geF3v& b, const geF3v& p)
{
    // Equal ends give no direction to normalise, so this case must leave before the projection.
    if (a == b)
        return a;
    const geF3v unit = normalised(b - a);
    const geF3v q = a + unit * dot(p - a, unit);
    // Seen from q, the ends lie in opposite directions when q is between them, so a positive
    // product means q is outside. With a = (0, 0, 0), b = (10, 0, 0) and p = (14, 3, 0), q is (14,
    // 0, 0), the product is 56 and b is returned as the nearer end.
    if (dot(a - q, b - q) > 0.0f)
        return (b - q).lengthSquared() > (a - q).lengthSquared() ? a : b;
    return q;
}

geF3v enMarkerPath::nearestPoint(const geF3v& point)
{
    if (m_list == nullptr || m_list->isEmpty())
        return geF3v::zero;
    const std::vector<enMarker>& markers = m_list->getMarkers();
    // A single marker has no segment; its position is the path.
    geF3v best = markers.front().getPosition();
    // Negative means no candidate yet, as a length cannot be; the first segment then replaces the
    // marker position.
    float bestDistance = -1.0f;
    for (std::size_t i = 1; i < markers.size(); ++i)
    {
        const geF3v candidate = closestOnSegment(markers[i - 1].getPosition(), markers[i].getPosition(), point);
        const float distance = (candidate - point).length();
        if (bestDistance < 0.0f || distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
        }
    }
    m_height = best.y;
    return best;
}

geF3v enMarkerPath::nearestPointXZ(const geF3v& point)
{
    if (m_list == nullptr || m_list->isEmpty())
        return geF3v::zero;
    const std::vector<enMarker>& markers = m_list->getMarkers();
    const geF3v flatPoint = flattened(point);
    geF3v best = flattened(markers.front().getPosition());
    m_height = markers.front().getPosition().y;
    float bestDistance = -1.0f;
    std::size_t bestSegment = 0;
    for (std::size_t i = 1; i < markers.size(); ++i)
    {
        const geF3v candidate = closestOnSegment(
            flattened(markers[i - 1].getPosition()), flattened(markers[i].getPosition()), flatPoint);
        const float distance = (candidate - flatPoint).length();
        if (bestDistance < 0.0f || distance < bestDistance)
        {
            best = candidate;
            bestDistance = distance;
            bestSegment = i;
        }
    }
    // With a single marker the loop never runs, bestSegment stays 0 and the height taken from that
    // marker stands.
    if (bestSegment > 0)
    {
        const geF3v onSegment =
            closestOnSegment(markers[bestSegment - 1].getPosition(), markers[bestSegment].getPosition(), best);
        m_height = onSegment.y;
    }
    return best;
}

geF3v enMarkerPath::nearestMarker(const geF3v& point)
{
    if (m_list == nullptr || m_list->isEmpty())
        return geF3v::zero;
    // Null until the first marker is taken; the empty list has already left above, so it is set
    // when read after the loop.
    const enMarker* best = nullptr;
    float bestDistance = 0.0f;
    for (const enMarker& marker : m_list->getMarkers())
    {
        const float distance = (marker.getPosition() - point).length();
        if (best == nullptr || distance < bestDistance)
        {
            best = &marker;
            bestDistance = distance;
        }
    }
    m_height = best->getPosition().y;
    return best->getPosition();
}
