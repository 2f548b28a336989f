/*
 * Provides the single fader listener whose callback starts track 5 rising once the music before it
 * has stopped.
 */
#include "game/frontend/afterrace/gaTrophyMusicFade.h"

#include "game/frontend/root/gaFrontendMusicCallback.h"

namespace
{
constexpr std::int32_t kTrophyMusicTrack = 5;
} // namespace

gaTrophyMusicFade& gaTrophyMusicFade::instance()
{
    static gaTrophyMusicFade callback;
    return callback;
}

void gaTrophyMusicFade::onFaded()
{
    gaFrontendMusicCallback::riseTo(kTrophyMusicTrack);
}
