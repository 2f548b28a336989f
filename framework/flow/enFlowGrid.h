#pragma once

#include "framework/flow/enFlowLattice.h"

class enFlowMap;

// The flow grid (FL): per cell the arrival time from there to the goal at the
// speeds of a speed grid, 0 at the goal and growing away from it; the
// propagation fills it. The way to the goal at a point is the steepest
// descent of this field (descentAt), which the race HUD's GPS needle asks for
// and from which the direction grid is made. Its blank value is 0.
class enFlowGrid : public enFlowLattice<float>
{
public:
    // descentAt samples cells kBorder or more inside the grid, so it needs
    // at least kMinCellsToDescend cells along each axis.
    static constexpr int kBorder = 3;
    static constexpr int kMinCellsToDescend = 7;

    enFlowGrid() : enFlowLattice(0.0f) {}

    void allocate(float cellSize, int nx, int nz, float originX, float originZ);
    // The speed grid's cell size, counts (0 x 0 when it has no store) and
    // origin, with new cells.
    void allocateLike(const enFlowMap& speeds);

    // i * nz + j: the cell's place in the store and in the files.
    std::size_t index(int i, int j) const { return static_cast<std::size_t>(i) * nz() + j; }

    // The local direction of descent at cell (i, j), from its lower neighbour
    // along each axis (on equal neighbours the one at i + 1 or j + 1): the unit
    // vector (x, 0, z), or zero where the field is flat. It reads the four
    // neighbours, so a cell on the border or outside gives zero.
    geF3v gradientAt(int i, int j) const;
    // The way to the goal at a world point: the gradient of the nearest cell,
    // that cell kept kBorder or more cells inside the grid. Zero on a grid of
    // fewer than kMinCellsToDescend cells along an axis.
    geF3v descentAt(const geF3v& point) const;

    // The four gradients around the point's truncated cell blended bilinearly
    // by its place in that cell, renormalised; zero on a grid of fewer than 4
    // cells along an axis.
    geF3v blendedDescentAt(const geF3v& point) const;
    // From the nearest cell toward its lowest 4-neighbour lower than itself
    // (the first of +x, -x, +z, -z on equal values): an axis vector, or zero
    // when none is lower or the point lies outside the grid.
    geF3v lowestNeighbourDirection(const geF3v& point) const;
    // The cell by truncation alone, not clamped.
    enFlowCell truncatedCellOf(const geF3v& point) const;
};
