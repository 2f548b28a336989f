#pragma once

#include "core/services/enFaderListener.h"

// Told by the music fader when the menu music has faded out on the trophy
// screen: the trophy music then starts and rises to "Sound/Music/Volume".
// One static object, handed to the fader by the trophy screen. Leaving the
// trophy hands the fader gaFrontendMusicCallback, which brings the menu
// music back the same way.
class gaTrophyMusicFade : public enFaderListener
{
public:
    static gaTrophyMusicFade& instance();
    void stopped() override { onFaded(); }
    // The trophy music (track 5), looped, rising to the music volume.
    static void onFaded();
};
