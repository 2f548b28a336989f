#pragma once
// The renderer's tyre-track producer: cuts a wheel's path into segments
// (short in turns, long on straights), lays each segment on the ground of
// every part that receives tracks by clipping that ground's triangles to it,
// and keeps the pieces in a committed ring and a live-end ring that is
// rebuilt until the segment is long enough to commit. The live end is laid
// when it is next looked at, not at every point: a newer point replaces it
// unseen. Registered with the track renderer for its whole life. Main
// thread only.

#include "core/text/enName.h"
#include "core/geometry/geF2v.h"
#include "framework/effects/enTyreTracks.h"
#include "render/effects/wsDxTrackStrip.h"
#include "render/frame/wsDxKeptModels.h"

#include <cstdint>
#include <memory>

class wsDxTyreTracks : public enTyreTracks
{
public:
    static constexpr const char* kQualityKey = "DirectX/Options/TyretrackQuality";
    static constexpr int kCapacities[3] = {66, 133, 200}; // committed triangles by quality 1 to 3
    static constexpr int kLiveEndDivisor = 5;
    static constexpr float kFirstSegment = 1.0f; // before three positions give a bend
    static constexpr float kMinimumSegment = 0.4f;
    static constexpr float kMaximumSegment = 10.0f;
    static constexpr float kStrengthChangeLimit = 0.2f;
    static constexpr float kTextureRepeat = 0.4f; // track length per image
    static constexpr float kLift = 0.02f;         // keeps the track off its ground

    // Sized by the broker's track quality: 1, 2 or 3 give rings, absence
    // gives empty rings, any other value a disabled producer.
    static std::unique_ptr<wsDxTyreTracks> create();
    wsDxTyreTracks();
    ~wsDxTyreTracks() override;

    wsDxTyreTracks(const wsDxTyreTracks&) = delete;
    wsDxTyreTracks& operator=(const wsDxTyreTracks&) = delete;

    void addPoint(const enTrackPoint& point, const SurfaceLookup& lookup) override;
    void lift(const enTrackPoint& point, const SurfaceLookup& lookup) override;

    bool isDisabled() const { return m_disabled; }
    std::int32_t pointCount() const { return m_points; }
    // From the bend of the last three positions (kFirstSegment before three).
    float segmentLength() const;
    float textureDistance() const { return m_textureDistance; }
    bool hasLastPoint() const { return m_hasLast; }
    const wsDxTrackStrip& committed() const { return m_committed; }
    // Lays the live end the last continuing point asked for, if not yet laid.
    const wsDxTrackStrip& liveEnd();

private:
    // A quad from a to b to lay, with what it takes from the producer when
    // asked for.
    struct Segment
    {
        enTrackPoint a;
        enTrackPoint b;
        float length = 0.0f;
        float textureStart = 0.0f; // the texture distance at a
        std::int32_t age = 0;      // the point count: the triangles' age stamp
    };

    // Rings of the capacity; none and unregistered when it is negative.
    explicit wsDxTyreTracks(int capacity);
    // Both counters up and the position into the history.
    void count(const geF3v& position);
    // The segment from the last point to this one, as things stand now.
    Segment segmentTo(const enTrackPoint& point, float length) const;
    // The segment's quad laid on every receiver's ground, into the strip.
    void buildSegment(const Segment& segment, wsDxTrackStrip& strip, const SurfaceLookup& lookup);

    bool m_disabled = false;
    std::int32_t m_points = 0;    // calls since creation: the triangles' age stamp
    std::int32_t m_curvature = 0; // positions seen for the bend
    geF2v m_history[3];           // the last three (x, z), newest last
    bool m_hasLast = false;
    enTrackPoint m_last;
    float m_textureDistance = 0.0f; // [-0.5, 0.5]: where the image starts at the last point
    wsDxTrackStrip m_committed;
    wsDxTrackStrip m_liveEnd;
    bool m_liveEndPending = false; // the live end below is still to be laid
    Segment m_pendingLiveEnd;
    SurfaceLookup m_pendingLookup;
    wsDxKeptModels m_groundModels; // the receivers', asked at every segment
};
