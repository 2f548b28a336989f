/*
 * Finds pairs of nearly equal positions and moves one of each pair onto the other. weld turns the
 * positions into keys sorted along one axis, findPairs lists the close pairs in that order, and
 * applyPairs tries them one by one against the triangles that use the moved position. The order of
 * the pairs matters, because each accepted weld changes the positions that later checks and welds
 * read. m_model and m_welded are set up by weld for the length of one run, so applyPairs,
 * wouldInvert and faceNormal need them in place.
 */
#include "tools/optimiser/moVertexWelder.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace
{
constexpr int kAxisCount = 3;
// A triangle whose cross product has a squared length of this or less counts as having no facing.
constexpr float kMinNormalSquared = 1.1920929e-7f;
// Grid cells are numbered within ±kCellReach (one beyond still fits in 32 bits).
constexpr double kCellReach = 1 << 30;

float coordinate(const geF3v& p, int axis)
{
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

bool uses(const moTriangle& triangle, std::int32_t vertex)
{
    return triangle.V[0] == vertex || triangle.V[1] == vertex || triangle.V[2] == vertex;
}
} // namespace

void moVertexWelder::weld(moModel& model)
{
    m_model = &model;
    const geF3vArray& positions = model.positions;
    // The longest axis spreads the keys furthest, which tends to leave fewer of them within the
    // tolerance of each other.
    const int axis = longestAxis(positions);

    std::vector<WeldKey> keys;
    keys.reserve(static_cast<std::size_t>(positions.size()));
    for (int i = 0; i < positions.size(); ++i)
    {
        // The axes rotate from the sweep axis: with axis 2 the key is z, second is x and third is
        // y. The index i leads back to the position after sorting.
        const geF3v& p = positions[i];
        keys.push_back({coordinate(p, axis), coordinate(p, (axis + 1) % kAxisCount),
                        coordinate(p, (axis + 2) % kAxisCount), i});
    }
    // Stable, so equal keys keep position order: the later position moves.
    std::stable_sort(keys.begin(), keys.end(), [](const WeldKey& a, const WeldKey& b) { return a.key < b.key; });

    // One flag per position, indexed by position and not by place in the sorted keys.
    m_welded.assign(keys.size(), 0);
    applyPairs(findPairs(keys));
    m_welded.clear();
    m_model = nullptr;
}

int moVertexWelder::longestAxis(const geF3vArray& positions)
{
    geF3v minimum;
    geF3v maximum;
    positions.bounds(minimum, maximum);
    const geF3v extent = maximum - minimum;
    int best = 0;
    for (int axis = 1; axis < kAxisCount; ++axis)
    {
        if (coordinate(extent, axis) > coordinate(extent, best))
            best = axis;
    }
    return best;
}

std::vector<moVertexWelder::WeldPair> moVertexWelder::findPairs(const std::vector<WeldKey>& keys) const
{
    // Written as a negation so that a NaN tolerance ends here too, before anything is divided by
    // it.
    if (!(tolerance > 0.0f))
        return {}; // nothing lies closer than that
    // A grid lines many positions up within the tolerance along the sweep
    // axis: their partners are looked for in the cells around them across
    // the other two axes, in the sweep's order.
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> cells;
    std::vector<std::uint64_t> cellOf(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        std::int64_t second = 0;
        std::int64_t third = 0;
        // One coordinate the grid cannot take sends the whole set to the plain sweep, so the pairs
        // come from a single method. The sweep coordinate has no cell and need only be finite.
        if (!std::isfinite(keys[i].key) || !gridCell(keys[i].second, second) || !gridCell(keys[i].third, third))
            return sweepPairs(keys);
        cellOf[i] = cellKey(second, third);
        // Indices are added in rising order, which the binary search below relies on.
        cells[cellOf[i]].push_back(static_cast<std::int32_t>(i));
    }

    std::vector<WeldPair> pairs;
    const float toleranceSquared = tolerance * tolerance;
    std::vector<std::int32_t> near;
    std::size_t end = 0; // one past the last key within the tolerance along the axis
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        // The window's end never moves back: the keys are sorted, so what lay within reach of key
        // i - 1 and comes after key i is within reach of key i as well. The max keeps it past i
        // itself.
        end = std::max(end, i + 1);
        while (end < keys.size() && std::abs(keys[end].key - keys[i].key) < tolerance)
            ++end;
        if (end == i + 1)
            continue;
        near.clear();
        // Undoes cellKey: the upper half holds the second axis, the lower half the third, both
        // shifted by the bias.
        const std::int64_t second = static_cast<std::int64_t>(cellOf[i] >> 32) - kCellBias;
        const std::int64_t third = static_cast<std::int64_t>(cellOf[i] & 0xffffffffu) - kCellBias;
        for (std::int64_t a = second - 1; a <= second + 1; ++a)
        {
            for (std::int64_t b = third - 1; b <= third + 1; ++b)
            {
                const auto found = cells.find(cellKey(a, b));
                if (found == cells.end())
                    continue;
                const std::vector<std::int32_t>& list = found->second;
                // Starting after i finds each pair once, from its earlier key, and the window's
                // end cuts off keys too far along the sweep axis. With i = 4 and end = 8, a cell
                // listing 2, 4, 5, 9 yields only 5.
                for (auto k = std::upper_bound(list.begin(), list.end(), static_cast<std::int32_t>(i));
                     k != list.end() && static_cast<std::size_t>(*k) < end; ++k)
                    near.push_back(*k);
            }
        }
        // The nine cells were read one after another; sorting restores the sweep order, so the
        // pairs come out in the order sweepPairs gives them.
        std::sort(near.begin(), near.end());
        for (const std::int32_t k : near)
        {
            const float d0 = keys[k].key - keys[i].key;
            const float d1 = keys[k].second - keys[i].second;
            const float d2 = keys[k].third - keys[i].third;
            // Strictly less: positions exactly the tolerance apart are not paired. The later key
            // moves onto the earlier one.
            if (toleranceSquared > d0 * d0 + d1 * d1 + d2 * d2)
                pairs.push_back({keys[k].vertex, keys[i].vertex});
        }
    }
    return pairs;
}

