/*
 * Turns a wheel's contact points into textured triangles on the ground. Each point is counted,
 * then either closes a segment from the last kept point, laid at once into the committed ring, or
 * becomes the far end of a pending segment that is laid when the live end is read. Laying clips
 * the ground triangles of the receiving producers' models to the segment's quad in x-z and takes
 * texture coordinates and opacity from planes over that quad. The point count is the clock: it
 * stamps the triangles, and the renderer fades against it.
 */
#include "render/effects/wsDxTyreTracks.h"

#include "core/broker/enBroker.h"
#include "framework/entities/en3d.h"
#include "render/queries/enPlaneGradient.h"
#include "render/queries/moLandDatabase.h"
#include "render/frame/wsDxGraphics.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"
#include "render/effects/wsDxTyreTrackRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kBend = 0.02f; // segment length times the change of direction
constexpr int kCorners = 4;
constexpr int kClippedMost = 3 + kCorners;

// The committed ring's size for the broker's quality: 0 when absent, -1
// when the value gives no tracks at all.
int capacityFromQuality()
{
    enBroker& broker = enBroker::instance();
    const enName key(wsDxTyreTracks::kQualityKey);
    if (!broker.isDefined(key))
        return 0;
    const std::int32_t quality = broker.getInt(key);
    // Quality 2 gives 133 triangles. A stored 0 is out of range like 4 and disables the producer,
    // unlike an absent key.
    if (quality < 1 || quality > 3)
        return -1;
    return wsDxTyreTracks::kCapacities[quality - 1];
}

geF3v plus(const geF3v& a, const geF3v& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

geF3v minus(const geF3v& a, const geF3v& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Twice the signed area of the polygon in x-z, positive when the clipper
// sees its inside.
float windingXZ(const geF3v* corners, int count)
{
    float sum = 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const geF3v& a = corners[i];
        const geF3v& b = corners[(i + 1) % count];
        // The square (0,0), (1,0), (1,1), (0,1) in (x, z) sums to 0 + 1 + 1 + 0 = 2; the same
        // corners in reverse give -2.
        sum += a.x * b.z - b.x * a.z;
    }
    return sum;
}

geF2v unitPerpendicular(const geF2v& from, const geF2v& to)
{
    // From (0, 0) to (3, 4) this is (-4, 3), at unit length (-0.8, 0.6). A quarter turn of both
    // directions leaves the length of their difference as it was, so segmentLength can measure the
    // bend with these.
    geF2v perpendicular{-(to.y - from.y), to.x - from.x};
    normalize2d(perpendicular, perpendicular);
    return perpendicular;
}
} // namespace

std::unique_ptr<wsDxTyreTracks> wsDxTyreTracks::create()
{
    return std::make_unique<wsDxTyreTracks>();
}

wsDxTyreTracks::wsDxTyreTracks() : wsDxTyreTracks(capacityFromQuality())
{
}

// A negative capacity is raised to 0 for the rings. Capacity 133 gives a live end of 133 / 5 = 26
// triangles. With capacity 0 the producer lays nothing itself but still registers, so its owner
// can receive the tracks of others.
wsDxTyreTracks::wsDxTyreTracks(int capacity)
    : m_disabled(capacity < 0), m_committed(std::max(capacity, 0)), m_liveEnd(std::max(capacity, 0) / kLiveEndDivisor)
{
    if (!m_disabled)
        wsDxTyreTrackRenderer::instance().addProducer(this);
}

wsDxTyreTracks::~wsDxTyreTracks()
{
    if (!m_disabled)
        wsDxTyreTrackRenderer::instance().removeProducer(this);
}

void wsDxTyreTracks::count(const geF3v& position)
{
    ++m_points;
    ++m_curvature;
    m_history[0] = m_history[1];
    m_history[1] = m_history[2];
    m_history[2] = {position.x, position.z};
}

float wsDxTyreTracks::segmentLength() const
{
    // Worked out from the last three positions only where it is asked for:
    // most calls lift a wheel that lays nothing.
    if (m_curvature < 3)
        return kFirstSegment;
    const geF2v older = unitPerpendicular(m_history[0], m_history[1]);
    const geF2v newer = unitPerpendicular(m_history[1], m_history[2]);
    const float dx = newer.x - older.x;
    const float dy = newer.y - older.y;
    // A change of 0.01 gives 0.02 / 0.01 = 2; from 0.05 upwards the result stays at 0.4, and below
    // 0.002 it stays at 10.
    const float change = std::sqrt(dx * dx + dy * dy);
    // A straight path does not change direction: the longest segment.
    return change > 0.0f ? std::clamp(kBend / change, kMinimumSegment, kMaximumSegment) : kMaximumSegment;
}

void wsDxTyreTracks::addPoint(const enTrackPoint& point, const SurfaceLookup& lookup)
{
    if (m_disabled)
        return;
    count(point.position);
    if (!m_hasLast)
    {
        m_last = point;
        m_hasLast = true;
        return;
    }
    // Measured from the last committed point, not from the previous call: on a straight with
    // points 4 apart, 4 and 8 stay live, and 12 passes the limit of 10 and commits.
    const float length = minus(point.position, m_last.position).length();
    if (length > segmentLength() || std::fabs(point.strength - m_last.strength) > kStrengthChangeLimit)
    {
        buildSegment(segmentTo(point, length), m_committed, lookup);
        m_last = point;
        const float travelled = m_textureDistance + length;
        m_textureDistance = travelled - std::round(travelled);
        return;
    }
    // Laid when next looked at: until then a newer point may replace it.
    m_pendingLiveEnd = segmentTo(point, length);
    // The lookup is called when the live end is laid, so whatever it uses must last until then.
    m_pendingLookup = lookup;
    m_liveEndPending = true;
}

