/*
 * Works out for each listed car a push away from overlapping cars near it, and for each computer
 * car how strongly it should yield to human cars ahead. Computer cars come first in the entry
 * list, so addComputerCars must run before addOtherCars, and an index names the same car in the
 * entries, the yield factors and the look-ups. update() finds neighbours, boxes, pushes and yields
 * in that order and empties its working lists at the end; distribute() then copies the results to
 * the look-ups.
 */
#include "game/drivers/avoidance/gaIContCollisionAvoidance.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/drivers/lookup/gaIContDriverLookUp.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "render/model/wsDxModelBounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace
{
constexpr int kCorners = gaIContCollisionAvoidance::kCorners;
using Box = gaIContCollisionAvoidance::Box;

// Yielding: within a cone of about 45 degrees ahead, scaled to [0, 1].
constexpr float kYieldCone = 0.7f;
// One over 1 - kYieldCone, so a cosine of 0.7 maps to 0 and 1 to 1; the two constants must change
// together.
constexpr float kYieldConeScale = 3.3333333f;
constexpr float kYieldSpeedMax = 20.0f; // m/s of closing speed counted
// One over kYieldSpeedMax, so the greatest speed counted weighs 1.
constexpr float kYieldPerSpeed = 0.05f;
// Each unit of distance takes a hundredth off the weight: at 20 units 0.8 is left.
constexpr float kYieldDistanceScale = 0.01f;

struct Margins
{
    const char* left;
    const char* right;
    const char* forward;
    const char* back;
};
constexpr Margins kComputerMargins = {"ICont/CA/Comp/Left", "ICont/CA/Comp/Right", "ICont/CA/Comp/Forward",
                                      "ICont/CA/Comp/Back"};
constexpr Margins kHumanMargins = {"ICont/CA/Human/Left", "ICont/CA/Human/Right", "ICont/CA/Human/Forward",
                                   "ICont/CA/Human/Back"};

// The margins are read from the broker once, when the car is added; a later change there does not
// reach an existing entry.
gaIContCollisionAvoidance::Entry makeEntry(enName name, const Margins& margins)
{
    enBroker& broker = enBroker::instance();
    gaIContCollisionAvoidance::Entry entry;
    entry.entityName = name;
    entry.left = broker.getFloat(enName(margins.left));
    entry.right = broker.getFloat(enName(margins.right));
    entry.forward = broker.getFloat(enName(margins.forward));
    entry.back = broker.getFloat(enName(margins.back));
    return entry;
}

geF3v positionOf(const enEntity& entity)
{
    return entity.get3d().getMatrix().position();
}

// The ground corners of a car's widened footprint; none without a model or bounds.
std::optional<Box> boxOf(enEntity& entity, const gaIContCollisionAvoidance::Entry& entry)
{
    en3d& part = entity.get3d();
    if (part.getModelName().getId() == 0)
        return std::nullopt;
    const wsDxModelBounds* bounds = part.getBounds();
    if (bounds == nullptr)
        return std::nullopt;
    const float hx = std::fabs(bounds->boxMaximum.x - bounds->boxMinimum.x) * 0.5f;
    const float hz = std::fabs(bounds->boxMaximum.z - bounds->boxMinimum.z) * 0.5f;
    geF3v p = part.getMatrix().position();
    // Heights are dropped from here on, so the boxes are compared on the x-z plane only.
    p.y = 0.0f;
    geF3v f = part.getMatrix().row(2);
    f.y = 0.0f;
    // The forward direction turned a quarter on the ground, pointing to the side of the left
    // margin: facing +z it is +x.
    const geF3v s{f.z, 0.0f, -f.x};
    // Rear right, front right, front left, rear left; depthInside relies on neighbours in this
    // order sharing an edge. At the origin, facing +z, with half sizes 1 and 2 and margins of 0.5,
    // the corners are (-1.5, -2.5), (-1.5, 2.5), (1.5, 2.5) and (1.5, -2.5) in x and z.
    return Box{p - f * (hz + entry.back) - s * (hx + entry.right), p + f * (hz + entry.forward) - s * (hx + entry.right),
               p + f * (hz + entry.forward) + s * (hx + entry.left), p - f * (hz + entry.back) + s * (hx + entry.left)};
}

// How deep a point lies inside a box: its distance to the nearest edge line
// when its foot on every edge falls strictly between the edge's ends.
std::optional<float> depthInside(const geF3v& c, const Box& box)
{
    float depth = 0.0f;
    for (int i = 0; i < kCorners; ++i)
    {
        // The edge runs from the previous corner to this one; the first round takes the last
        // corner and so closes the outline.
        const geF3v& a = box[static_cast<std::size_t>((i + kCorners - 1) % kCorners)];
        const geF3v& b = box[static_cast<std::size_t>(i)];
        const float ex = b.x - a.x;
        const float ez = b.z - a.z;
        const float edgeSquared = ex * ex + ez * ez;
        const float along = (c.x - a.x) * ex + (c.z - a.z) * ez;
        // Written as a negation so that NaN is refused too. An edge of no length also fails here,
        // which keeps the division below from dividing by zero.
        if (!(along > 0.0f && along < edgeSquared))
            return std::nullopt;
        const float distance = std::fabs(ex * (c.z - a.z) - ez * (c.x - a.x)) / std::sqrt(edgeSquared);
        // In a box from (-1.5, -2.5) to (1.5, 2.5) the point (1, 0) lies 2.5, 2.5, 2.5 and 0.5
        // from the edges, so its depth is 0.5.
        depth = i == 0 ? distance : std::min(depth, distance);
    }
    return depth;
}

// A's push out of B, along B's centre to A's, as long as A's deepest corner in B.
std::optional<geF3v> pushOutOf(const Box& a, const geF3v& aPosition, const Box& b, const geF3v& bPosition)
{
    std::optional<float> deepest;
    for (const geF3v& corner : a)
    {
        const std::optional<float> depth = depthInside(corner, b);
        if (depth && (!deepest || *depth > *deepest))
            deepest = depth;
    }
    if (!deepest)
        return std::nullopt;
    return normalised(aPosition - bPosition) * *deepest;
}

} // namespace