bool moVertexWelder::gridCell(float coordinate, std::int64_t& cell) const
{
    // Two positions closer than the tolerance fall in the same or
    // neighbouring cells (the division rounds once, the floor not at all).
    const double at = std::floor(static_cast<double>(coordinate) / static_cast<double>(tolerance));
    // The negated comparison also turns away NaN and infinity, before the cast to an integer that
    // could not hold them.
    if (!(std::fabs(at) < kCellReach))
        return false;
    // Rounding down rather than towards zero keeps cells equally wide around zero: with a
    // tolerance of 0.5, 1.2 falls in cell 2 and -0.2 in cell -1.
    cell = static_cast<std::int64_t>(at);
    return true;
}

std::uint64_t moVertexWelder::cellKey(std::int64_t second, std::int64_t third)
{
    // The bias makes both numbers non-negative, so neither half spills into the other. Cells (-1,
    // 2) become 0x7fffffff and 0x80000002, joined as 0x7fffffff80000002.
    return (static_cast<std::uint64_t>(second + kCellBias) << 32) | static_cast<std::uint64_t>(third + kCellBias);
}

std::vector<moVertexWelder::WeldPair> moVertexWelder::sweepPairs(const std::vector<WeldKey>& keys) const
{
    std::vector<WeldPair> pairs;
    const float toleranceSquared = tolerance * tolerance;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        for (std::size_t k = i + 1; k < keys.size(); ++k)
        {
            // Sorted along the axis: every later key lies at least as far.
            if (std::abs(keys[k].key - keys[i].key) >= tolerance)
                break;
            const float d0 = keys[k].key - keys[i].key;
            const float d1 = keys[k].second - keys[i].second;
            const float d2 = keys[k].third - keys[i].third;
            // A distance that is NaN fails this comparison, so such positions form no pair.
            if (toleranceSquared > d0 * d0 + d1 * d1 + d2 * d2)
                pairs.push_back({keys[k].vertex, keys[i].vertex});
        }
    }
    return pairs;
}

