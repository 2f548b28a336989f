#include "collision/bsp/moBspNearTreeSet.h"

#include "collision/bsp/moBspSplitNode.h"
#include "collision/primitives/moPlaneThickness.h"

#include <cmath>

namespace
{
// A new tree is centred this many of the last moves ahead of the sphere
// that asked for it, so that spheres going on the same way stay inside for
// longer; never farther than this share of the padding, so the sphere that
// asked lies well inside.
constexpr float kLeadMoves = 5.0f;
constexpr float kMostLeadOfPadding = 0.8f;
// A kept tree last asked for from nearer than this is taken for the same
// asker's tree one step back (m, squared); farther, no lead.
constexpr float kSameAskerSquared = 9.0f;
} // namespace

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
        const geF3v lead = leadFor(centre, padding);
        kept = &leastRecent();
        kept->start = from;
        kept->thickness = thickness;
        kept->near = kept->tree.build(tree, from, centre + lead, radius + padding);
        ++m_builds;
    }
    kept->lastUse = ++m_clock;
    kept->lastCentre = centre;
    return kept->near;
}

geF3v moBspNearTreeSet::leadFor(const geF3v& centre, float padding) const
{
    const float most = padding * kMostLeadOfPadding;
    // The asking sphere must stay inside by the slack the look-up asks for.
    if (!(padding - most >= kInsideSlack))
        return geF3v::zero;
    const Kept* previous = nullptr;
    float nearest = kSameAskerSquared;
    for (const std::unique_ptr<Kept>& kept : m_kept)
    {
        const float distance = (centre - kept->lastCentre).lengthSquared();
        if (distance < nearest)
        {
            nearest = distance;
            previous = kept.get();
        }
    }
    if (!previous)
        return geF3v::zero;
    const geF3v lead = (centre - previous->lastCentre) * kLeadMoves;
    const float length = lead.length();
    if (length <= most)
        return lead;
    // Cut back to the most, or none for a lead that is no number.
    return length > most ? lead * (most / length) : geF3v::zero;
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
