#include "platform/d3d8/headless/d3dHeadlessSystem.h"

#include <gtest/gtest.h>

#include "platform/d3d8/d3dBackend.h"
#include "platform/d3d8/headless/d3dHeadlessDevice.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"

namespace
{
class HeadlessSystem : public ::testing::Test
{
protected:
    // Restoring before the test matters as much as after it: the tests that count
    // machine().creations need the log to start empty, whatever ran earlier in the process.
    void SetUp() override { d3dHeadlessMachine::restoreStandard(); }
    void TearDown() override { d3dHeadlessMachine::restoreStandard(); }

    d3dHeadlessMachine& machine() { return d3dHeadlessMachine::current(); }
    // Refers straight into the shared machine, so writes through it change what the next system
    // sees. It needs at least one adapter in the list.
    d3dHeadlessAdapter& adapter0() { return machine().adapters[0]; }

    // The baseline request that the standard hardware device accepts. Tests change one field at a
    // time, so a refusal can be put down to that field.
    static d3dPresentParameters windowed()
    {
        d3dPresentParameters p;
        p.backBufferWidth = 400;
        p.backBufferHeight = 300;
        p.backBufferFormat = d3dFormat::X8R8G8B8; // the standard desktop
        p.backBufferCount = 1;
        p.windowed = true;
        p.swapEffect = d3dSwapEffect::Copy;
        p.enableAutoDepthStencil = true;
        p.autoDepthStencilFormat = d3dFormat::D16;
        return p;
    }

    // Keeps the count, swap effect and D16 depth of windowed(). The size and format now have to
    // name a listed display mode, which a windowed request does not need.
    static d3dPresentParameters fullscreen(std::uint32_t width, std::uint32_t height, d3dFormat format)
    {
        d3dPresentParameters p = windowed();
        p.windowed = false;
        p.backBufferWidth = width;
        p.backBufferHeight = height;
        p.backBufferFormat = format;
        return p;
    }

