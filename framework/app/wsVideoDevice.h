#pragma once

#include "framework/app/wsAbsentNotice.h"

class wsWindow;

// What the application asks of the video player: the window it plays into,
// its step and its stop. This base is the absent player: it accepts the
// window and never plays; the video subsystem overrides it.
class wsVideoDevice
{
public:
    virtual ~wsVideoDevice() = default;

    // False ends start-up.
    virtual bool setWindow(wsWindow& window);
    // Once per fixed step, after the sound manager's.
    virtual void update() {}
    // Stops and tears down the playback.
    virtual void stop() {}

private:
    wsAbsentNotice m_absent;
};
