#pragma once

#include <cstdint>

// The local players' side of the result table after a race of an event: the
// place that counts for progress (the better of the two players in split
// screen), the best times it keeps, and the "PlayerState" save that follows.
// Row 0 is the first player, row 1 the second (split screen only). A
// position of 0 means the row has none (a second player who did not finish)
// and never beats the first player's.
//
// No state: every operation reads the broker afresh. Main thread only.
class gaEventResult
{
public:
    // Row 0's race (total) position, or row 1's in split screen when it is
    // above 0 and below row 0's.
    static std::int32_t bestRacePosition();
    static std::int32_t bestTotalPosition();

    // Row 0's race (total) time becomes the best time of the index when it
    // is no slower than the stored one; in split screen row 1's is then
    // compared with the best time as it now stands. True when one was
    // stored; an index outside the best times stores nothing.
    static bool keepBestRaceTimes(std::int32_t bestTimeIndex);
    static bool keepBestTotalTimes(std::int32_t bestTimeIndex);

    // Requests the write of the "PlayerState" group (the entries marked
    // SavePlayerState), where progress and the saved championship live;
    // every value that group keeps is marked first, declared or not. False,
    // logged, when no write could be requested.
    static bool saveProgress();
};
