/*
 * Starts the menu music after a fade-out: fadedOut() picks the track, and riseTo() fills in the
 * shared fader before its start(), so the new settings are in place.
 */
#include "game/frontend/root/gaFrontendMusicCallback.h"

#include "core/services/enFader.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
constexpr float kMenuMusicRiseSpeed = 0.9f; // level per second
constexpr std::int32_t kMenuMusicTrack = 1;
} // namespace

gaFrontendMusicCallback& gaFrontendMusicCallback::instance()
{
    static gaFrontendMusicCallback callback;
    return callback;
}

void gaFrontendMusicCallback::fadedOut()
{
    riseTo(kMenuMusicTrack);
}

void gaFrontendMusicCallback::riseTo(std::int32_t track)
{
    enFader& fader = enFader::instance();
    fader.ceiling = gaFrontendSettings::instance().getMusicVolume();
    fader.riseSpeed = kMenuMusicRiseSpeed;
    fader.trackName = enName(gaPlayerState::getMusicTrackName(track));
    fader.loop = true;
    // Detached so that a later stop of this music does not call back and start it again.
    fader.listener = nullptr;
    fader.resettable = false;
    fader.start();
}
