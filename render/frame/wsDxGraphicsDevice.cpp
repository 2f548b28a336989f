/*
 * Forwards the host's graphics calls to the one wsDxGraphics root, which the first call makes if
 * it does not exist yet.
 */
#include "render/frame/wsDxGraphicsDevice.h"

#include "render/device/wsDxApplication.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/frame/wsDxGraphics.h"
#include "render/effects/wsDxParticleShaders.h"

void wsDxGraphicsDevice::readDisplaySettings()
{
    wsDxGraphics::instance().displaySettings().readFromBroker();
}

bool wsDxGraphicsDevice::init(wsWindow& window)
{
    wsDxGraphics& root = wsDxGraphics::instance();
    // The root's shutdown deletes its framework, and its init fails without one. Passing false
    // binds the display settings without applying their defaults.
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
    if (wsDxParticleShaders* particles = wsDxGraphics::instance().particleShaders())
        particles->update();
}
