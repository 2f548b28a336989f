#include "render/queries/moLandCellOutlines.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr std::size_t kGroup = 4; // lanes tested together, one 16-byte vector
// A float side test's two products are each off by less than 1.2e-7 of
// their size (one rounded difference, one rounded product), or by a
// subnormal's step: a value below this share of the sizes, less this much,
// fails the float test too.
constexpr double kRoundingShare = 1.0e-5;
constexpr double kRoundingFloor = 1.0e-30;
// Products this large might overflow in floats: such a side is never
// judged failing.
constexpr double kLargestProduct = 1.0e30;

using moLanes = float __attribute__((vector_size(kGroup * sizeof(float))));
using moLaneFlags = std::int32_t __attribute__((vector_size(kGroup * sizeof(std::int32_t))));

moLanes lanesAt(const float* from)
{
    moLanes lanes;
    std::memcpy(&lanes, __builtin_assume_aligned(from, sizeof lanes), sizeof lanes);
    return lanes;
}

// The same subtraction, product and comparison a lane at a time would make:
// lanes are independent and each comparison is exact.
moLaneFlags sideHolds(const float* edgeX, const float* edgeZ, const float* cornerX, const float* cornerZ,
                      moLanes x, moLanes z)
{
    return lanesAt(edgeX) * (lanesAt(cornerZ) - z) >= lanesAt(edgeZ) * (lanesAt(cornerX) - x);
}

double largestOf(double a, double b)
{
    return a > b ? a : b;
}

// True when the side test of the edge from corner (cx, cz) along (ex, ez),
// ex * (cz - z) >= ez * (cx - x) in floats, fails at every float point of
// the box [x0, x1] by [z0, z1]. Its exact value is linear, so largest at a
// corner of the box; below the rounding's bound there, the float test fails.
bool sideFailsThroughout(double ex, double ez, double cx, double cz, double x0, double x1, double z0, double z1)
{
    auto value = [&](double x, double z) { return ex * (cz - z) - ez * (cx - x); };
    const double largest =
        largestOf(largestOf(value(x0, z0), value(x1, z0)), largestOf(value(x0, z1), value(x1, z1)));
    const double size = std::fabs(ex) * largestOf(std::fabs(cz - z0), std::fabs(cz - z1)) +
                        std::fabs(ez) * largestOf(std::fabs(cx - x0), std::fabs(cx - x1));
    return size < kLargestProduct && largest < -(size * kRoundingShare + kRoundingFloor);
}

bool allFinite(const moLandOutline& o)
{
    const float values[] = {o.ax, o.az, o.bx, o.bz, o.cx, o.cz, o.abx, o.abz, o.bcx, o.bcz, o.cax, o.caz};
    for (const float value : values)
        if (!std::isfinite(value))
            return false;
    return true;
}

// No float point of the box is under the outline, whatever the test rounds.
bool outsideBox(const moLandOutline& o, double x0, double x1, double z0, double z1)
{
    return allFinite(o) && (sideFailsThroughout(o.abx, o.abz, o.ax, o.az, x0, x1, z0, z1) ||
                            sideFailsThroughout(o.bcx, o.bcz, o.bx, o.bz, x0, x1, z0, z1) ||
                            sideFailsThroughout(o.cax, o.caz, o.cx, o.cz, x0, x1, z0, z1));
}
} // namespace

void moLandCellOutlines::clear()
{
    m_start.clear();
    m_split.clear();
    m_triangle.clear();
    m_blocks.clear();
    m_grid = moLandCellGrid();
}

void moLandCellOutlines::push(std::int32_t triangle, const float (&values)[kColumnCount])
{
    const std::size_t lane = m_triangle.size() % kLanes;
    if (lane == 0)
        m_blocks.emplace_back();
    m_triangle.push_back(triangle);
    for (std::size_t c = 0; c < kColumnCount; ++c)
        m_blocks.back().lanes[c][lane] = values[c];
}

void moLandCellOutlines::pushRun(const std::vector<std::int32_t>& entries, const std::vector<moLandOutline>& outlines)
{
    // Every product with a NaN is NaN and every comparison with it false.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float standIn[kColumnCount] = {kNaN, kNaN, kNaN, kNaN, kNaN, kNaN,
                                             kNaN, kNaN, kNaN, kNaN, kNaN, kNaN};
    m_start.push_back(static_cast<std::uint32_t>(m_triangle.size()));
    for (const std::int32_t index : entries)
    {
        const moLandOutline& o = outlines[static_cast<std::size_t>(index)];
        if (o.upright)
            continue;
        const float values[kColumnCount] = {o.ax,  o.az,  o.bx,  o.bz,  o.cx,  o.cz,
                                            o.abx, o.abz, o.bcx, o.bcz, o.cax, o.caz};
        push(index, values);
    }
    while (m_triangle.size() % kLanes != 0)
        push(-1, standIn);
}

void moLandCellOutlines::build(const std::vector<std::vector<std::int32_t>>& cells,
                               const std::vector<moLandOutline>& outlines)
{
    build(cells, outlines, moLandCellGrid());
}

