#pragma once

#include "framework/app/wsGraphicsDevice.h"

// The application's graphics part: the graphics root behind the seam the
// render host starts, stops and switches between window and full screen.
// Holds nothing itself. Main thread only.
class wsDxGraphicsDevice : public wsGraphicsDevice
{
public:
    void readDisplaySettings() override;
    // A root shut down before gets a new framework first.
    bool init(wsWindow& window) override;
    void shutdown() override;
    bool isWindowed() override;
    void setFullscreen(bool fullscreen) override;
    void toggleFullscreen() override;
    // One step of the particle pass; nothing before the device is made.
    void updateParticles() override;
};
