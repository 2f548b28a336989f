/*
 * Checks the size and format that d3dxCreateTexture settles on when the device cannot give exactly
 * what was asked. Each test alters the headless device model, makes a device from it and reads
 * back the description of level 0. The model belongs to a machine shared through
 * d3dHeadlessMachine::current(), so the fixture restores it around every test.
 */
#include "platform/d3dx/d3dxCreateTexture.h"

#include <gtest/gtest.h>

#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"

namespace
{
// A windowed device on the standard machine, whose largest texture a test may lower.
class CreateTexture : public ::testing::Test
{
protected:
    void SetUp() override { d3dHeadlessMachine::restoreStandard(); }
    // Restoring afterwards as well keeps lowered limits and a shortened format list from reaching
    // tests outside this fixture.
    void TearDown() override { d3dHeadlessMachine::restoreStandard(); }

    // Adapter 0 is also the one makeDevice opens, so changes made here concern the device under
    // test.
    d3dHeadlessDeviceModel& model() { return d3dHeadlessMachine::current().adapters[0].hardware; }

    d3dRef<d3dDevice> makeDevice()
    {
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        d3dPresentParameters parameters;
        parameters.backBufferWidth = 640;
        parameters.backBufferHeight = 480;
        parameters.backBufferFormat = d3dFormat::X8R8G8B8;
        parameters.backBufferCount = 1;
        parameters.windowed = true;
        d3dRef<d3dDevice> device;
        // EXPECT rather than ASSERT, since a googletest ASSERT can only be used in a function
        // returning void.
        EXPECT_EQ(system->createDevice(0, d3dDeviceType::Hardware, d3dWindow::None,
                                       d3dCreate::HardwareVertexProcessing, parameters, device),
                  d3dError::Ok);
        return device;
    }
};

TEST_F(CreateTexture, SidesRoundUpToPowersOfTwoThenDownToTheLargest)
{
    struct Case
    {
        const char* edge;
        std::uint32_t width, height, maximum;
        std::uint32_t madeWidth, madeHeight;
    };
    // 320 x 240 rounds up to 512 x 256; with a limit of 256 the width then drops to 256. 4000 x
    // 3000 goes to 4096 x 4096 and is cut to 2048 on both sides.
    const Case cases[] = {
        {"exact powers", 256, 64, 2048, 256, 64},
        {"one past a power", 257, 65, 2048, 512, 128},
        {"video size", 320, 240, 2048, 512, 256},
        {"one pixel", 1, 1, 2048, 1, 1},
        {"limited device", 320, 240, 256, 256, 256},
        {"larger than the device", 4000, 3000, 2048, 2048, 2048},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // The limits are set before this case's device is made.
        model().caps.maxTextureWidth = c.maximum;
        model().caps.maxTextureHeight = c.maximum;
        d3dRef<d3dDevice> device = makeDevice();
        d3dRef<d3dTexture> texture;
        ASSERT_EQ(d3dxCreateTexture(*device, c.width, c.height, 1, 0, d3dFormat::A1R5G5B5, d3dPool::Managed, texture),
                  d3dError::Ok);
        d3dSurfaceDesc desc;
        ASSERT_EQ(texture->levelDesc(0, desc), d3dError::Ok);
        EXPECT_EQ(desc.width, c.madeWidth);
        EXPECT_EQ(desc.height, c.madeHeight);
        EXPECT_EQ(desc.format, d3dFormat::A1R5G5B5);
    }
}

TEST_F(CreateTexture, UnsampledFormatFallsBackAndLocksInWhatItGot)
{
    model().textureFormats = {d3dFormat::A8R8G8B8};
    d3dRef<d3dDevice> device = makeDevice();
    d3dRef<d3dTexture> texture;
    ASSERT_EQ(d3dxCreateTexture(*device, 8, 8, 1, 0, d3dFormat::A1R5G5B5, d3dPool::Managed, texture), d3dError::Ok);
    d3dSurfaceDesc desc;
    ASSERT_EQ(texture->levelDesc(0, desc), d3dError::Ok);
    EXPECT_EQ(desc.format, d3dFormat::A8R8G8B8);
    d3dLockedRect locked;
    ASSERT_EQ(texture->lockRect(0, locked, 0), d3dError::Ok);
    // Eight pixels at four bytes each: a pitch sized for the requested 16-bit format could be as
    // low as 16.
    EXPECT_GE(locked.pitch, 8 * 4);
    locked.bits[0] = 0x7F;
    EXPECT_EQ(texture->unlockRect(0), d3dError::Ok);

    // With only a depth format left there is no colour format to fall back to. texture still
    // refers to the one made above, so the check that it is empty shows that a failed call clears
    // it.
    model().textureFormats = {d3dFormat::D16};
    device = makeDevice();
    EXPECT_TRUE(d3dFailed(d3dxCreateTexture(*device, 8, 8, 1, 0, d3dFormat::A1R5G5B5, d3dPool::Managed, texture)));
    EXPECT_FALSE(texture);
    EXPECT_TRUE(d3dFailed(d3dxCreateTexture(*device, 0, 8, 1, 0, d3dFormat::A8R8G8B8, d3dPool::Managed, texture)));
}
} // namespace
