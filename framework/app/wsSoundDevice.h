#pragma once

#include "framework/app/wsAbsentNotice.h"

class wsWindow;

// What the application asks of the sound manager: start for a window, one
// update per step, stop. This base is the absent sound manager: it starts
// and stays silent; the sound subsystem overrides it.
class wsSoundDevice
{
public:
    virtual ~wsSoundDevice() = default;

    // False only logs a warning: the game runs without sound.
    virtual bool init(wsWindow& window);
    // Once per fixed step, after the particle pass.
    virtual void update() {}
    virtual void shutdown() {}

private:
    wsAbsentNotice m_absent;
};