void gaIContCollisionAvoidance::addComputerCars(const std::vector<std::unique_ptr<gaIContDriverLookUp>>& lookUps)
{
    m_entries.clear();
    for (const auto& lookUp : lookUps)
        m_entries.push_back(makeEntry(lookUp->getEntityName(), kComputerMargins));
    // Marks where the other cars begin in the list.
    m_computerCount = m_entries.size();
    m_yieldFactors.assign(m_computerCount, 0.0f);
}

// These cars get a push but no yield factor.
void gaIContCollisionAvoidance::addOtherCars(const std::vector<enName>& entityNames)
{
    for (enName name : entityNames)
        m_entries.push_back(makeEntry(name, kHumanMargins));
}

void gaIContCollisionAvoidance::update()
{
    findNeighbours();
    findBoxes();
    computeAvoidance();
    computeYields();
    // Entity pointers are looked up anew in each update and not kept between updates, when an
    // entity may be destroyed.
    m_entities.clear();
    // The inner lists are emptied one by one to keep their storage. findNeighbours only appends,
    // so it relies on finding them empty.
    for (std::vector<std::size_t>& neighbours : m_neighbours)
        neighbours.clear();
    m_boxes.clear();
}

void gaIContCollisionAvoidance::distribute(std::vector<std::unique_ptr<gaIContDriverLookUp>>& lookUps) const
{
    // The yield factors end with the computer cars, so the other cars' pushes are never handed
    // out. The look-ups must still be in the order given to addComputerCars.
    const std::size_t count = std::min({lookUps.size(), m_entries.size(), m_yieldFactors.size()});
    for (std::size_t k = 0; k < count; ++k)
    {
        lookUps[k]->avoidance = m_entries[k].avoidance;
        lookUps[k]->yieldFactor = m_yieldFactors[k];
    }
}

void gaIContCollisionAvoidance::findNeighbours()
{
    m_entities.clear();
    // A name without an entity still takes a slot, a null one, so that the indices keep matching
    // the entries.
    for (const Entry& entry : m_entries)
        m_entities.push_back(enEntityManager::instance().findEntity(entry.entityName));
    m_neighbours.resize(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        if (m_entities[i] == nullptr)
            continue;
        const geF3v position = positionOf(*m_entities[i]);
        for (std::size_t j = 0; j < m_entries.size(); ++j)
        {
            if (j != i && m_entities[j] != nullptr &&
                (positionOf(*m_entities[j]) - position).length() < kNeighbourDistance)
                m_neighbours[i].push_back(j);
        }
    }
}

void gaIContCollisionAvoidance::findBoxes()
{
    m_boxes.assign(m_entries.size(), std::nullopt);
    for (std::size_t i = 0; i < m_entries.size(); ++i)
    {
        // A car is some other's neighbour only when it has one itself.
        if (m_entities[i] != nullptr && !m_neighbours[i].empty())
            m_boxes[i] = boxOf(*m_entities[i], m_entries[i]);
    }
}

