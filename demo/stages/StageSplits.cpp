#include "demo/stages/StageSplits.h"

#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/StageEggs.h"
#include "framework/scene/enEgg.h"
#include "game/race/splits/gaRacePostFirstSplitTimeAI.h"
#include "game/race/splits/gaRaceSplitTimeAI.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace
{
// Splits at these parts of the race, each seen within its radius.
constexpr float kSplitParts[] = {0.25f, 0.5f, 0.75f};
constexpr float kSplitRadius = 15.0f;       // m, inside the walls
constexpr float kFirstSplitSeconds = 90.0f; // the countdown race's time to the first split
} // namespace

void addStageSplitEggs(enEggList& list, const KorlanStageShape& shape)
{
    gaRacePostFirstSplitTimeAI first;
    first.timeToFirstCheckpoint = kFirstSplitSeconds;
    first.splitPoints = static_cast<std::int32_t>(std::size(kSplitParts));
    setStageEggSlot(addStageEgg(list, "FirstSplit"), 0, gaRacePostFirstSplitTimeAI::kClassName, first.writeParams());
    std::int32_t id = 0;
    for (float part : kSplitParts)
    {
        gaRaceSplitTimeAI split;
        split.splitId = id;
        split.radius = kSplitRadius;
        enEgg& egg =
            addStageEggAt(list, "Split" + std::to_string(id), shape.groundPoint(part * shape.raceLength(), 0.0f));
        setStageEggSlot(egg, 0, gaRaceSplitTimeAI::kClassName, split.writeParams());
        ++id;
    }
}