    // Builds a new system on each call, so edits made to the adapters since the last call take
    // effect. The device is dropped on return and only the result code is left; p is a copy, so
    // the caller's parameters stay as they were.
    d3dResult create(d3dDeviceType type, std::uint32_t flags, d3dPresentParameters p, std::uint32_t adapter = 0)
    {
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        d3dRef<d3dDevice> device;
        return system->createDevice(adapter, type, d3dWindow::None, flags, p, device);
    }
};

TEST_F(HeadlessSystem, StandardMachineListsItsAdapterAndModes)
{
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    ASSERT_TRUE(system);
    ASSERT_EQ(system->adapterCount(), 1u);

    d3dAdapterIdentifier identifier;
    ASSERT_EQ(system->adapterIdentifier(0, 0, identifier), d3dError::Ok);
    EXPECT_EQ(identifier.description, "Headless Display Adapter");

    d3dDisplayMode desktop;
    ASSERT_EQ(system->adapterDisplayMode(0, desktop), d3dError::Ok);
    EXPECT_EQ(desktop, (d3dDisplayMode{1024, 768, 60, d3dFormat::X8R8G8B8}));

    // 4 sizes x 2 formats x 2 refresh rates, duplicates by rate included.
    ASSERT_EQ(system->adapterModeCount(0), 16u);
    // Modes that differ only in refresh rate are neighbours: index 0 is 640x480 at 60 and index 1
    // the same size and format at 75. With 16 modes the last valid index is 15, so 16 is the first
    // one refused.
    d3dDisplayMode first;
    d3dDisplayMode second;
    ASSERT_EQ(system->enumAdapterModes(0, 0, first), d3dError::Ok);
    ASSERT_EQ(system->enumAdapterModes(0, 1, second), d3dError::Ok);
    EXPECT_EQ(first, (d3dDisplayMode{640, 480, 60, d3dFormat::R5G6B5}));
    EXPECT_EQ(second, (d3dDisplayMode{640, 480, 75, d3dFormat::R5G6B5}));
    EXPECT_EQ(system->enumAdapterModes(0, 16, first), d3dError::InvalidCall);
    EXPECT_EQ(system->enumAdapterModes(1, 0, first), d3dError::InvalidCall);

    d3dCaps caps;
    ASSERT_EQ(system->deviceCaps(0, d3dDeviceType::Hardware, caps), d3dError::Ok);
    EXPECT_TRUE(caps.caps2 & d3dCaps2::CanRenderWindowed);
    EXPECT_TRUE(caps.deviceCaps & d3dDevCaps::HardwareTransformAndLight);
    ASSERT_EQ(system->deviceCaps(0, d3dDeviceType::Reference, caps), d3dError::Ok);
    EXPECT_EQ(caps.deviceType, d3dDeviceType::Reference);
    EXPECT_EQ(system->deviceCaps(0, d3dDeviceType::Software, caps), d3dError::NotAvailable);
}

TEST_F(HeadlessSystem, NoSystemWithoutTheInterfaceOrForAnotherVersion)
{
    EXPECT_FALSE(d3dCreateSystem(d3dSdkVersion + 1));
    machine().systemAvailable = false;
    EXPECT_FALSE(d3dCreateSystem(d3dSdkVersion));
}

// Emptying the machine's list leaves the existing system with its one adapter, while a system
// created afterwards reports none.
TEST_F(HeadlessSystem, SystemKeepsTheAdaptersItWasMadeWith)
{
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    machine().adapters.clear();
    EXPECT_EQ(system->adapterCount(), 1u);
    EXPECT_EQ(d3dCreateSystem(d3dSdkVersion)->adapterCount(), 0u);
}

TEST_F(HeadlessSystem, FormatChecksFollowTheDeviceModel)
{
    // Has to be set before the system is created, since the system would not see a later change.
    // Only the hardware model is changed, which is what lets the reference row below accept D16
    // with a 32-bit colour format.
    adapter0().hardware.depthSizeMustMatch = true;
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    const auto hal = d3dDeviceType::Hardware;
    const auto ref = d3dDeviceType::Reference;
    // The calls run while the table is being built, so each row already holds its result and the
    // loop only compares. The name goes into the trace to tell which row failed.
    struct Case
    {
        const char* name;
        d3dResult result;
        d3dResult expected;
    };
    const Case cases[] = {
        {"16-bit full screen", system->checkDeviceType(0, hal, d3dFormat::R5G6B5, d3dFormat::R5G6B5, false),
         d3dError::Ok},
        {"alpha display format", system->checkDeviceType(0, hal, d3dFormat::A8R8G8B8, d3dFormat::A8R8G8B8, false),
         d3dError::NotAvailable},
        {"back buffer unlike display",
         system->checkDeviceType(0, hal, d3dFormat::R5G6B5, d3dFormat::X8R8G8B8, false), d3dError::NotAvailable},
        {"windowed on the desktop format",
         system->checkDeviceType(0, hal, d3dFormat::X8R8G8B8, d3dFormat::X8R8G8B8, true), d3dError::Ok},
        {"windowed off the desktop format",
         system->checkDeviceType(0, hal, d3dFormat::R5G6B5, d3dFormat::R5G6B5, true), d3dError::NotAvailable},
        {"offered depth",
         system->checkDeviceFormat(0, hal, d3dFormat::R5G6B5, d3dUsage::DepthStencil, d3dResourceType::Surface,
                                   d3dFormat::D16),
         d3dError::Ok},
        {"depth not offered",
         system->checkDeviceFormat(0, hal, d3dFormat::R5G6B5, d3dUsage::DepthStencil, d3dResourceType::Surface,
                                   d3dFormat::D32),
         d3dError::NotAvailable},
        {"sampled texture",
         system->checkDeviceFormat(0, hal, d3dFormat::R5G6B5, 0, d3dResourceType::Texture, d3dFormat::A4R4G4B4),
         d3dError::Ok},
        {"texture not sampled",
         system->checkDeviceFormat(0, hal, d3dFormat::R5G6B5, 0, d3dResourceType::Texture, d3dFormat::R8G8B8),
         d3dError::NotAvailable},
        {"depth of the colour's size",
         system->checkDepthStencilMatch(0, hal, d3dFormat::X8R8G8B8, d3dFormat::X8R8G8B8, d3dFormat::D24X8),
         d3dError::Ok},
        {"depth narrower than colour",
         system->checkDepthStencilMatch(0, hal, d3dFormat::X8R8G8B8, d3dFormat::X8R8G8B8, d3dFormat::D16),
         d3dError::NotAvailable},
        {"reference device matches any size",
         system->checkDepthStencilMatch(0, ref, d3dFormat::X8R8G8B8, d3dFormat::X8R8G8B8, d3dFormat::D16),
         d3dError::Ok},
        {"no such adapter", system->checkDeviceType(3, hal, d3dFormat::R5G6B5, d3dFormat::R5G6B5, false),
         d3dError::InvalidCall},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST_F(HeadlessSystem, DeviceCreationChecksWhatARealInterfaceChecks)
{
    // Clearing these takes hardware vertex processing and windowed rendering away from the
    // reference device alone. The row asking it for both expects InvalidCall rather than
    // NotAvailable, so the vertex processing check has to come before the windowed one.
    adapter0().reference.caps.deviceCaps = 0;
    adapter0().reference.caps.caps2 = 0;
    const std::uint32_t sw = d3dCreate::SoftwareVertexProcessing;
    const std::uint32_t hw = d3dCreate::HardwareVertexProcessing;
    const auto hal = d3dDeviceType::Hardware;
    const auto ref = d3dDeviceType::Reference;
    // D32 is not among the depth formats offered, and R5G6B5 differs from the X8R8G8B8 desktop.
    // Each variant breaks one rule and is otherwise the accepted baseline.
    d3dPresentParameters noDepth = windowed();
    noDepth.autoDepthStencilFormat = d3dFormat::D32;
    d3dPresentParameters wrongDesktop = windowed();
    wrongDesktop.backBufferFormat = d3dFormat::R5G6B5;
    // Holds the request rather than its result, because the calls are made in the loop. Their
    // order there is the order of the log, which the index checks at the end depend on.
    struct Case
    {
        const char* name;
        d3dDeviceType type;
        std::uint32_t flags;
        d3dPresentParameters parameters;
        d3dResult expected;
    };
    const Case cases[] = {
        {"windowed software processing", hal, sw, windowed(), d3dError::Ok},
        {"pure hardware device", hal, hw | d3dCreate::PureDevice | d3dCreate::Multithreaded, windowed(),
         d3dError::Ok},
        {"listed full-screen mode", hal, hw, fullscreen(800, 600, d3dFormat::R5G6B5), d3dError::Ok},
        {"unlisted full-screen mode", hal, hw, fullscreen(1600, 1200, d3dFormat::R5G6B5), d3dError::InvalidCall},
        {"no vertex processing", hal, 0, windowed(), d3dError::InvalidCall},
        {"two kinds of vertex processing", hal, sw | hw, windowed(), d3dError::InvalidCall},
        {"pure device on software processing", hal, sw | d3dCreate::PureDevice, windowed(), d3dError::InvalidCall},
        {"hardware processing without the caps", ref, hw, windowed(), d3dError::InvalidCall},
        {"windowed without windowed rendering", ref, sw, windowed(), d3dError::NotAvailable},
        {"windowed off the desktop format", hal, sw, wrongDesktop, d3dError::InvalidCall},
        {"depth format not offered", hal, sw, noDepth, d3dError::InvalidCall},
        {"software device type", d3dDeviceType::Software, sw, windowed(), d3dError::NotAvailable},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(create(c.type, c.flags, c.parameters), c.expected);
    }
    // Adapter 1 does not exist, yet the attempt is logged like the others: 12 rows plus this call
    // make 13 entries. Refused requests count as well as successful ones.
    EXPECT_EQ(create(hal, sw, windowed(), 1), d3dError::InvalidCall);
    ASSERT_EQ(machine().creations.size(), std::size(cases) + 1);
    // Log entries follow the row order from zero, so entry 2 is the 800x600 mode and entry 3 the
    // unlisted 1600x1200 one. Inserting a row above them shifts both indexes.
    EXPECT_EQ(machine().creations[2].parameters.backBufferWidth, 800u);
    EXPECT_EQ(machine().creations[3].result, d3dError::InvalidCall);
}

TEST_F(HeadlessSystem, RefusalHookRefusesChosenModesOnly)
{
    // The hook sees the whole request and its failure code becomes the result of createDevice; Ok
    // lets the creation go on. Here width 1024 is refused and 800 passes, though both are listed
    // modes.
    machine().refuseDevice = [](const d3dHeadlessCreation& c) {
        return c.parameters.backBufferWidth == 1024 ? d3dError::OutOfVideoMemory : d3dError::Ok;
    };
    const std::uint32_t sw = d3dCreate::SoftwareVertexProcessing;
    EXPECT_EQ(create(d3dDeviceType::Hardware, sw, fullscreen(1024, 768, d3dFormat::R5G6B5)),
              d3dError::OutOfVideoMemory);
    EXPECT_EQ(create(d3dDeviceType::Hardware, sw, fullscreen(800, 600, d3dFormat::R5G6B5)), d3dError::Ok);
    ASSERT_EQ(machine().creations.size(), 2u);
    EXPECT_EQ(machine().creations[0].result, d3dError::OutOfVideoMemory);
}

TEST_F(HeadlessSystem, DeviceRemembersItsCreation)
{
    d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
    d3dPresentParameters p = windowed();
    // An arbitrary handle value, used only to check that the same one comes back from
    // focusWindow().
    const auto window = static_cast<d3dWindow>(7);
    d3dRef<d3dDevice> device;
    ASSERT_EQ(system->createDevice(0, d3dDeviceType::Hardware, window, d3dCreate::SoftwareVertexProcessing, p,
                                   device),
              d3dError::Ok);
    d3dHeadlessDevice* headless = d3dHeadlessDevice::from(device.get());
    ASSERT_NE(headless, nullptr);
    EXPECT_EQ(headless->focusWindow(), window);
    EXPECT_EQ(headless->creation().behaviourFlags, d3dCreate::SoftwareVertexProcessing);
    EXPECT_TRUE(headless->presentParameters().windowed);

    d3dSurfaceDesc back;
    ASSERT_EQ(device->backBufferDesc(0, back), d3dError::Ok);
    EXPECT_EQ(back.width, 400u);
    EXPECT_EQ(back.height, 300u);
    EXPECT_EQ(back.format, d3dFormat::X8R8G8B8);
    // One back buffer was asked for, so index 0 is the only valid one.
    EXPECT_EQ(device->backBufferDesc(1, back), d3dError::InvalidCall);
}

TEST_F(HeadlessSystem, OverlayDisplayFailsOnRequest)
{
    d3dRef<d3dOverlayDisplay> display;
    ASSERT_EQ(d3dCreateOverlayDisplay(display), d3dError::Ok);
    EXPECT_EQ(display->setNormalCooperation(static_cast<d3dWindow>(3)), d3dError::Ok);
    d3dRef<d3dOverlaySurface> surface;
    EXPECT_EQ(display->createPrimarySurface(surface), d3dError::Ok);
    EXPECT_TRUE(surface);

    // The display created earlier picks up this change, unlike a system with its adapters. A
    // failed call also has to clear the reference, which still held the surface from the
    // successful call above.
    machine().overlaySurfaceResult = d3dError::Generic;
    EXPECT_EQ(display->createPrimarySurface(surface), d3dError::Generic);
    EXPECT_FALSE(surface);
    machine().overlayDisplayResult = d3dError::NotAvailable;
    EXPECT_EQ(d3dCreateOverlayDisplay(display), d3dError::NotAvailable);
    EXPECT_FALSE(display);
}

TEST_F(HeadlessSystem, InstalledBackendAnswersInsteadOfTheHeadlessOne)
{
    // Counts the calls, so the test can tell that the empty result came from this backend and not
    // from a headless refusal.
    struct NoDisplay final : d3dBackend
    {
        int asked = 0;
        d3dRef<d3dSystem> createSystem() override
        {
            ++asked;
            return nullptr;
        }
        d3dResult createOverlayDisplay(d3dRef<d3dOverlayDisplay>&) override { return d3dError::NotAvailable; }
    } backend;
    d3dSetBackend(&backend);
    EXPECT_FALSE(d3dCreateSystem(d3dSdkVersion));
    EXPECT_EQ(backend.asked, 1);
    // Null brings the headless backend back. This must run before the local backend goes out of
    // scope, and the checks above are EXPECT rather than ASSERT so that a failure cannot skip it.
    d3dSetBackend(nullptr);
    EXPECT_TRUE(d3dCreateSystem(d3dSdkVersion));
}
} // namespace
