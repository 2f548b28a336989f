#pragma once
// The race's surfaces as a table, a row per surface in the order of
// StageSurface: the name the collision reads from a material, and the
// road's colour on it.

#include "demo/stages/KorlanStageTable.h"

#include <cstdint>
#include <span>

struct StageSurfaceRow
{
    const char* name;
    float colour[3]; // the road's; a verge is its surface's colour, darker
};

std::span<const StageSurfaceRow> stageSurfaces();
const StageSurfaceRow& stageSurface(int surface);

// A road's flat colour on the surface (0xRRGGBB), as the stage draws it
// near the camera, before any fog.
std::uint32_t stageRoadColour(StageSurface surface);

// Puts the surface table into the broker, each surface's tag with the same
// grip: the stage models' materials name them.
void registerStageSurfaces();
