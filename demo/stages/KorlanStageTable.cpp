#include "demo/stages/KorlanStageTable.h"

#include "core/files/enFilePath.h"

#include <iterator>

namespace
{
using S = StageSurface;
constexpr S T = S::tarmac;
constexpr S G = S::gravel;
constexpr S D = S::harddirt;
constexpr S M = S::mud;

// Each stage's road from the start line: lengths in m, turns in degrees
// (positive towards +x), climbs in m. A hairpin is 180 degrees over 80 m or
// more; legs of the road stay far enough apart for both roadsides and their
// land (KorlanStageShape::closestLegs).
// The sprint: its middle bend in gravel and its last in hard dirt, so a
// short race also raises dust and leaves tracks on both.
constexpr StagePiece kSprint[] = {
    {60, 0, 0, T}, {90, 15, 0, T}, {180, -30, 0, G}, {90, 15, 0, D}, {20, 0, 0, T}};

// France: a mountain col in tarmac, a climb of hairpins and a fast descent.
constexpr StagePiece kFrance[] = {
    {220, 0, 2, T},    {120, 45, 4, T},    {160, 0, 6, T},  {80, 180, 3, T},   {150, 0, 6, T},
    {80, -180, 3, T},  {150, 0, 6, T},    {80, 180, 3, T},  {160, 0, 5, T},    {120, -90, 2, T},
    {200, 0, -6, T},   {140, 60, -6, T},  {180, 0, -8, T}, {120, -75, -4, T}, {250, 0, -6, T},
    {100, 30, 0, T},   {200, 0, 0, T}};
// Scotland: moorland gravel with crests, long sweepers.
constexpr StagePiece kScotland[] = {
    {200, 0, 3, G},   {150, 50, -3, G},  {180, 0, 5, G},   {150, -70, -5, G}, {220, 0, 4, G},
    {260, 150, -4, G}, {200, 0, 6, G},   {150, -50, -6, G}, {200, 0, 3, G},   {130, 80, -3, G},
    {200, 0, 0, D},   {140, -60, 4, D},  {230, 0, -4, G},  {120, 40, 0, G},   {220, 0, 0, G}};
// Kenya: fast dirt across the plain, mud at the river.
constexpr StagePiece kKenya[] = {
    {300, 0, 0, D},  {160, 40, 2, D},  {300, 0, -2, D}, {140, -80, 0, D}, {120, 0, -3, M},
    {100, 0, 3, M},  {280, 170, 0, D}, {150, 0, 4, D}, {300, 0, -4, D},  {150, -50, 0, D},
    {280, 0, 0, D},  {120, 30, 0, D},  {250, 0, 0, D}};
// Italy: a tarmac pass with hairpins, then gravel in the woods.
constexpr StagePiece kItaly[] = {
    {180, 0, 0, T},  {90, -100, 3, T}, {140, 0, 8, T},   {85, 180, 4, T},  {140, 0, 8, T},
    {85, -180, 4, T}, {160, 0, 6, T},  {100, 70, 0, T},  {180, 0, -6, G},  {120, -60, -4, G},
    {200, 0, -8, G}, {130, 80, -2, G}, {200, 0, 0, G},   {110, -40, 0, G}, {220, 0, 0, G}};
// Sweden: wintry gravel through the forest, crests that lift the car.
constexpr StagePiece kSweden[] = {
    {250, 0, 4, G},  {100, 0, -4, G},  {140, 60, 0, G},  {200, 0, 5, G},  {100, 0, -5, G},
    {150, -90, 0, G}, {220, 0, 4, G},  {100, 0, -4, G},  {260, 160, 0, G}, {200, 0, 3, G},
    {150, -40, -3, G}, {260, 0, 0, G}, {120, 30, 0, G},  {200, 0, 0, G}};
// Spain: dry tarmac, tight and twisty in the sierra.
constexpr StagePiece kSpain[] = {
    {150, 0, 0, T},   {80, 90, 2, T},   {100, -90, 2, T}, {120, 0, 4, T},  {80, 90, 2, T},
    {100, -90, 2, T}, {160, 0, 3, T},   {90, 120, 0, T},  {140, 0, -4, T}, {90, -120, -3, T},
    {200, 0, -4, T},  {100, 60, 0, T},  {150, -60, -2, T}, {200, 0, 0, T}, {120, 90, 0, D},
    {250, 0, 0, D}};
// Germany: vineyard tarmac, square bends between the rows, a gravel link.
constexpr StagePiece kGermany[] = {
    {250, 0, 0, T},  {60, 90, 0, T},   {200, 0, 5, T},   {60, -90, 0, T},  {250, 0, 5, T},
    {60, -90, 0, T}, {180, 0, -4, G},  {60, 90, 0, G},   {250, 0, -6, T},  {100, 45, 0, T},
    {200, 0, 0, T},  {100, -45, 0, T}, {250, 0, 0, T}};
// Finland: fast gravel with jumps and long crests.
constexpr StagePiece kFinland[] = {
    {200, 0, 5, G},  {80, 0, -5, G},  {200, 30, 0, G},  {150, 0, 6, G},  {80, 0, -6, G},
    {180, -60, 0, G}, {250, 0, 4, G}, {90, 0, -4, G},   {240, 170, 0, G}, {220, 0, 5, G},
    {90, 0, -5, G},  {160, -40, 0, G}, {300, 0, 0, G}};
// Greece: rocky dirt and gravel up the mountain, hairpins near the top.
constexpr StagePiece kGreece[] = {
    {200, 0, 3, D},  {140, -60, 5, D}, {180, 0, 6, D},   {90, 180, 4, G},  {160, 0, 6, G},
    {90, -180, 4, G}, {200, 0, 6, D},  {120, 80, -4, D}, {250, 0, -10, D}, {130, -70, -6, D},
    {200, 0, -6, D}, {100, 40, 0, D},  {200, 0, 0, D}};
// Japan: narrow mountain tarmac, tight esses, mud on the forest link.
constexpr StagePiece kJapan[] = {
    {180, 0, 2, T},  {70, 90, 2, T},   {70, -90, 2, T},  {150, 0, 4, T},  {70, -90, 2, T},
    {70, 90, 2, T},  {150, 0, 3, M},   {100, 0, -3, M},  {90, 135, 0, T}, {200, 0, -4, T},
    {90, -135, -2, T}, {200, 0, -4, T}, {120, 60, 0, T}, {200, 0, 0, T}, {100, -90, 0, T},
    {250, 0, 0, T}};

constexpr StageDescription kStages[] = {
    {"RaceTest/Sprint", "test", kSprint, StageRoadside::wall, S::grass, {0.25f, 0.40f, 0.18f},
     {0.60f, 0.55f, 0.50f}, 0.0f, false},
    {"RaceTest/France1", "France", kFrance, StageRoadside::wall, S::grass, {0.30f, 0.45f, 0.20f},
     {0.62f, 0.58f, 0.52f}, 45.0f, true},
    {"RaceTest/Scotland1", "Scotland", kScotland, StageRoadside::bank, S::grass, {0.35f, 0.40f, 0.22f},
     {0.30f, 0.35f, 0.18f}, 80.0f, false},
    {"RaceTest/Kenya1", "Kenya", kKenya, StageRoadside::bank, S::harddirt, {0.70f, 0.58f, 0.35f},
     {0.55f, 0.40f, 0.25f}, 120.0f, true},
    {"RaceTest/Italy2", "Italy", kItaly, StageRoadside::wall, S::grass, {0.28f, 0.45f, 0.18f},
     {0.75f, 0.72f, 0.65f}, 35.0f, true},
    {"RaceTest/Sweden1", "Sweden", kSweden, StageRoadside::fence, S::grass, {0.90f, 0.92f, 0.95f},
     {0.55f, 0.30f, 0.20f}, 25.0f, false},
    {"RaceTest/Spain1", "Spain", kSpain, StageRoadside::wall, S::harddirt, {0.72f, 0.60f, 0.40f},
     {0.85f, 0.80f, 0.70f}, 60.0f, true},
    {"RaceTest/Germany1", "Germany", kGermany, StageRoadside::fence, S::grass, {0.30f, 0.50f, 0.22f},
     {0.90f, 0.90f, 0.90f}, 30.0f, true},
    {"RaceTest/Finland1", "Finland", kFinland, StageRoadside::fence, S::grass, {0.25f, 0.42f, 0.22f},
     {0.80f, 0.20f, 0.15f}, 20.0f, false},
    {"RaceTest/Greece1", "Greece", kGreece, StageRoadside::wall, S::harddirt, {0.62f, 0.58f, 0.45f},
     {0.80f, 0.78f, 0.72f}, 70.0f, true},
    {"RaceTest/Japan1", "Japan", kJapan, StageRoadside::fence, S::grass, {0.22f, 0.45f, 0.25f},
     {0.20f, 0.20f, 0.22f}, 25.0f, true},
};
constexpr std::size_t kSprintRow = 0;
constexpr std::size_t kFirstCountryRow = 1;
constexpr std::size_t kCountries = std::size(kStages) - kFirstCountryRow;
} // namespace

std::span<const StageDescription> korlanStages()
{
    return kStages;
}

const StageDescription* findKorlanStage(std::string_view scene)
{
    for (const StageDescription& stage : kStages)
        if (enFilePath::equalsIgnoringCase(scene, stage.scene))
            return &stage;
    return nullptr;
}

const StageDescription& korlanStageOfRace(std::int32_t race)
{
    const auto index = static_cast<std::size_t>(race < 0 ? 0 : race) % kCountries;
    return kStages[kFirstCountryRow + index];
}

const StageDescription& korlanSprintStage()
{
    return kStages[kSprintRow];
}
