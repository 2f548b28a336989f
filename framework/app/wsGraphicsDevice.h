#pragma once

#include "framework/app/wsAbsentNotice.h"

class wsWindow;

// What the application asks of the renderer's graphics root, its display
// settings and its particle pass: start, stop, the window mode and the
// particles' step. This base is the absent renderer: it starts without a
// device, stays windowed and draws nothing; the renderer overrides it.
class wsGraphicsDevice
{
public:
    virtual ~wsGraphicsDevice() = default;

    // The display settings from the broker, before the start.
    virtual void readDisplaySettings() {}
    // Makes the device for the window; false ends start-up.
    virtual bool init(wsWindow& window);
    virtual void shutdown() {}

    virtual bool isWindowed() { return true; }
    // The mode the next toggle goes to, then the toggle itself.
    virtual void setFullscreen(bool) {}
    virtual void toggleFullscreen() {}

    // One fixed step of the particle systems; makes the graphics root when
    // it does not exist yet.
    virtual void updateParticles() {}

private:
    wsAbsentNotice m_absent;
};
