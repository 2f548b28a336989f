#include "game/frontend/afterrace/gaTrophyMusicFade.h"

#include "core/services/enFader.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
constexpr float kTrophyMusicRiseSpeed = 0.9f; // level per second
constexpr std::int32_t kTrophyMusicTrack = 5;
} // namespace

gaTrophyMusicFade& gaTrophyMusicFade::instance()
{
    static gaTrophyMusicFade callback;
    return callback;
}

void gaTrophyMusicFade::onFaded()
{
    enFader& fader = enFader::instance();
    fader.ceiling = gaFrontendSettings::instance().getMusicVolume();
    fader.riseSpeed = kTrophyMusicRiseSpeed;
    fader.trackName = enName(gaPlayerState::getMusicTrackName(kTrophyMusicTrack));
    fader.loop = true;
    fader.listener = nullptr;
    fader.resettable = false;
    fader.start();
}
