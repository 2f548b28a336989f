#pragma once

#include "framework/flow/enFlowLattice.h"

// The speed grid (SF): per cell the factor by which a car may travel there,
// 1.0 on open road down to kBlocked on ground that must not be driven. The
// flow builder fills it; the propagation reads it. Its blank value is
// kBlocked: cells that nothing wrote, and cells outside, read as blocked.
class enFlowMap : public enFlowLattice<float>
{
public:
    static constexpr float kOpen = 1.0f;
    static constexpr float kBlocked = 0.00001f;

    enFlowMap() : enFlowLattice(kBlocked) {}

    // Sizes the grid over a box of the x-z plane: nx = |trunc((max x - min x)
    // / cell size)|, nz likewise, origin (min x, min z). False, with the grid
    // left without a store, when a count is not finite or the cells would not
    // fit an int index.
    bool fitBounds(float cellSize, float minX, float minZ, float maxX, float maxZ);
    // A new store of nx x nz cells; the origin stays as it was.
    void allocate(float cellSize, int nx, int nz);

    // The cell whose sample point is nearest along each axis: the truncated
    // index, one more when the point lies more than half a cell past its
    // sample point (exactly half keeps it). Not clamped to the grid.
    enFlowCell cellOf(const geF3v& point) const;
    // The cell by truncation alone, not clamped.
    enFlowCell truncatedCellOf(const geF3v& point) const;
    // value and setValue at cellOf(point).
    float valueAt(const geF3v& point) const;
    void setValueAt(const geF3v& point, float value);
};
