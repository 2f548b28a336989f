#pragma once

#include "core/services/enFaderListener.h"

#include <cstdint>

// Told by the music fader when the fade-out of the race's music ends after a
// return to the menus: the menu music then starts and rises to the music
// volume. One static object, handed to the fader by the frontend root.
class gaFrontendMusicCallback : public enFaderListener
{
public:
    static gaFrontendMusicCallback& instance();

    void stopped() override { fadedOut(); }

    // Menu music (track 1), looped, rising to "Sound/Music/Volume".
    static void fadedOut();
    // The given track, looped, rising to the music volume; not reset by a
    // world reset.
    static void riseTo(std::int32_t track);
};
