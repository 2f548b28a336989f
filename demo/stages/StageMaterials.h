#pragma once
// The stage models' materials: a road and a verge of every surface, then
// the roadside, land, world's edge, sky, gantries and trees, each a flat
// colour. Their names carry the surface the collision reads from them.

#include "demo/stages/KorlanStageTable.h"

#include <array>
#include <string>

struct StageColour
{
    float rgb[3];
};

class StageMaterials
{
public:
    static constexpr int kSurfaceCount = static_cast<int>(StageSurface::count);
    static constexpr int kRoads = 0; // one a surface, by its index
    static constexpr int kVerges = kSurfaceCount;
    static constexpr int kRoadside = 2 * kSurfaceCount;
    static constexpr int kLand = kRoadside + 1;
    static constexpr int kEdge = kLand + 1;
    static constexpr int kSky = kEdge + 1;
    static constexpr int kStart = kSky + 1;
    static constexpr int kFinish = kStart + 1;
    static constexpr int kTrunk = kFinish + 1;
    static constexpr int kCrown = kTrunk + 1;
    static constexpr int kCount = kCrown + 1;

    // Every material's colour; the roadside and the land the stage's own,
    // plain ones for a model of no stage.
    static std::array<StageColour, kCount> colours(const StageDescription* stage);
    static std::string name(int material);
};
