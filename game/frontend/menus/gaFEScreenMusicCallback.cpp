/*
 * Changes the music in two steps: changeTrack installs a listener and starts the fall, and the
 * listener's fadedOut then gives the fader the new track and starts it.
 */
#include "game/frontend/menus/gaFEScreenMusicCallback.h"

#include "core/services/enFader.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/player/gaPlayerState.h"

namespace
{
constexpr float kFallSpeed = 0.8f; // level per second
constexpr float kRiseSpeed = 0.9f; // level per second
} // namespace

void gaFEScreenMusicCallback::fadedOut()
{
    enFader& fader = enFader::instance();
    fader.ceiling = gaFrontendSettings::instance().getMusicVolume();
    fader.riseSpeed = kRiseSpeed;
    fader.trackName = enName(gaPlayerState::getMusicTrackName(m_track));
    fader.loop = true;
    // Cleared so that the next fall does not start this track again.
    fader.listener = nullptr;
    fader.start();
}

void gaFEScreenMusicCallback::changeTrack(enFaderListener& next)
{
    enFader& fader = enFader::instance();
    fader.listener = &next;
    fader.fallSpeed = kFallSpeed;
    fader.fadeOut();
}