// The push on car a away from car b; zero when either has no box or no corner of one lies in the
// other.
geF3v gaIContCollisionAvoidance::pairVector(std::size_t a, std::size_t b) const
{
    enEntity* carA = m_entities[a];
    enEntity* carB = m_entities[b];
    const std::optional<Box>& boxA = m_boxes[a];
    const std::optional<Box>& boxB = m_boxes[b];
    if (!boxA || !boxB)
        return geF3v::zero;
    const geF3v positionA = positionOf(*carA);
    const geF3v positionB = positionOf(*carB);
    // Asked both ways round, since a corner of one box can lie in the other without the reverse
    // being true.
    const std::optional<geF3v> p1 = pushOutOf(*boxA, positionA, *boxB, positionB);
    const std::optional<geF3v> p2 = pushOutOf(*boxB, positionB, *boxA, positionA);
    // p2 pushes b, so its negation pushes a. With p1 = (0.4, 0, 0) and p2 = (-0.2, 0, 0) the
    // result points along +x with the mean length 0.3.
    if (p1 && p2)
        return normalised(*p1 - *p2) * ((p1->length() + p2->length()) * 0.5f);
    if (p1)
        return normalised(*p1) * p1->length();
    if (p2)
        return normalised(-*p2) * p2->length();
    return geF3v::zero;
}

void gaIContCollisionAvoidance::computeAvoidance()
{
    // Neighbours are mutual (the same distance either way) and a pair's
    // vector the other way round is its exact negation, so each pair is
    // tested once; a negated zero adds to a sum as a zero does.
    const std::size_t n = m_entries.size();
    // Cells keep old values, but a cell is read only after this update has written it: row j is
    // done before a larger i asks for it. With n = 3, i = 2 and j = 0 the cell read is 2, filled
    // when i was 0.
    m_pairs.resize(n * n);
    for (std::size_t i = 0; i < n; ++i)
    {
        geF3v sum;
        float longest = 0.0f;
        for (std::size_t j : m_neighbours[i])
        {
            geF3v pair;
            if (j < i)
                pair = -m_pairs[j * n + i];
            else
            {
                pair = pairVector(i, j);
                m_pairs[i * n + j] = pair;
            }
            sum += pair;
            longest = std::max(longest, pair.length());
        }
        // The direction comes from the sum but the length from the strongest single push, so
        // several neighbours do not add up: (0.4, 0, 0) and (0, 0, 0.3) give length 0.4, not 0.5.
        m_entries[i].avoidance = normalised(sum) * longest;
    }
}

void gaIContCollisionAvoidance::computeYields()
{
    // The loop below adds one share per human car, so each update must start from zero.
    std::fill(m_yieldFactors.begin(), m_yieldFactors.end(), 0.0f);
    for (std::size_t h = m_computerCount; h < m_entries.size(); ++h)
    {
        const gaVehicleOutputData* human = gaVehicleOutputBroker::find(m_entries[h].entityName);
        if (human == nullptr)
            continue;
        for (std::size_t k = 0; k < m_computerCount; ++k)
        {
            const gaVehicleOutputData* computer = gaVehicleOutputBroker::find(m_entries[k].entityName);
            if (computer == nullptr)
                continue;
            geF3v d = human->values.position - computer->values.position;
            // A human car farther away counts as if at this distance; it is not left out.
            const float distance = std::min(d.length(), kNeighbourDistance);
            d = normalised(d);
            // The cosine between the computer car's forward direction and the direction to the
            // human car. Below 0.7, and so also for a car behind, it is raised to 0.7 and the
            // share becomes zero.
            const float ahead = std::clamp(dot(d, computer->values.transform.row(2)), kYieldCone, 1.0f);
            float closing = std::clamp(std::fabs(computer->values.forwardSpeed) - std::fabs(human->values.forwardSpeed),
                                       0.0f, kYieldSpeedMax);
            // A positive product means the gap is growing, whatever the speeds say, so there is
            // nothing to yield to.
            if (dot(d, human->values.velocity - computer->values.velocity) > 0.0f)
                closing = 0.0f;
            // Closing at 10 m/s with a cosine of 0.85 at distance 20 adds about 0.5 * 0.5 * 0.8 =
            // 0.2. The shares of several human cars are summed without an upper limit here.
            m_yieldFactors[k] += closing * kYieldPerSpeed * (ahead - kYieldCone) * kYieldConeScale *
                                 (1.0f - distance * kYieldDistanceScale);
        }
    }
}
