#pragma once

#include "game/race/player/gaDrawDeck.h"

#include <cstdint>

// The music of the races: four tracks in shuffled rotation, so each plays
// once in every four races. The rotation goes on from race to race for the
// whole run. Made on first use, never destroyed; main thread only.
class gaMusicJukebox
{
public:
    static gaMusicJukebox& instance();

    // The next race's track number (gaPlayerState::getMusicTrackName names it).
    std::int32_t nextTrack();
    // All four tracks back into the rotation, as at the start of a run.
    void reset();

private:
    gaMusicJukebox();

    gaDrawDeck m_deck;
};
