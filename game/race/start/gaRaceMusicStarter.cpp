/*
 * Points the fader at the race's music once it reports that the level has fallen, filling in all
 * its settings before it is started again.
 */
#include "game/race/start/gaRaceMusicStarter.h"

#include "core/broker/enBroker.h"
#include "core/services/enFader.h"

namespace
{
constexpr float kMusicRiseSpeed = 0.9f;
}

gaRaceMusicStarter& gaRaceMusicStarter::instance()
{
    static gaRaceMusicStarter starter;
    return starter;
}

void gaRaceMusicStarter::fallDone()
{
    enBroker& broker = enBroker::instance();
    const enName music = broker.getString(enName("Race/Music"));
    const float volume = broker.getFloat(enName("Sound/Music/Volume"));
    enFader& fader = enFader::instance();
    fader.ceiling = volume;
    fader.riseSpeed = kMusicRiseSpeed;
    fader.trackName = music;
    // Dropped so that later notices from the fader no longer reach this object.
    fader.listener = nullptr;
    // The music player takes the request from here and raises the level.
    fader.start();
}
