/*
 * Drives the shared root through wsDxGraphicsDevice: starting, stopping and changing the display
 * mode. The mode is first recorded in the root's display settings and takes effect with
 * toggleFullscreen, which also leaves it in the broker.
 */
#include "render/frame/wsDxGraphicsDevice.h"

#include <gtest/gtest.h>

#include "core/graphics/enHardwareServices.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/frame/wsDxHardware.h"

namespace
{
using GraphicsDevice = wsDxGraphicsFixture;

TEST_F(GraphicsDevice, StartsStopsAndSwitchesTheRoot)
{
    wsDxGraphicsDevice graphics;
    // The fixture has already started the root, so this object stops one it did not start.
    graphics.shutdown();
    EXPECT_FALSE(root().isInitialised());
    EXPECT_EQ(dynamic_cast<wsDxHardware*>(&enHardwareServices::instance().getRenderer()), nullptr);

    // Started again after a shut-down: a new framework is made for it.
    ASSERT_TRUE(graphics.init(window));
    EXPECT_TRUE(root().isInitialised());
    EXPECT_TRUE(graphics.isWindowed());

    graphics.setFullscreen(true);
    graphics.toggleFullscreen();
    EXPECT_FALSE(graphics.isWindowed());
    EXPECT_TRUE(enBroker::instance().getBool(enName("DirectX/Mode/Fullscreen")));
    graphics.setFullscreen(false);
    graphics.toggleFullscreen();
    EXPECT_TRUE(graphics.isWindowed());
}

TEST_F(GraphicsDevice, DisplaySettingsComeFromTheBroker)
{
    enBroker::instance().setBool(enName("DirectX/Mode/Fullscreen"), true);
    wsDxGraphicsDevice graphics;
    // The broker entry has to be set before this call, which copies it into the root's settings.
    graphics.readDisplaySettings();
    EXPECT_TRUE(root().displaySettings().isFullscreen());
    graphics.setFullscreen(false);
    EXPECT_FALSE(root().displaySettings().isFullscreen());
}
} // namespace
