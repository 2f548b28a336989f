#pragma once

#include "core/geometry/geF3v.h"
#include "tools/flowbuilder/speed/enFlowReport.h"

class enEntity;
class enFlowMap;

// The stage's ground as the speed builders see it: the entity "landscape",
// the box of its model (which the speed grid is laid over) and vertical
// line tests against its model through the collision services' geometry
// query. Each test costs one segment query of the compiled model.
class enFlowLandscape
{
public:
    static constexpr const char* kEntityName = "landscape";
    // What a grid is laid over when there is no landscape: (0, 0) .. (10, 10)
    // in cells of 1.0, whatever cell size was asked for.
    static constexpr float kFallbackExtent = 10.0f;
    static constexpr float kFallbackCellSize = 1.0f;
    // The vertical test of whether ground lies under a point runs from this
    // height down to its negative.
    static constexpr float kProbeHeight = 1000.0f;

    // The live entity "landscape", or null.
    static enEntity* find();

    // The model's box, low and high corners; false without an entity or
    // while its model is not loaded.
    static bool boxOf(enEntity* landscape, geF3v& low, geF3v& high);

    // Lays the grid over the landscape's box in cells of cellSize and gives
    // the entity. Without a landscape (or its box), reports "Error : Entity
    // landscape is not avaliable" and lays it over the fallback square.
    static enEntity* fitGrid(enFlowMap& grid, float cellSize, enFlowReport report, geF3v* low = nullptr,
                             geF3v* high = nullptr);

    // Whether the segment hits the entity's model; the hit (nearest to
    // start) in hit. False for no entity.
    static bool hit(enEntity* landscape, const geF3v& start, const geF3v& end, geF3v& hit);

    // Whether the landscape (found by name each time) lies under the point:
    // a vertical segment from kProbeHeight down to -kProbeHeight hits it.
    static bool liesUnder(const geF3v& point);
};
