/*
 * Reads the local players' rows of the competitor table and turns them into progress. The race and
 * total variants share their code: each passes a pointer to the table's getter, and the helpers
 * call it for row 0 and, in split screen, for row 1. Keeping a time just sets it in gaProgress;
 * the caller asks for the save with saveProgress.
 */
#include "game/race/player/gaEventResult.h"

#include "core/broker/enBroker.h"
#include "framework/scene/enGameFileManager.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaSavedKeys.h"

namespace
{
constexpr std::int32_t kEventResultFirstPlayerRow = 0;
constexpr std::int32_t kEventResultSecondPlayerRow = 1;

using PositionOf = std::int32_t (gaCompetitorTable::*)(std::int32_t);
using TimeOf = float (gaCompetitorTable::*)(std::int32_t);

std::int32_t bestPosition(PositionOf positionOf)
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    std::int32_t position = (table.*positionOf)(kEventResultFirstPlayerRow);
    if (gaFrontendSettings::instance().getSplitScreen())
    {
        const std::int32_t second = (table.*positionOf)(kEventResultSecondPlayerRow);
        // Places 4 and 2 give 2, while 4 and 0 give 4.
        if (second > 0 && second < position)
            position = second;
    }
    return position;
}

bool keepTime(std::int32_t index, std::int32_t row, TimeOf timeOf)
{
    const float time = (gaCompetitorTable::instance().*timeOf)(row);
    // An equal time passes and is stored again, so a tie also returns true.
    if (time > gaProgress::instance().getBestTimes(index))
        return false;
    gaProgress::instance().setBestTimes(index, time);
    return true;
}

bool keepTimes(std::int32_t index, TimeOf timeOf)
{
    // Out of range the progress reads 0 and ignores the set: nothing to keep.
    if (index < 0 || index >= gaProgress::kBestTimesCount)
        return false;
    bool stored = keepTime(index, kEventResultFirstPlayerRow, timeOf);
    // Row 1's call must stand left of the ||, or a stored first time would skip it. With a best of
    // 90 and times 85 and 88, 85 is stored, 88 then loses to 85, and the result is still true.
    if (gaFrontendSettings::instance().getSplitScreen())
        stored = keepTime(index, kEventResultSecondPlayerRow, timeOf) || stored;
    return stored;
}
} // namespace

std::int32_t gaEventResult::bestRacePosition() { return bestPosition(&gaCompetitorTable::getCompetitorRacePosition); }

std::int32_t gaEventResult::bestTotalPosition()
{
    return bestPosition(&gaCompetitorTable::getCompetitorTotalPosition);
}

bool gaEventResult::keepBestRaceTimes(std::int32_t bestTimeIndex)
{
    return keepTimes(bestTimeIndex, &gaCompetitorTable::getCompetitorRaceTime);
}

bool gaEventResult::keepBestTotalTimes(std::int32_t bestTimeIndex)
{
    return keepTimes(bestTimeIndex, &gaCompetitorTable::getCompetitorTotalTime);
}

bool gaEventResult::saveProgress()
{
    // One group constant feeds the marking, the save's name and its filter, so the three stay in
    // step.
    constexpr gaSavedKeys::Group group = gaSavedKeys::Group::playerState;
    gaSavedKeys::flagForSave(enBroker::instance(), group);
    return enGameFileManager::instance().saveGame(enName(gaSavedKeys::groupName(group)), gaSavedKeys::saveFilter(group));
}
