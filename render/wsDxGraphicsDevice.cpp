/*
 * Passes the device calls on to the single graphics root, which holds the settings, the framework
 * and the particle shaders; no state is kept here.
 */
#include "render/wsDxGraphicsDevice.h"

#include "render/wsDxApplication.h"
#include "render/wsDxDisplaySettings.h"
#include "render/wsDxGraphics.h"
#include "render/wsDxParticleShaders.h"

void wsDxGraphicsDevice::readDisplaySettings()
{
    wsDxGraphics::instance().displaySettings().readFromBroker();
}

bool wsDxGraphicsDevice::init(wsWindow& window)
{
    wsDxGraphics& root = wsDxGraphics::instance();
    // A framework that already exists is kept, so one made beforehand with other arguments
    // survives init.
    if (!root.framework())
        root.makeFramework(false);
    return root.init(&window);
}

void wsDxGraphicsDevice::shutdown()
{
    wsDxGraphics::instance().shutdown();
}

bool wsDxGraphicsDevice::isWindowed()
{
    const wsDxApplication* framework = wsDxGraphics::instance().framework();
    // Without a framework the answer is windowed.
    return !framework || framework->windowed();
}

void wsDxGraphicsDevice::setFullscreen(bool fullscreen)
{
    wsDxGraphics::instance().displaySettings().setFullscreen(fullscreen);
}

void wsDxGraphicsDevice::toggleFullscreen()
{
    wsDxGraphics::instance().toggleFullscreen();
}

void wsDxGraphicsDevice::updateParticles()
{
    // The root may have no particle shaders, and then there is nothing to update.
    if (wsDxParticleShaders* particles = wsDxGraphics::instance().particleShaders())
        particles->update();
}
