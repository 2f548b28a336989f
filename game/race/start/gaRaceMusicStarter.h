#pragma once

#include "core/services/enFaderListener.h"

// Starts the race's music once the menu music has faded out: the race
// starter makes it the fader's listener when "Race/Music" is set. The race
// music then rises to "Sound/Music/Volume" with no listener. One static
// object; its other notices do nothing.
class gaRaceMusicStarter : public enFaderListener
{
public:
    static gaRaceMusicStarter& instance();

    void started() override { riseDone(); }
    void stopped() override { fallDone(); }

    void riseDone() {}
    void fallDone();
};
