/*
 * Checks how a device list turns the adapters of the simulated headless machine into adapters,
 * devices and sorted modes, and which device and mode it starts with. A test built on the fixture
 * first shapes the machine, then enumerates, then reads the list, so a change to the machine has
 * to come before enumerate. The machine is one object shared by the whole process, and for that
 * reason it is put back to its standard form around each test and between cases in a loop. The
 * last test needs no machine: it checks the mode comparison on its own.
 */
#include "render/device/wsDxDeviceList.h"

#include <gtest/gtest.h>

#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "render/device/wsDxAppError.h"

namespace
{
using Size = std::pair<std::uint32_t, std::uint32_t>;

// Fixture with a fresh list per test. The machine behind it is shared, so tests must not rely on
// what an earlier one left there.
class DeviceList : public ::testing::Test
{
protected:
    // Restoring before as well as after protects these tests from other suites that changed the
    // machine.
    void SetUp() override { d3dHeadlessMachine::restoreStandard(); }
    void TearDown() override { d3dHeadlessMachine::restoreStandard(); }

    d3dHeadlessMachine& machine() { return d3dHeadlessMachine::current(); }
    // A wrong index throws here and fails the test, instead of reading past the end.
    d3dHeadlessAdapter& adapter(std::size_t i) { return machine().adapters.at(i); }

    // The system reference ends with this call, while the tests read the list afterwards.
    d3dResult enumerate()
    {
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        return list.enumerate(*system);
    }

    // The reference points into the list itself, so it must not be used after another enumerate
    // has rebuilt the list.
    const wsDxDeviceInfo& device(std::size_t a, std::size_t d) { return list.adapters().at(a).devices.at(d); }

    wsDxDeviceList list;
};

TEST_F(DeviceList, StandardAdapterGivesBothDevicesWithSortedModesOnce)
{
    // ASSERT rather than EXPECT: the lines below index into the list and make no sense without a
    // result.
    ASSERT_EQ(enumerate(), d3dError::Ok);
    ASSERT_EQ(list.adapters().size(), 1u);
    EXPECT_EQ(list.adapters()[0].identifier.description, "Headless Display Adapter");
    ASSERT_EQ(list.adapters()[0].devices.size(), 2u);
    const wsDxDeviceInfo& hal = device(0, 0);
    EXPECT_STREQ(hal.name(), "HAL");
    EXPECT_STREQ(device(0, 1).name(), "REF");

    // 16 listed modes, each size and format twice (60 and 75 Hz): 8 kept,
    // format descending (R5G6B5 before X8R8G8B8), then width and height.
    ASSERT_EQ(hal.modes.size(), 8u);
    const std::pair<Size, d3dFormat> expected[] = {
        {{640, 480}, d3dFormat::R5G6B5},    {{800, 600}, d3dFormat::R5G6B5},
        {{1024, 768}, d3dFormat::R5G6B5},   {{1280, 1024}, d3dFormat::R5G6B5},
        {{640, 480}, d3dFormat::X8R8G8B8},  {{800, 600}, d3dFormat::X8R8G8B8},
        {{1024, 768}, d3dFormat::X8R8G8B8}, {{1280, 1024}, d3dFormat::X8R8G8B8},
    };
    for (std::size_t i = 0; i < hal.modes.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Size(hal.modes[i].width, hal.modes[i].height), expected[i].first);
        EXPECT_EQ(hal.modes[i].format, expected[i].second);
    }
    // Mode 0 has 16-bit colour and is still offered the 32-bit depth formats, because the standard
    // hardware does not ask for equal sizes. The next test switches that demand on.
    EXPECT_EQ(hal.modes[0].depthFormats, (std::vector<d3dFormat>{d3dFormat::D16, d3dFormat::D24X8, d3dFormat::D24S8}));
    EXPECT_EQ(hal.modes[0].textureFormats,
              (std::vector<d3dFormat>{d3dFormat::A8R8G8B8, d3dFormat::X8R8G8B8, d3dFormat::R5G6B5,
                                      d3dFormat::A1R5G5B5, d3dFormat::X1R5G5B5, d3dFormat::A4R4G4B4,
                                      d3dFormat::X4R4G4B4}));
    // Index 0 is D16 in the list checked above.
    EXPECT_EQ(hal.modes[0].depthIndex, 0u);