// Works through the pairs in sweep order. A target sorts before the position moved onto it, so the
// pairs that could move the target itself have already been tried. Chains therefore run together:
// at x 0, 0.006 and 0.012 with tolerance 0.01 the pairs are (1, 0) and (2, 1), and if no triangle
// objects, both later positions end at 0, although 0 and 0.012 were never a pair.
void moVertexWelder::applyPairs(const std::vector<WeldPair>& pairs)
{
    const std::vector<moTriangle>& triangles = m_model->Triangles;
    // The triangles of each moved position, in model order, gathered in one
    // pass: welds move positions, never triangles.
    const std::size_t positionCount = static_cast<std::size_t>(m_model->positions.size());
    std::vector<std::uint8_t> moves(positionCount, 0);
    for (const WeldPair& pair : pairs)
    {
        if (pair.moved >= 0 && static_cast<std::size_t>(pair.moved) < positionCount)
            moves[static_cast<std::size_t>(pair.moved)] = 1;
    }
    std::vector<std::int32_t> firstOf(positionCount + 1, 0);
    auto forEachMovedCorner = [&](auto visit) {
        for (std::size_t t = 0; t < triangles.size(); ++t)
        {
            const moTriangle& triangle = triangles[t];
            for (int c = 0; c < 3; ++c)
            {
                const std::int32_t v = triangle.V[c];
                // A triangle naming a position twice is listed once for it.
                if (v < 0 || static_cast<std::size_t>(v) >= positionCount || moves[static_cast<std::size_t>(v)] == 0 ||
                    (c > 0 && triangle.V[0] == v) || (c > 1 && triangle.V[1] == v))
                    continue;
                visit(static_cast<std::size_t>(v), static_cast<std::int32_t>(t));
            }
        }
    };
    // Counts go one slot up, so that the running sum turns them into starts. If, of four
    // positions, 1 has two triangles and 3 has one, the counts 0, 0, 2, 0, 1 become 0, 0, 2, 2, 3:
    // position 1 owns entries 0 and 1, position 3 entry 2.
    forEachMovedCorner([&](std::size_t v, std::int32_t) { ++firstOf[v + 1]; });
    for (std::size_t v = 0; v < positionCount; ++v)
        firstOf[v + 1] += firstOf[v];
    std::vector<std::int32_t> usingOf(static_cast<std::size_t>(firstOf[positionCount]));
    // The next free entry of each position; a copy, because firstOf is still needed to read the
    // lists.
    std::vector<std::int32_t> filled(firstOf.begin(), firstOf.end() - 1);
    forEachMovedCorner([&](std::size_t v, std::int32_t t) { usingOf[static_cast<std::size_t>(filled[v]++)] = t; });

    std::vector<UsingTriangle> using_;
    for (const WeldPair& pair : pairs)
    {
        // A position moves at most once. After a refusal the flag stays clear, so a later pair may
        // still move it to another target.
        if (m_welded[static_cast<std::size_t>(pair.moved)] != 0)
            continue;
        using_.clear();
        const std::size_t moved = static_cast<std::size_t>(pair.moved);
        for (std::int32_t k = firstOf[moved]; k < firstOf[moved + 1]; ++k)
        {
            const std::int32_t t = usingOf[static_cast<std::size_t>(k)];
            using_.push_back({&triangles[static_cast<std::size_t>(t)], t});
        }

        const int collapsed = wouldCollapse(using_, pair.target);
        if (collapsed >= 0)
        {
            logPrintf("Welding vertices (%d, %d) would collapse triangle %d - not welding\n", pair.moved, pair.target,
                      using_[static_cast<std::size_t>(collapsed)].index);
        }
        // Asked even after a collapse was found, so one pair can log both reasons.
        const int inverted = wouldInvert(using_, pair.moved, pair.target);
        if (inverted >= 0)
        {
            logPrintf("Welding vertices (%d, %d) would invert the normal of triangle %d - not welding\n", pair.moved,
                      pair.target, using_[static_cast<std::size_t>(inverted)].index);
        }
        if (collapsed >= 0 || inverted >= 0)
            continue;

        // The moved position keeps its index and its triangles, so the lists gathered above stay
        // right for the pairs to come.
        m_model->positions[pair.moved] = m_model->positions[pair.target];
        m_welded[static_cast<std::size_t>(pair.moved)] = 1;
    }
}

int moVertexWelder::wouldCollapse(const std::vector<UsingTriangle>& triangles, std::int32_t target)
{
    for (std::size_t i = 0; i < triangles.size(); ++i)
    {
        if (uses(*triangles[i].triangle, target))
            return static_cast<int>(i);
    }
    return -1;
}

int moVertexWelder::wouldInvert(const std::vector<UsingTriangle>& triangles, std::int32_t moved,
                                std::int32_t target) const
{
    for (std::size_t i = 0; i < triangles.size(); ++i)
    {
        // Swapping the index in a copy gives the triangle as it would be after the weld, without
        // touching the model.
        moTriangle welded = *triangles[i].triangle;
        for (std::int32_t& v : welded.V)
        {
            if (v == moved)
                v = target;
        }
        // Negative means a turn of more than a right angle. For corners (0, 0, 0), (1, 0, 0) and
        // (0, 0.005, 0), moving the third to (0, -0.004, 0) flips the normal from +z to -z: the
        // product is -1 and the weld is refused. A zero normal gives 0 and does not refuse.
        if (dot(faceNormal(*triangles[i].triangle), faceNormal(welded)) < 0.0f)
            return static_cast<int>(i);
    }
    return -1;
}

geF3v moVertexWelder::faceNormal(const moTriangle& triangle) const
{
    const geF3vArray& positions = m_model->positions;
    const int count = positions.size();
    for (const std::int32_t v : triangle.V)
    {
        // A corner without a position gives no facing, so it never counts as turned.
        if (v < 0 || v >= count)
            return geF3v::zero;
    }
    const geF3v& a = positions[triangle.V[0]];
    const geF3v n = cross(positions[triangle.V[1]] - a, positions[triangle.V[2]] - a);
    const float lengthSquared = n.lengthSquared();
    // Small triangles fall below the limit too: a right angle with sides of 0.01 gives a squared
    // length of 1e-8 and no facing, one with sides of 0.02 gives 1.6e-7 and has one.
    if (lengthSquared > kMinNormalSquared)
        return n / std::sqrt(lengthSquared);
    return geF3v::zero;
}
