#pragma once
// The bounding sphere of a hull set: a centre point in a shared list (so a
// body moves it like the hull's points) and a radius. The cheap first test
// of the pair testers; world data is recomputed once per pose change.

#include "collision/primitives/moSharedList.h"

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

    // While dirty and bound: the centre list moved to the body's pose.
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
};