    // The hardware device starts, in a window, without a warning.
    EXPECT_EQ(list.currentAdapterIndex(), 0u);
    // Compares addresses: the current device is the element in the list, not a copy of it.
    EXPECT_EQ(list.currentDevice(), &hal);
    EXPECT_TRUE(hal.windowed);
    EXPECT_TRUE(hal.canRenderWindowed);
    EXPECT_TRUE(hal.hardwareVertexProcessing);
    EXPECT_TRUE(list.windowed());
    EXPECT_EQ(list.referenceWarning(), d3dError::Ok);
}

// With equal sizes demanded, a colour mode keeps the depth formats of its own total size. The
// front mode is R5G6B5 and gets D16 alone; the back mode is X8R8G8B8 and gets the two 32-bit
// formats.
TEST_F(DeviceList, DepthFormatsFollowTheColourFormat)
{
    adapter(0).hardware.depthSizeMustMatch = true;
    // Listed with D32 before D24S8, yet expected the other way round below, so the result does not
    // follow the hardware's order.
    adapter(0).hardware.depthFormats = {d3dFormat::D32, d3dFormat::D24S8, d3dFormat::D16};
    ASSERT_EQ(enumerate(), d3dError::Ok);
    const wsDxDeviceInfo& hal = device(0, 0);
    EXPECT_EQ(hal.modes.front().depthFormats, std::vector<d3dFormat>{d3dFormat::D16});
    EXPECT_EQ(hal.modes.back().depthFormats, (std::vector<d3dFormat>{d3dFormat::D24S8, d3dFormat::D32}));
}

// An adapter left without modes is dropped. Here 640 by 399 is wide enough but too low, and 639 by
// 480 is one pixel too narrow.
TEST_F(DeviceList, AdapterWithOnlyTinyModesIsRemoved)
{
    adapter(0).setModes({{320, 240}, {640, 399}, {639, 480}}, {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8}, {60});
    EXPECT_EQ(enumerate(), wsDxAppError::NoCompatibleDevices);
    EXPECT_TRUE(list.adapters().empty());
    EXPECT_EQ(list.currentDevice(), nullptr);

    // The second adapter of the machine becomes entry 0 of the list, as the first is dropped
    // again. An index into the list is therefore not the machine's number of the adapter.
    machine().adapters.push_back(d3dHeadlessAdapter::standard());
    machine().adapters[1].identifier.description = "Second";
    ASSERT_EQ(enumerate(), d3dError::Ok);
    ASSERT_EQ(list.adapters().size(), 1u);
    EXPECT_EQ(list.adapters()[0].identifier.description, "Second");
}

