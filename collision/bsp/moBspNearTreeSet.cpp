#include "collision/bsp/moBspNearTreeSet.h"

#include "collision/bsp/moBspSplitNode.h"
#include "collision/primitives/moPlaneThickness.h"

#include <cmath>

const moBspNode* moBspNearTreeSet::startFor(
    const moBspSplitNode& tree, const moBspNode* start, const geF3v& centre, float radius, float padding)
{
    // Null and the root start the same walks.
    const moBspNode* from = start ? start : &tree;
    // A sphere that is no number holds nothing for sure: the whole walk.
    if (!std::isfinite(centre.x + centre.y + centre.z + radius + padding))
        return from;
    const float thickness = moPlaneThickness::get();
    Kept* kept = holding(from, thickness, centre, radius);
    if (!kept)
    {
        kept = &leastRecent();
        kept->start = from;
        kept->thickness = thickness;
        kept->near = kept->tree.build(tree, from, centre, radius + padding);
        ++m_builds;
    }
    kept->lastUse = ++m_clock;
    return kept->near;
}

moBspNearTreeSet::Kept* moBspNearTreeSet::holding(
    const moBspNode* start, float thickness, const geF3v& centre, float radius)
{
    for (const std::unique_ptr<Kept>& kept : m_kept)
    {
        if (kept->start != start || kept->thickness != thickness)
            continue;
        // Moved no more than the room the kept sphere leaves around this one.
        const float room = kept->tree.radius() - kInsideSlack - radius;
        if (room >= 0.0f && (centre - kept->tree.centre()).lengthSquared() <= room * room)
            return kept.get();
    }
    return nullptr;
}

moBspNearTreeSet::Kept& moBspNearTreeSet::leastRecent()
{
    if (m_kept.size() < kMostTrees)
    {
        m_kept.push_back(std::make_unique<Kept>());
        return *m_kept.back();
    }
    Kept* oldest = m_kept.front().get();
    for (const std::unique_ptr<Kept>& kept : m_kept)
        if (kept->lastUse < oldest->lastUse)
            oldest = kept.get();
    return *oldest;
}
