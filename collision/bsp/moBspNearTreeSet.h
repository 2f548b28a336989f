#pragma once
// The near trees a runtime tree keeps for its segment queries (the wheels'
// ground probes), which come step after step a little further along the
// road: each is made for a sphere wider than the one asked for, below a
// start node, at the plane thickness of the time, and handed out again for
// any later sphere that lies inside it under the same start and thickness. A walk of a segment inside the sphere from there
// meets the same splits in the same order as from the start node
// (moBspNearTree), so a query's hit is the same bit for bit. The tree least
// recently handed out makes way for a new one. A new tree is centred ahead
// of the sphere along its last move: still around it, and around more of
// the spheres to come.
//
// The kept trees point into their tree's nodes: the tree owns its set, and
// its nodes do not change once built (the builder's copy, the cache read).

#include "collision/bsp/moBspNearTree.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class moBspSplitNode;

class moBspNearTreeSet
{
public:
    // Enough for every car's wheels, and then some.
    static constexpr std::size_t kMostTrees = 48;
    // The sphere asked for must lie inside a kept one by this much: far
    // above the rounding of the containment sum at a stage's coordinates.
    static constexpr float kInsideSlack = 0.001f; // m

    // The start of the walks of segments inside the sphere, equivalent to
    // the start node (null: the tree's root); a new near tree is made
    // `padding` wider than the sphere when no kept one holds it.
    const moBspNode* startFor(
        const moBspSplitNode& tree, const moBspNode* start, const geF3v& centre, float radius, float padding);

    // Near trees made since the set was made (for tests).
    std::size_t builds() const { return m_builds; }

private:
    struct Kept
    {
        const moBspNode* start = nullptr;
        float thickness = 0.0f;
        std::uint64_t lastUse = 0;
        geF3v lastCentre; // of the last sphere it was handed out for
        const moBspNode* near = nullptr;
        moBspNearTree tree;
    };
    // Where to centre a new tree past the sphere: ahead by the moves of
    // the sphere asked for last from nearby (the same asker a step back).
    geF3v leadFor(const geF3v& centre, float padding) const;
    Kept* holding(const moBspNode* start, float thickness, const geF3v& centre, float radius);
    Kept& leastRecent();

    std::vector<std::unique_ptr<Kept>> m_kept;
    std::uint64_t m_clock = 0;
    std::size_t m_builds = 0;
};
