#pragma once
// The bounding sphere of a hull set: a centre point in a shared list (so a
// body moves it like the hull's points) and a radius. The cheap first test
// of the pair testers; world data is recomputed once per pose change. A
// resting body's sphere is marked dirty at every pass without moving: while
// its body's pose is the same to the bit as at the last move, the world
// centre that move made is kept.

#include "collision/primitives/moSharedList.h"
#include "core/geometry/geF33m.h"
#include "core/geometry/geF3v.h"

#include <cstdint>
#include <memory>

class enCollisionBody;

class moHullSphere
{
public:
    moHullSphere() = default;
    // A copy owns a copy of the centre list and is unbound and dirty.
    moHullSphere(const moHullSphere& source);
    moHullSphere& operator=(const moHullSphere&) = delete;

    // While dirty and bound: the centre list moved to the body's pose,
    // unless it was last moved by this body to the same pose and no one else
    // holds the list (its local points are fixed once the model is built).
    void update();
    // The world centre; zero without a centre list.
    geF3v centre();
    // Strictly inside.
    bool containsPoint(const geF3v& point);
    // The spheres' interiors meet (touching does not count).
    bool overlaps(moHullSphere& other);
    // The segment from start along the unit direction for length leaves or
    // enters the sphere strictly within its length.
    bool crossesSegment(const geF3v& start, const geF3v& direction, float length);

    std::shared_ptr<moSharedList> centreList;
    float radius = 0.0f;
    enCollisionBody* body = nullptr;
    std::int32_t tag = -1;
    std::uint8_t dirty = 1;

private:
    // What a move of the centre list reads from its body.
    struct Pose
    {
        geF3v position;
        geF33m orientation;
        geF3v offset;
    };

    // True when the list still holds its image at this pose of the body.
    bool stillPosed(const geF3v& position, const geF33m& orientation, const geF3v& offset) const;

    // The last move's body and list; null until the first move.
    const enCollisionBody* m_posedBody = nullptr;
    const moSharedList* m_posedList = nullptr;
    Pose m_pose;
};
