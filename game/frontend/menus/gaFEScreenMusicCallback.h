#pragma once

#include "core/services/enFaderListener.h"

#include <cstdint>

// How a screen switches the menu music: the fader falls, and when it has
// fallen to 0 the callback starts its track, looped, rising to the music
// volume, and leaves the fader. One static object per screen and track;
// unlike the frontend root's callback it leaves the fader's reset flag alone.
class gaFEScreenMusicCallback : public enFaderListener
{
public:
    explicit gaFEScreenMusicCallback(std::int32_t track) : m_track(track) {}

    void stopped() override { fadedOut(); }

    // Starts the track.
    void fadedOut();
    std::int32_t getTrack() const { return m_track; }

    // Installs the listener and fades the current music out.
    static void changeTrack(enFaderListener& next);

private:
    std::int32_t m_track; // index of gaPlayerState's music tracks
};
