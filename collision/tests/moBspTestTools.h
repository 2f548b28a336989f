#pragma once
// Test helpers for BSP trees: hand-built trees from a pool-backed root, the
// unit cube's face planes, and brute-force oracles for segment queries.

#include "collision/bsp/moBspTree.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace moBspTest
{
inline moBspPlane plane(float nx, float ny, float nz, float d, std::int32_t faceId)
{
    moBspPlane p;
    p.normal = {nx, ny, nz};
    p.distance = d;
    p.faceId = faceId;
    return p;
}

// The unit cube [0, 1]³ with outward normals, face ids 0 to 5.
inline std::vector<moBspPlane> cubePlanes(std::int32_t firstId = 0)
{
    return {plane(-1, 0, 0, 0, firstId),     plane(1, 0, 0, -1, firstId + 1), plane(0, -1, 0, 0, firstId + 2),
            plane(0, 1, 0, -1, firstId + 3), plane(0, 0, -1, 0, firstId + 4), plane(0, 0, 1, -1, firstId + 5)};
}

// A tree whose nodes come from its own pools, wired by hand.
class HandTree
{
public:
    static constexpr std::int32_t kNodes = 64;

    HandTree()
    {
        tree.reservePlaneNodes(kNodes);
        tree.reserveSolidLeaves(kNodes);
        tree.reserveEmptyLeaves(kNodes);
    }

    // A chain of planes: each has an empty leaf in front and the next plane
    // behind, the last a solid leaf: the convex solid behind every plane.
    moBspNode* convex(const std::vector<moBspPlane>& planes)
    {
        moBspNode* below = tree.takeSolidLeaf();
        for (auto it = planes.rbegin(); it != planes.rend(); ++it)
            below = split(*it, below, tree.takeEmptyLeaf());
        return below;
    }

    moBspPlaneNode* split(const moBspPlane& p, moBspNode* negative, moBspNode* positive)
    {
        moBspPlaneNode* node = tree.takePlaneNode();
        node->setPlane(p);
        node->setNegativeChild(negative);
        node->setPositiveChild(positive);
        return node;
    }

    void setRoot(const moBspPlane& p, moBspNode* negative, moBspNode* positive)
    {
        tree.setPlane(p);
        tree.setNegativeChild(negative);
        tree.setPositiveChild(positive);
    }

    moBspTree tree;
};

struct Hit
{
    geF3v point;
    geF3v normal;
    std::int32_t faceId = -1;
};

inline std::optional<Hit> query(moBspSplitNode& root, const geF3v& p0, const geF3v& p1,
                                const moBspNode* start = nullptr)
{
    Hit hit;
    if (!root.segmentQuery(start, true, p0, p1, hit.point, hit.normal, hit.faceId))
        return std::nullopt;
    return hit;
}

inline double signedDistance(const moBspPlane& p, const geF3v& q)
{
    return double(p.normal.x) * q.x + double(p.normal.y) * q.y + double(p.normal.z) * q.z + p.distance;
}

inline geF3v lerp(const geF3v& a, const geF3v& b, double t)
{
    return {float(a.x + (b.x - a.x) * t), float(a.y + (b.y - a.y) * t), float(a.z + (b.z - a.z) * t)};
}

// Where the segment enters the convex solid behind all planes, or where it
// leaves when it starts inside; nothing when it misses or stays inside.
inline std::optional<Hit> convexEntry(const std::vector<moBspPlane>& planes, const geF3v& p0, const geF3v& p1)
{
    double enter = 0.0, leave = 1.0;
    int enterPlane = -1, leavePlane = -1;
    for (int i = 0; i < int(planes.size()); ++i)
    {
        const double s0 = signedDistance(planes[i], p0), s1 = signedDistance(planes[i], p1);
        if (s0 > 0 && s1 > 0)
            return std::nullopt;
        if (s0 <= 0 && s1 <= 0)
            continue;
        const double t = s0 / (s0 - s1);
        if (s0 > 0 && t > enter)
        {
            enter = t;
            enterPlane = i;
        }
        if (s0 <= 0 && t < leave)
        {
            leave = t;
            leavePlane = i;
        }
    }
    if (enter > leave)
        return std::nullopt;
    const int chosen = enterPlane >= 0 ? enterPlane : leavePlane;
    if (chosen < 0)
        return std::nullopt;
    return Hit{lerp(p0, p1, enterPlane >= 0 ? enter : leave), planes[chosen].normal, planes[chosen].faceId};
}

// The distance from the point to the segment a-b.
inline double distanceToSegment(const geF3v& p, const geF3v& a, const geF3v& b)
{
    const double abx = b.x - a.x, aby = b.y - a.y, abz = b.z - a.z;
    const double apx = p.x - a.x, apy = p.y - a.y, apz = p.z - a.z;
    const double len2 = abx * abx + aby * aby + abz * abz;
    double t = len2 > 0 ? (apx * abx + apy * aby + apz * abz) / len2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    const double dx = apx - abx * t, dy = apy - aby * t, dz = apz - abz * t;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

inline void expectNear(const geF3v& actual, const geF3v& expected, float tolerance = 1e-4f)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Puts the process-wide values a test may change back to their start.
class StateGuard
{
public:
    StateGuard() { reset(); }
    ~StateGuard() { reset(); }

private:
    static void reset()
    {
        moPlaneThickness::set(moPlaneThickness::kInitial);
        moWorkPools::instance().segments.recycleAll();
        moWorkPools::instance().points.recycleAll();
    }
};
} // namespace moBspTest