void moLandCellOutlines::build(const std::vector<std::vector<std::int32_t>>& cells,
                               const std::vector<moLandOutline>& outlines, const moLandCellGrid& grid)
{
    clear();
    m_start.reserve(cells.size() + 1);
    for (const std::vector<std::int32_t>& cell : cells)
        pushRun(cell, outlines);
    const bool placed = grid.columns > 0 && grid.cellSize > 0.0f && std::isfinite(grid.cellSize) &&
                        std::isfinite(grid.lowerX) && std::isfinite(grid.lowerZ);
    if (placed)
    {
        m_grid = grid;
        m_split.assign(cells.size(), kWhole);
        std::vector<std::int32_t> kept;
        for (std::size_t cell = 0; cell < cells.size(); ++cell)
            if (cells[cell].size() > kSplitAbove)
                split(cell, cells[cell], outlines, kept);
    }
    m_start.push_back(static_cast<std::uint32_t>(m_triangle.size()));
}

moLandCellOutlines::Square moLandCellOutlines::squareOf(std::size_t cell, int i, int j) const
{
    const auto columns = static_cast<std::size_t>(m_grid.columns);
    const double size = static_cast<double>(m_grid.cellSize);
    const double step = size / kSplit;
    const double x = static_cast<double>(m_grid.lowerX) + static_cast<double>(cell % columns) * size;
    const double z = static_cast<double>(m_grid.lowerZ) + static_cast<double>(cell / columns) * size;
    return {x + i * step, x + (i + 1) * step, z + j * step, z + (j + 1) * step};
}

void moLandCellOutlines::split(std::size_t cell, const std::vector<std::int32_t>& entries,
                               const std::vector<moLandOutline>& outlines, std::vector<std::int32_t>& kept)
{
    m_split[cell] = static_cast<std::uint32_t>(m_start.size());
    for (int j = 0; j < kSplit; ++j)
        for (int i = 0; i < kSplit; ++i)
        {
            const Square square = squareOf(cell, i, j);
            kept.clear();
            for (const std::int32_t index : entries)
                if (!outsideBox(outlines[static_cast<std::size_t>(index)], square.x0, square.x1, square.z0, square.z1))
                    kept.push_back(index);
            pushRun(kept, outlines);
        }
}

std::size_t moLandCellOutlines::runOf(std::size_t cell, float x, float z) const
{
    if (m_split.empty() || m_split[cell] == kWhole)
        return cell;
    const Square whole = squareOf(cell, 0, 0);
    const double step = whole.x1 - whole.x0;
    const double across = (static_cast<double>(x) - whole.x0) / step;
    const double along = (static_cast<double>(z) - whole.z0) / step;
    // Not a number, or outside the cell (a point clamped to an edge cell).
    if (!(across >= 0.0 && across < kSplit && along >= 0.0 && along < kSplit))
        return cell;
    const int i = static_cast<int>(across);
    const int j = static_cast<int>(along);
    // The square's list holds for the points of its box as it was made.
    const Square square = squareOf(cell, i, j);
    const double px = x;
    const double pz = z;
    if (!(px >= square.x0 && px <= square.x1 && pz >= square.z0 && pz <= square.z1))
        return cell;
    return m_split[cell] + static_cast<std::size_t>(i + j * kSplit);
}

std::size_t moLandCellOutlines::tested(std::size_t cell, float x, float z) const
{
    const std::size_t run = runOf(cell, x, z);
    return m_start[run + 1] - m_start[run];
}

void moLandCellOutlines::under(std::size_t cell, float x, float z, std::vector<std::int32_t>& triangles) const
{
    const std::size_t run = runOf(cell, x, z);
    const std::size_t first = m_start[run];
    const std::size_t count = m_start[run + 1] - first;
    const Block* block = m_blocks.data() + first / kLanes;
    const std::int32_t* triangle = m_triangle.data() + first;
    const moLanes xs = {x, x, x, x};
    const moLanes zs = {z, z, z, z};
    static_assert(kGroup == 4 && kLanes == kGroup, "the lanes are spelled out four wide");
    // A group's three sides at once: the comparisons have no side effects,
    // so taking all three gives what stopping at the first false one gives.
    // Few lanes are inside: a group all outside is passed over at once, the
    // rest taken lane by lane in the cell's order.
    const Block* const end = block + count / kLanes;
    for (; block != end; ++block, triangle += kLanes)
    {
        const auto& l = block->lanes;
        const moLaneFlags inside = sideHolds(l[kAbx], l[kAbz], l[kAx], l[kAz], xs, zs) &
                                   sideHolds(l[kBcx], l[kBcz], l[kBx], l[kBz], xs, zs) &
                                   sideHolds(l[kCax], l[kCaz], l[kCx], l[kCz], xs, zs);
        std::uint64_t halves[2] = {};
        std::memcpy(halves, &inside, sizeof halves);
        if ((halves[0] | halves[1]) == 0)
            continue;
        for (std::size_t lane = 0; lane < kGroup; ++lane)
            if (inside[lane] != 0)
                triangles.push_back(triangle[lane]);
    }
}