// The starting mode is an index into the sorted modes, so the cases depend on the sort order as
// well as on the preference.
TEST_F(DeviceList, StartingModePrefersSixteenBitsAtEightHundredBySixHundred)
{
    struct Case
    {
        const char* name;
        std::vector<Size> sizes;
        std::vector<d3dFormat> formats;
        Size size;
        d3dFormat format;
    };
    // Case one sorts to 640 and 800 wide in 16 bits, then both in 32, and starts at index 1. In
    // case two X8R8G8B8 sorts before R8G8B8, so the last match is R8G8B8. In case three 640 by 480
    // sorts to index 0.
    const Case cases[] = {
        {"16 and 32 bits", {{640, 480}, {800, 600}}, {d3dFormat::X8R8G8B8, d3dFormat::R5G6B5}, {800, 600},
         d3dFormat::R5G6B5},
        {"only 32 bits: the last in mode order", {{800, 600}}, {d3dFormat::X8R8G8B8, d3dFormat::R8G8B8}, {800, 600},
         d3dFormat::R8G8B8},
        {"no 800 by 600: mode 0", {{1024, 768}, {640, 480}}, {d3dFormat::X8R8G8B8}, {640, 480}, d3dFormat::X8R8G8B8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        d3dHeadlessMachine::restoreStandard();
        adapter(0).setModes(c.sizes, c.formats, {60, 85});
        // Mode list and device formats are set alike, so that no format drops out for want of
        // device support.
        adapter(0).hardware.displayFormats = c.formats;
        ASSERT_EQ(enumerate(), d3dError::Ok);
        const wsDxModeInfo& mode = device(0, 0).modes.at(device(0, 0).currentMode);
        EXPECT_EQ(Size(mode.width, mode.height), c.size);
        EXPECT_EQ(mode.format, c.format);
    }
}

// Falling back to the reference device is still a successful enumeration; the reason is kept apart
// in referenceWarning.
TEST_F(DeviceList, ReferenceDeviceStartsWithTheReasonTheHardwareFailed)
{
    struct Case
    {
        const char* name;
        std::function<void(d3dHeadlessMachine&)> setUp;
        d3dResult warning;
    };
    // Each case spoils one thing about the first adapter's hardware and leaves its reference
    // device alone.
    const Case cases[] = {
        {"no hardware device", [](d3dHeadlessMachine& m) { m.adapters[0].hardware.present = false; },
         wsDxAppError::NoHardwareDevice},
        {"hardware cannot render windowed",
         [](d3dHeadlessMachine& m) { m.adapters[0].hardware.caps.caps2 = 0; },
         wsDxAppError::HardwareNotWindowable},
        {"hardware cannot render the desktop format",
         [](d3dHeadlessMachine& m) { m.adapters[0].hardware.displayFormats = {d3dFormat::R5G6B5}; },
         wsDxAppError::HardwareNotOnDesktop},
        {"a later adapter's hardware would do",
         [](d3dHeadlessMachine& m) {
             m.adapters[0].hardware.present = false;
             m.adapters.push_back(d3dHeadlessAdapter::standard());
         },
         wsDxAppError::HardwareLacksDesktopFunctionality},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        d3dHeadlessMachine::restoreStandard();
        c.setUp(machine());
        ASSERT_EQ(enumerate(), d3dError::Ok);
        ASSERT_NE(list.currentDevice(), nullptr);
        EXPECT_EQ(list.currentDevice()->type, d3dDeviceType::Reference);
        // Holds in the last case too: working hardware on adapter 1 changes the warning, not the
        // adapter that starts.
        EXPECT_EQ(list.currentAdapterIndex(), 0u);
        EXPECT_TRUE(list.windowed());
        EXPECT_EQ(list.referenceWarning(), c.warning);
    }
}

// Without the windowed capability the hardware keeps its place and its modes, but the start moves
// to device 1, the reference device.
TEST_F(DeviceList, HardwareThatCannotRenderWindowedIsKeptButNeverStarts)
{
    adapter(0).hardware.caps.caps2 = 0;
    ASSERT_EQ(enumerate(), d3dError::Ok);
    const wsDxDeviceInfo& hal = device(0, 0);
    EXPECT_EQ(hal.type, d3dDeviceType::Hardware);
    EXPECT_FALSE(hal.windowed);
    EXPECT_FALSE(hal.canRenderWindowed);
    EXPECT_EQ(hal.modes.size(), 8u); // full screen still serves
    EXPECT_EQ(list.adapters()[0].currentDevice, 1u);

    // Now neither device can run in a window. The devices still exist, hence a different code from
    // NoCompatibleDevices.
    adapter(0).reference.caps.caps2 = 0;
    EXPECT_EQ(enumerate(), wsDxAppError::NoWindowableDevices);
}

TEST_F(DeviceList, FormatWithoutTexturesOrDepthIsUnusable)
{
    // Without the reference device the outcome rests on the hardware alone.
    adapter(0).reference.present = false;
    adapter(0).hardware.textureFormats = {};
    EXPECT_EQ(enumerate(), wsDxAppError::NoCompatibleDevices);

    d3dHeadlessMachine::restoreStandard();
    // The restore above brought the reference device back, so it is removed again.
    adapter(0).reference.present = false;
    adapter(0).hardware.depthFormats = {d3dFormat::D24X8};
    adapter(0).hardware.depthSizeMustMatch = true; // no depth for 16-bit colour
    ASSERT_EQ(enumerate(), d3dError::Ok);
    // Of the eight standard modes the four 16-bit ones go, which leaves four sizes in X8R8G8B8.
    ASSERT_EQ(device(0, 0).modes.size(), 4u);
    EXPECT_EQ(device(0, 0).modes[0].format, d3dFormat::X8R8G8B8);
}

// The format decides before the size: a comes before b although it is larger. With equal format
// and width the height decides, so c comes before a. Modes that differ in refresh rate alone, as a
// and d do, rank equal in both directions.
TEST(DeviceListOrder, ModesCompareByFormatDescendingThenSize)
{
    const d3dDisplayMode a{800, 600, 60, d3dFormat::R5G6B5};
    const d3dDisplayMode b{640, 480, 60, d3dFormat::X8R8G8B8};
    const d3dDisplayMode c{800, 480, 60, d3dFormat::R5G6B5};
    const d3dDisplayMode d{800, 600, 85, d3dFormat::R5G6B5};
    EXPECT_TRUE(wsDxDeviceList::compareModes(a, b));
    EXPECT_FALSE(wsDxDeviceList::compareModes(b, a));
    EXPECT_TRUE(wsDxDeviceList::compareModes(c, a));
    EXPECT_FALSE(wsDxDeviceList::compareModes(a, d));
    EXPECT_FALSE(wsDxDeviceList::compareModes(d, a));
}
} // namespace
