#pragma once
// The demo data's race stages as plain values: one row per country of the
// race table (and a short sprint the in-process tests race), each a list of
// road pieces with the stage's surfaces and roadside. KorlanStageShape turns
// a row into the road's sections; KorlanRaceStage writes it.

#include <cstdint>
#include <span>
#include <string_view>

// Surfaces by index, as the race's surface table names them.
enum class StageSurface : std::uint8_t
{
    tarmac,
    harddirt,
    gravel,
    grass,
    mud,
    metal,
    rubber,
    rock,
    hay,
    water,
    count
};

// One stretch of road: an arc (a straight when turn is 0) that climbs or
// falls smoothly by climb over its length, with the surface it is laid in.
struct StagePiece
{
    float length = 100.0f; // m
    float turn = 0.0f;     // degrees over the piece, positive towards +x at the start
    float climb = 0.0f;    // m over the piece
    StageSurface surface = StageSurface::tarmac;
};

// What stands beside the road between the verges and the land.
enum class StageRoadside : std::uint8_t
{
    wall,  // a stone wall
    fence, // a wooden fence, painted
    bank,  // an earth bank
};

struct StageDescription
{
    const char* scene = "";        // the scene's name under DataScene, and the model's under DataGX
    const char* country = "";      // for the log and the tests
    std::span<const StagePiece> pieces;
    StageRoadside roadside = StageRoadside::wall;
    StageSurface verge = StageSurface::grass;
    float land[3] = {0.25f, 0.40f, 0.18f};   // colour of the land beyond the roadside
    float roadsideColour[3] = {0.60f, 0.55f, 0.50f};
    float treeSpacing = 40.0f; // m between the trees along each side; 0 for none
    bool hayBales = false; // bales on the outside of the sharp bends
};

// Every stage the demo data writes, the sprint first.
std::span<const StageDescription> korlanStages();
// The stage of the scene name (any case), or null.
const StageDescription* findKorlanStage(std::string_view scene);
// The stage a race of the race table runs on: each country's stage by the
// race's country (its race number modulo the ten countries).
const StageDescription& korlanStageOfRace(std::int32_t race);
// The short stage the in-process tests race when they need only a quick finish.
const StageDescription& korlanSprintStage();
