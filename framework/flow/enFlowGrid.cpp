/*
 * Turns a field of arrival times into headings, in three ways that differ in the cells they look
 * at. World points become cell indices through flowCellIndex, and slopes come from
 * flowGradient::descentAt by way of gradientAt; lowestNeighbourDirection alone compares raw cell
 * values. A grid that is not yet sized answers each of these look-ups with zero.
 */
#include "framework/flow/enFlowGrid.h"

#include "framework/flow/enFlowCellIndex.h"
#include "framework/flow/enFlowGradient.h"
#include "framework/flow/enFlowMap.h"

#include <algorithm>
#include <array>
#include <cmath>

void enFlowGrid::allocate(float cellSize, int nx, int nz, float originX, float originZ)
{
    resize(cellSize, nx, nz);
    setOrigin(originX, originZ);
}

void enFlowGrid::allocateLike(const enFlowMap& speeds)
{
    allocate(speeds.cellSize(), speeds.nx(), speeds.nz(), speeds.originX(), speeds.originZ());
}

geF3v enFlowGrid::gradientAt(int i, int j) const
{
    const enFlowCellStore<float>* cells = store();
    return cells ? flowGradient::descentAt(*cells, cellSize(), i, j) : geF3v::zero;
}

geF3v enFlowGrid::descentAt(const geF3v& point) const
{
    // The clamp below needs room: with 7 cells its bounds are 3 and 4, both within the range 1 to
    // 5 where gradientAt finds all four neighbours.
    if (nx() < kMinCellsToDescend || nz() < kMinCellsToDescend)
        return geF3v::zero;
    using flowCellIndex::Rounding;
    const int i = flowCellIndex::along(point.x, originX(), cellSize(), Rounding::towardZero);
    const int j = flowCellIndex::along(point.z, originZ(), cellSize(), Rounding::towardZero);
    const geF3v gradient = gradientAt(flowCellIndex::clamped(i, kBorder, nx() - kBorder), flowCellIndex::clamped(j, kBorder, nz() - kBorder));
    return flowGradient::unitOrZero(gradient.x, gradient.z);
}

geF3v enFlowGrid::blendedDescentAt(const geF3v& point) const
{
    constexpr int kMinCellsToBlend = 4;
    if (nx() < kMinCellsToBlend || nz() < kMinCellsToBlend)
        return geF3v::zero;
    // Truncation, not rounding, so that a point inside the grid lies between this cell and the
    // next one along each axis.
    const enFlowCell cell = truncatedCellOf(point);
    // Both corners of the blend stay off the border, where gradients are zero.
    const int i = flowCellIndex::clamped(cell.i, 1, nx() - 3);
    const int j = flowCellIndex::clamped(cell.j, 1, nz() - 3);
    const geF3v corner = cellCentre(i, j);
    // Held to 0..1 so that a point beyond the clamped cells takes the gradients at the near edge
    // and does not extrapolate.
    const float fx = std::clamp((point.x - corner.x) / cellSize(), 0.0f, 1.0f);
    const float fz = std::clamp((point.z - corner.z) / cellSize(), 0.0f, 1.0f);
    // A NaN passes through std::clamp, since its comparisons are false.
    if (std::isnan(fx) || std::isnan(fz))
        return geF3v::zero;

    const geF3v g00 = gradientAt(i, j);
    const geF3v g10 = gradientAt(i + 1, j);
    const geF3v g01 = gradientAt(i, j + 1);
    const geF3v g11 = gradientAt(i + 1, j + 1);
    // Blending shortens unit vectors: halfway between (1, 0) and (0, 1) lies (0.5, 0.5), of length
    // 0.71. Opposite ones cancel, which ends as zero.
    const float x = (g00.x * (1.0f - fx) + g10.x * fx) * (1.0f - fz) + (g01.x * (1.0f - fx) + g11.x * fx) * fz;
    const float z = (g00.z * (1.0f - fx) + g10.z * fx) * (1.0f - fz) + (g01.z * (1.0f - fx) + g11.z * fx) * fz;
    return flowGradient::unitOrZero(x, z);
}

geF3v enFlowGrid::lowestNeighbourDirection(const geF3v& point) const
{
    const enFlowCellStore<float>* cells = store();
    using flowCellIndex::Rounding;
    const int i = flowCellIndex::along(point.x, originX(), cellSize(), Rounding::towardZero);
    const int j = flowCellIndex::along(point.z, originZ(), cellSize(), Rounding::towardZero);
    if (!cells || !cells->contains(i, j))
        return geF3v::zero;

    struct Step
    {
        int di;
        int dj;
    };
    constexpr std::array<Step, 4> kSteps{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
    float lowest = cells->at(i, j);
    geF3v direction = geF3v::zero;
    for (const Step& step : kSteps)
    {
        // Missing neighbours are skipped, so a border cell can still give a direction, unlike in
        // gradientAt.
        if (!cells->contains(i + step.di, j + step.dj))
            continue;
        const float neighbour = cells->at(i + step.di, j + step.dj);
        // Strictly lower, so the first of equal neighbours wins and a NaN neighbour is passed
        // over.
        if (neighbour < lowest)
        {
            lowest = neighbour;
            direction = {static_cast<float>(step.di), 0.0f, static_cast<float>(step.dj)};
        }
    }
    return direction;
}

enFlowCell enFlowGrid::truncatedCellOf(const geF3v& point) const
{
    return {flowCellIndex::truncated(point.x, originX(), cellSize()),
            flowCellIndex::truncated(point.z, originZ(), cellSize())};
}
