#include "game/race/player/gaMusicJukebox.h"

#include <array>

namespace
{
// "Music/HouseKorlan", "Music/LongWayOff", "Music/BeachKorlan", "Music/SinisterBubble".
constexpr std::array<std::int32_t, 4> kRaceTracks{14, 10, 8, 26};
} // namespace

gaMusicJukebox& gaMusicJukebox::instance()
{
    static gaMusicJukebox* jukebox = new gaMusicJukebox;
    return *jukebox;
}

gaMusicJukebox::gaMusicJukebox() { reset(); }

std::int32_t gaMusicJukebox::nextTrack()
{
    // The deck always holds the four tracks, so a draw always gives one.
    const std::optional<gaDrawDeck::Draw> drawn = m_deck.draw();
    return drawn ? drawn->card : kRaceTracks[0];
}

void gaMusicJukebox::reset()
{
    m_deck.reset();
    for (const std::int32_t track : kRaceTracks)
        m_deck.add(track);
}
