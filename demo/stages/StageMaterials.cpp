/*
 * Gives each stage material index its colour and its name. The indices form three runs: a road for
 * each surface, a verge for each surface, then the rows of a fixed table. Both colours and name
 * divide the index in that order, so the colour at an index belongs to the name at it.
 */
#include "demo/stages/StageMaterials.h"

#include "demo/stages/StageSurfaces.h"

#include <cstddef>
#include <iterator>

namespace
{
// A verge is its surface's colour, darker; the world's edge is a bank of
// the land's own earth, a shade darker.
constexpr float kVergeShade = 0.8f;
constexpr float kEdgeShade = 0.8f;
constexpr float kPlainLand[3] = {0.25f, 0.40f, 0.18f};
constexpr float kPlainWall[3] = {0.60f, 0.55f, 0.50f};

// Where a material past the surfaces' takes its colour from.
enum class ColourOf
{
    own,
    stageRoadside,
    stageLand,
};

struct FixedMaterial
{
    const char* name;
    ColourOf colourOf;
    float shade;
    // Read only for ColourOf::own; the other rows leave it zero and take the stage's colour or a
    // plain one.
    float colour[3];
};

// From the roadside on, in the materials' order.
constexpr FixedMaterial kFixedMaterials[] = {
    {"roadside_$surfacetype(rock)", ColourOf::stageRoadside, 1.0f, {}},
    {"land_$surfacetype(grass)", ColourOf::stageLand, 1.0f, {}},
    {"edge_$surfacetype(rock)", ColourOf::stageLand, kEdgeShade, {}},
    {"sky", ColourOf::own, 1.0f, {0.45f, 0.65f, 0.90f}},
    {"start", ColourOf::own, 1.0f, {0.10f, 0.55f, 0.15f}},
    {"finish", ColourOf::own, 1.0f, {0.85f, 0.10f, 0.10f}},
    {"trunk", ColourOf::own, 1.0f, {0.35f, 0.22f, 0.12f}},
    {"crown", ColourOf::own, 1.0f, {0.10f, 0.32f, 0.12f}},
};
// Catches a row added or dropped but not two rows swapped: their order has to follow the constants
// from kRoadside to kCrown.
static_assert(StageMaterials::kRoadside + std::size(kFixedMaterials) == StageMaterials::kCount);

const float (&fixedColour(const FixedMaterial& material, const StageDescription* stage))[3]
{
    switch (material.colourOf)
    {
    case ColourOf::stageRoadside:
        return stage != nullptr ? stage->roadsideColour : kPlainWall;
    case ColourOf::stageLand:
        return stage != nullptr ? stage->land : kPlainLand;
    default:
        return material.colour;
    }
}
} // namespace

// The shade scales all three channels: with no stage, the edge is the plain land (0.25, 0.40,
// 0.18) times 0.8, which gives (0.20, 0.32, 0.144).
std::array<StageColour, StageMaterials::kCount> StageMaterials::colours(const StageDescription* stage)
{
    std::array<StageColour, kCount> colours{};
    const auto set = [&](int material, const float (&rgb)[3], float shade) {
        for (int c = 0; c < 3; ++c)
            colours[static_cast<std::size_t>(material)].rgb[c] = rgb[c] * shade;
    };
    for (int s = 0; s < kSurfaceCount; ++s)
    {
        set(kRoads + s, stageSurface(s).colour, 1.0f);
        set(kVerges + s, stageSurface(s).colour, kVergeShade);
    }
    int material = kRoadside;
    for (const FixedMaterial& fixed : kFixedMaterials)
        set(material++, fixedColour(fixed, stage), fixed.shade);
    return colours;
}

// The tests run upwards, so each run needs only its upper bound. The index is not checked: it must
// lie from 0 to kCount - 1.
std::string StageMaterials::name(int material)
{
    if (material < kVerges)
        return std::string("road_$surfacetype(") + stageSurface(material - kRoads).name + ")";
    if (material < kRoadside)
        return std::string("verge_$surfacetype(") + stageSurface(material - kVerges).name + ")";
    return kFixedMaterials[static_cast<std::size_t>(material - kRoadside)].name;
}
