#pragma once

#include "framework/app/wsAbsentNotice.h"

class wsWindow;

// What the application asks of the input manager: start for a window, poll
// once per step, stop. This base is the absent input manager: it starts,
// and the keyboard and controllers stay the do-nothing devices of the
// input holder; the input subsystem overrides it.
class wsInputDevice
{
public:
    virtual ~wsInputDevice() = default;

    // False ends start-up.
    virtual bool init(wsWindow& window);
    // First action of every fixed step.
    virtual void update() {}
    virtual void shutdown() {}

private:
    wsAbsentNotice m_absent;
};