void wsDxTyreTracks::lift(const enTrackPoint& point, const SurfaceLookup& lookup)
{
    if (m_disabled)
        return;
    count(point.position);
    // The closing segment is committed however short it is. Dropping the last point afterwards
    // makes the next addPoint start a new track instead of bridging the gap.
    if (m_hasLast)
        buildSegment(segmentTo(point, minus(point.position, m_last.position).length()), m_committed, lookup);
    m_hasLast = false;
}

const wsDxTrackStrip& wsDxTyreTracks::liveEnd()
{
    if (m_liveEndPending)
    {
        // With the flag down, further reads before the next point return the same triangles;
        // without the clear, the old live end would remain beside the new one.
        m_liveEndPending = false;
        m_liveEnd.clear();
        buildSegment(m_pendingLiveEnd, m_liveEnd, m_pendingLookup);
    }
    return m_liveEnd;
}

wsDxTyreTracks::Segment wsDxTyreTracks::segmentTo(const enTrackPoint& point, float length) const
{
    return Segment{m_last, point, length, m_textureDistance, m_points};
}

void wsDxTyreTracks::buildSegment(const Segment& segment, wsDxTrackStrip& strip, const SurfaceLookup& lookup)
{
    if (strip.capacity() == 0)
        return; // nothing would be kept
    const enTrackPoint& a = segment.a;
    const enTrackPoint& b = segment.b;
    const float length = segment.length;
    geF3v polygon[kCorners] = {plus(b.position, b.halfWidth), minus(b.position, b.halfWidth),
                               minus(a.position, a.halfWidth), plus(a.position, a.halfWidth)};
    // A wheel that has not moved gives zero area. NaN passes the first test, since it compares
    // unequal to 0, and is caught by the second.
    const float winding = windingXZ(polygon, kCorners);
    if (!(winding != 0.0f) || !std::isfinite(winding))
        return; // no area to lay down
    // Length 0.6 from texture start 0.2 gives v = 0.8 / 0.4 = 2 at b and 0.5 at a, while u goes
    // from 1 to 0 across the width.
    const float across = (length + segment.textureStart) / kTextureRepeat;
    const float pairs[3][2] = {{1.0f, across}, {0.0f, across}, {0.0f, segment.textureStart / kTextureRepeat}};
    const float strengths[3] = {b.strength, b.strength, a.strength};
    enPlaneGradient gradient;
    // Has to come before the reversal below: the pairs and strengths belong to the first three
    // corners in the order built above.
    gradient.fromTriangle(polygon, pairs, strengths);
    if (winding < 0.0f)
        std::reverse(polygon, polygon + kCorners); // the clipper keeps what lies to the left of each edge

    const geF3v middle{(a.position.x + b.position.x) * 0.5f, 0.0f, (a.position.z + b.position.z) * 0.5f};
    wsDxResources& resources = *wsDxGraphics::instance().resources();
    bool textureKnown = false;
    std::int32_t textureMaterial = 0;
    enName texture;
    for (wsDxTyreTracks* receiver : wsDxTyreTrackRenderer::instance().producers())
    {
        en3d* owner = receiver->getOwner();
        if (!receiver->receives || owner == nullptr || owner->getModelName() == enName())
            continue;
        wsDxModel* model = m_groundModels.find(resources, owner->getModelName());
        if (model == nullptr || model->landDatabase == nullptr)
            continue;
        moLandDatabase& land = *model->landDatabase;
        for (const std::int32_t index : land.queryArea(middle.x, middle.z, length))
        {
            const moLandTriangle& ground = land.triangles()[static_cast<std::size_t>(index)];
            geF3v piece[kClippedMost];
            const int count = clipPolygonXZ(ground.corners, 3, polygon, kCorners, piece, kClippedMost);
            if (count < 3)
                continue;
            // Neighbouring ground mostly shares its material: asked once a run.
            if (!textureKnown || ground.name != textureMaterial)
            {
                texture = lookup ? lookup(enName::fromId(ground.name)) : enName();
                textureMaterial = ground.name;
                textureKnown = true;
            }
            wsDxTrackTriangle triangle;
            triangle.age = segment.age;
            triangle.texture = texture;
            // A piece of 5 corners becomes 0-1-2, 0-2-3 and 0-3-4, and each of these takes a slot
            // of the ring.
            for (int fan = 1; fan + 1 < count; ++fan)
            {
                const geF3v* corners[3] = {&piece[0], &piece[fan], &piece[fan + 1]};
                for (int corner = 0; corner < 3; ++corner)
                {
                    const geF3v& at = *corners[corner];
                    triangle.positions[corner] = {at.x, at.y + kLift, at.z};
                    triangle.u[corner] = gradient.channels[0].at(at.x, at.z);
                    triangle.v[corner] = gradient.channels[1].at(at.x, at.z);
                    // Three corners fix the plane, so it can leave [0, 1] near the fourth when the
                    // half widths differ; the clamp keeps the later alpha within its byte.
                    triangle.opacity[corner] = std::clamp(gradient.channels[2].at(at.x, at.z), 0.0f, 1.0f);
                }
                strip.add(triangle);
            }
        }
    }
}
