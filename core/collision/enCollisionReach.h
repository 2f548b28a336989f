#pragma once
// Where an entity's pair tests can reach, as the collision registry's first
// and cheapest tests see it: a pair of two entities without a hull is never
// tested, and a hull's bounding sphere apart from the other side's sphere or
// cylinder ends the test before anything but the instances' world data is
// touched. A caller that meets many resting bodies every step skips the
// pairs whose reaches are apart, so they find no contact and wake nobody.

#include "core/geometry/geF3v.h"

class enCollisionBody;

struct enCollisionReach
{
    // Far above the few roundings of the float test's sums and squares (a
    // few parts in ten million), so a pair called apart is apart there too.
    static constexpr double kRelativeMargin = 1.0e-4;
    static constexpr double kAbsoluteMargin = 1.0e-3; // m

    // True only when the pair's test would end in its first check with no
    // contact: both sides without a hull, one side with no shape at all, or
    // the bounds apart by more than
    // the rounding of the test's own single-precision sums.
    // Inline: a car asks it of every resting body at every step.
    static bool apart(const enCollisionReach& a, const enCollisionReach& b)
    {
        if (a.withoutHull && b.withoutHull)
            return true;
        // Only an unbounded side can be shapeless: asked there, off the
        // path of the many bounded pairs.
        if (!a.bounded || !b.bounded)
            return a.shapeless || b.shapeless;
        // A cylinder is met only by a hull that has its box.
        if ((a.withoutHull && !b.boxed) || (b.withoutHull && !a.boxed))
            return false;
        const double reach = (static_cast<double>(a.radius) + static_cast<double>(b.radius)) * (1.0 + kRelativeMargin) +
                             kAbsoluteMargin;
        // Not finite: never apart (a NaN compares false).
        return squaredDistance(a.centre, b.centre) > reach * reach;
    }

    // A bounded hull with its box: the first test of its pair with any kind
    // of body measures it, so measuring it beforehand changes nothing.
    bool boxedHull() const { return !withoutHull && bounded && boxed; }

    // The entity has no hull instance: two such never meet.
    bool withoutHull = false;
    // Neither a hull nor a cylinder instance, and no tree in its model: every
    // pair test of it finds nothing (a race car's wheel, a prop).
    bool shapeless = false;
    // Centre and radius bound the entity for the test of the sphere check:
    // a hull's sphere (no tree in its model), or a cylinder's centre with
    // half its length plus its radius (no hull, no tree).
    bool bounded = false;
    // A bounded hull that also has the box and hull a cylinder's test needs.
    bool boxed = false;
    geF3v centre;
    float radius = 0.0f;
    // A bounded hull's body, whose pose alone places its centre; null for
    // the rest.
    const enCollisionBody* body = nullptr;

private:
    static double squaredDistance(const geF3v& a, const geF3v& b)
    {
        const double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
        const double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
        const double dz = static_cast<double>(a.z) - static_cast<double>(b.z);
        return dx * dx + dy * dy + dz * dz;
    }
};
