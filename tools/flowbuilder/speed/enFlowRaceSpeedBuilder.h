#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enMarkerPath.h"

class enFlowMap;

// The Race speed function: a corridor along the marker list "RaceLine" on
// the landscape. With f = 1.5 cell sizes and h = 15 - f, a cell over the
// landscape is open at full speed within f of the line (measured on the x-z
// plane), falls linearly to blocked at h, and is blocked beyond; a cell with
// no landscape under it is blocked. From a cell size of 10 on, h <= 0 and no
// cell opens. Error and progress lines go to the log. Made for one build.
class enFlowRaceSpeedBuilder
{
public:
    static constexpr const char* kRaceLineName = "RaceLine";
    static constexpr float kCorridor = 15.0f;  // world units: f + h
    static constexpr float kFullSpeedCells = 1.5f;

    explicit enFlowRaceSpeedBuilder(enFlowMap& grid) : m_grid(grid) {}
    virtual ~enFlowRaceSpeedBuilder() = default;

    void build(float cellSize);
    // The speed of a cell whose sample point is p, for the grid's cell size.
    float speedAt(const geF3v& p);

private:
    enFlowMap& m_grid; // not owned
    enMarkerPath m_raceLine;
};
