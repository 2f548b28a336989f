/*
 * Checks how the display settings build configurations from an enumerated device list, choose
 * among them, and carry the choice back to the list or to the broker. The usual path is enumerate,
 * bind, one or more setters, then apply, which marks adapter, device, mode and depth format in the
 * device list. A setter moves to the nearest configuration that has the wanted value, or returns
 * false and leaves the choice alone. Commit, revert and writeToBroker work on the last choice
 * known to run. The headless machine and the broker are shared by the process, so the fixtures
 * reset them around each test.
 */
#include "render/device/wsDxDisplaySettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "core/broker/enBroker.h"
#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "render/device/wsDxDeviceList.h"

namespace
{
wsDxModeFilter colourOf(d3dFormat format)
{
    return wsDxModeFilter::fromFormat(format);
}

wsDxDepthFilter depthOf(d3dFormat format)
{
    return wsDxDepthFilter::fromFormat(format);
}

// Sets the total and leaves the other fields at their defaults, which match anything. A total of
// 32 thus matches A8R8G8B8 but not R5G6B5, as the last test shows.
wsDxModeFilter anyColourOf(std::int32_t total)
{
    wsDxModeFilter f;
    f.total = total;
    return f;
}

// Settings bound with defaults to the device list of the headless machine.
class DisplaySettings : public ::testing::Test
{
protected:
    void SetUp() override { d3dHeadlessMachine::restoreStandard(); }
    void TearDown() override { d3dHeadlessMachine::restoreStandard(); }

    d3dHeadlessAdapter& adapter(std::size_t i) { return d3dHeadlessMachine::current().adapters.at(i); }

    // Enumerates the machine as it stands now and binds the result, so changes to the machine
    // belong before this call. With defaults false the current choice survives, which the
    // rebinding test relies on.
    void bind(bool defaults = true)
    {
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        devices.enumerate(*system);
        settings.bind(devices, defaults);
    }

    wsDxDeviceList devices;
    wsDxDisplaySettings settings;
    // The name of the standard adapter, built from the same text as the adapter's description.
    const enName headless{"Headless Display Adapter"};
};

// Three colour and four depth formats go in. A1R5G5B5 falls out for its alpha bit and D24S8 for
// its stencil, and the rest pair up by equal total size.
TEST_F(DisplaySettings, KeepsHardwareConfigurationsWithoutAlphaOrStencilAndWithMatchingDepth)
{
    const std::vector<d3dFormat> formats = {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8, d3dFormat::A1R5G5B5};
    // Sizes are given in descending order on purpose: resolutions() has to return them ascending.
    adapter(0).setModes({{800, 600}, {640, 480}}, formats, {60});
    adapter(0).hardware.displayFormats = formats;
    adapter(0).hardware.depthFormats = {d3dFormat::D16, d3dFormat::D24S8, d3dFormat::D24X8, d3dFormat::D32};
    bind();

    // Two window modes by two sizes by the two alpha-free formats; depth 16
    // with 16-bit colour, and both 32-bit formats without stencil with 32-bit.
    ASSERT_EQ(settings.configs().size(), 2u * 2u * (1u + 2u));
    for (const wsDxDisplayConfig& c : settings.configs())
    {
        EXPECT_EQ(c.adapter, headless);
        EXPECT_EQ(c.deviceType, wsDxDisplayConfig::kHardwareDevice);
        EXPECT_EQ(c.colour.alpha, 0);
        EXPECT_EQ(c.depth.stencil, 0);
        // This keeps a 16-bit colour format from being paired with a 32-bit depth format, and the
        // reverse.
        EXPECT_EQ(c.depth.total, c.colour.total);
    }
    // Full-screen configurations come first and windowed ones last; the default choice depends on
    // that order.
    EXPECT_EQ(settings.configs().front().fullscreen, 1);
    EXPECT_EQ(settings.configs().back().fullscreen, 0);
    EXPECT_EQ(settings.adapterNames(), std::vector<enName>{headless});
    // The value 2 is kHardwareDevice, the type each configuration was checked for above.
    EXPECT_EQ(settings.deviceTypes(), std::vector<std::int32_t>{2});
    // The list of values is ascending, although the configurations themselves begin with full
    // screen.
    EXPECT_EQ(settings.fullscreenValues(), (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(settings.resolutions(), (std::vector<wsDxResolution>{{640, 480, 0}, {800, 600, 0}}));
    EXPECT_EQ(settings.colourFormats(),
              (std::vector<wsDxModeFilter>{colourOf(d3dFormat::R5G6B5), colourOf(d3dFormat::X8R8G8B8)}));
}

// The machine also offers larger sizes and 32-bit modes; the defaults settle on the smallest size
// in 16 bits all the same.
TEST_F(DisplaySettings, DefaultsAreSixteenBitsAtSixForty)
{
    bind();
    EXPECT_EQ(settings.adapter(), headless);
    EXPECT_EQ(settings.deviceType(), wsDxDisplayConfig::kHardwareDevice);
    EXPECT_FALSE(settings.isFullscreen()); // the windowed configurations come last
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_EQ(settings.format(), colourOf(d3dFormat::R5G6B5));
    EXPECT_EQ(settings.depthFormat(), depthOf(d3dFormat::D16));
    EXPECT_TRUE(settings.preferHardware());
    // A default is not yet known to run. It counts as working after commit.
    EXPECT_FALSE(settings.hasLastWorking());
}

// Only the reference device is left, and it yields no configurations. The settings then hold fixed
// values that belong to no device.
TEST_F(DisplaySettings, WithoutHardwareEverythingIsRefusedAndTheFixedDefaultsStay)
{
    adapter(0).hardware.present = false;
    bind();
    EXPECT_TRUE(settings.configs().empty());
    EXPECT_EQ(settings.deviceType(), wsDxDisplayConfig::kOtherDevice);
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    // Default filters, which match any format, stand in for a colour and depth that cannot be
    // chosen.
    EXPECT_EQ(settings.format(), wsDxModeFilter());
    EXPECT_EQ(settings.depthFormat(), wsDxDepthFilter());
    EXPECT_FALSE(settings.isFullscreen());

    // With no configurations there is nothing to move to, so even plain changes are refused.
    EXPECT_FALSE(settings.setResolution({800, 600, 0}));
    EXPECT_FALSE(settings.setFullscreen(true));
    EXPECT_FALSE(settings.setDeviceType(wsDxDisplayConfig::kReferenceDevice));
    EXPECT_FALSE(settings.apply(devices));
    EXPECT_EQ(devices.currentDevice()->type, d3dDeviceType::Reference); // the enumeration's own start
}

// A refusal must not alter even part of the choice, so the fields are compared after four refused
// setters in a row.
TEST_F(DisplaySettings, RefusedChangeLeavesTheWholeChoice)
{
    adapter(0).setModes({{640, 480}, {800, 600}}, {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8}, {60});
    bind();
    // Moves away from the windowed default first, so that a fall back to the defaults would show
    // up below.
    ASSERT_TRUE(settings.setFullscreen(true));
    // A copy, not a reference, so the comparison below is against the earlier state.
    const wsDxDisplaySettings::Choice before = settings.choice();

    EXPECT_FALSE(settings.setResolution({1024, 768, 0}));
    EXPECT_FALSE(settings.setAdapter(enName("Another Adapter")));
    // The adapter has 16 and 32-bit colour but no format with a total of 24.
    EXPECT_FALSE(settings.setFormat(anyColourOf(24)));
    // The hardware has D24S8, but formats with stencil were left out when the configurations were
    // built.
    EXPECT_FALSE(settings.setDepthFormat(depthOf(d3dFormat::D24S8)));
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_EQ(settings.adapter(), before.config.adapter);
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_EQ(settings.format(), before.config.colour);
    EXPECT_EQ(settings.depthFormat(), before.config.depth);
}

// Asking for a total size is enough. The depth moves from D16 to D24X8 without being asked for,
// since no configuration pairs 32-bit colour with 16-bit depth.
TEST_F(DisplaySettings, ThirtyTwoBitsAskedForGiveTheAlphaFreeFormatAndItsDepth)
{
    bind();
    ASSERT_TRUE(settings.setFormat(anyColourOf(32)));
    EXPECT_EQ(settings.format(), colourOf(d3dFormat::X8R8G8B8));
    EXPECT_EQ(settings.depthFormat(), depthOf(d3dFormat::D24X8));
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_FALSE(settings.isFullscreen());
}

// A change of one field that can be met exactly must not disturb the others.
TEST_F(DisplaySettings, ChangingTheResolutionKeepsTheOtherFields)
{
    bind();
    ASSERT_TRUE(settings.setResolution({1024, 768, 0}));
    EXPECT_EQ(settings.resolution(), (wsDxResolution{1024, 768, 0}));
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_EQ(settings.format(), colourOf(d3dFormat::R5G6B5));
    EXPECT_EQ(settings.deviceType(), wsDxDisplayConfig::kHardwareDevice);
}

// A hand-made list: one device that only runs full screen, one that runs
// windowed but offers 1024 by 768 only in 32 bits.
TEST_F(DisplaySettings, OneDifferingFieldBeatsTwoCheaperOnes)
{
    // Builds a mode with a single depth format at index 0, so each mode yields one colour and
    // depth pair.
    auto mode = [](std::uint32_t w, std::uint32_t h, d3dFormat format, d3dFormat depth) {
        return wsDxModeInfo{w, h, format, {depth}, 0, {d3dFormat::A8R8G8B8}};
    };
    wsDxAdapterInfo card;
    card.identifier.description = "Hand Made";
    // Left without the windowed capability, so it takes part in full-screen configurations alone.
    wsDxDeviceInfo fullOnly;
    fullOnly.modes = {mode(640, 480, d3dFormat::R5G6B5, d3dFormat::D16),
                      mode(1024, 768, d3dFormat::R5G6B5, d3dFormat::D16)};
    wsDxDeviceInfo windowed;
    windowed.canRenderWindowed = true;
    windowed.windowed = true;
    windowed.modes = {mode(640, 480, d3dFormat::R5G6B5, d3dFormat::D16),
                      mode(1024, 768, d3dFormat::X8R8G8B8, d3dFormat::D24X8)};
    // The order matters below: index 0 is the full-screen device, index 1 the one that runs in a
    // window.
    card.devices = {fullOnly, windowed};
    // Fills the list by hand in place of an enumeration.
    devices.adapters().push_back(card);
    settings.bind(devices, true);
    ASSERT_FALSE(settings.isFullscreen());

    // Windowed 32-bit differs in colour and depth (58, + 1000); full screen
    // 16-bit only in the window mode (80).
    ASSERT_TRUE(settings.setResolution({1024, 768, 0}));
    // The 58 is 30 for the colour plus 28 for the depth, so 1058 stands against 80 and full screen
    // wins.
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_EQ(settings.format(), colourOf(d3dFormat::R5G6B5));

    ASSERT_TRUE(settings.apply(devices));
    // Both devices sit on the same adapter; it is the window mode that makes apply pick between
    // them.
    EXPECT_EQ(devices.adapters()[0].currentDevice, 0u);
    EXPECT_EQ(devices.currentMode()->width, 1024u);
    EXPECT_FALSE(devices.currentDevice()->windowed);

    // Back to a window: the full-screen-only device cannot serve it.
    ASSERT_TRUE(settings.setFullscreen(false));
    ASSERT_TRUE(settings.apply(devices));
    EXPECT_EQ(devices.adapters()[0].currentDevice, 1u);
    EXPECT_TRUE(devices.currentDevice()->windowed);
}

// Follows a full choice into the device list: each setter narrows it, and apply then has to find
// the matching adapter, device, mode and depth format.
TEST_F(DisplaySettings, ApplyMarksTheChosenAdapterDeviceModeAndDepth)
{
    d3dHeadlessMachine::current().adapters.push_back(d3dHeadlessAdapter::standard());
    adapter(1).identifier.description = "Second Adapter";
    // One format with stencil and one without, both 32 bits, so that the depth index cannot be
    // right by chance at 0.
    adapter(1).hardware.depthFormats = {d3dFormat::D24S8, d3dFormat::D32};
    bind();
    ASSERT_TRUE(settings.setAdapter(enName("Second Adapter")));
    ASSERT_TRUE(settings.setResolution({800, 600, 0}));
    ASSERT_TRUE(settings.setFormat(anyColourOf(32)));
    ASSERT_TRUE(settings.setFullscreen(true));
    // This is no part of the configuration search. It shows later as hardwareVertexProcessing
    // being off on the chosen device.
    settings.setPreferHardware(false);

    ASSERT_TRUE(settings.apply(devices));
    EXPECT_EQ(devices.currentAdapterIndex(), 1u);
    const wsDxDeviceInfo* device = devices.currentDevice();
    EXPECT_EQ(device->type, d3dDeviceType::Hardware);
    EXPECT_FALSE(device->windowed);
    EXPECT_FALSE(device->hardwareVertexProcessing);
    const wsDxModeInfo* mode = devices.currentMode();
    EXPECT_EQ(mode->width, 800u);
    EXPECT_EQ(mode->format, d3dFormat::X8R8G8B8);
    EXPECT_EQ(mode->depthFormat(), d3dFormat::D32); // the stencil format is passed over
    // D24S8 keeps index 0 in the mode's own list; it was left out of the configurations, not out
    // of the device list.
    EXPECT_EQ(mode->depthIndex, 1u);

    // A list without that adapter: nothing found, nothing changed.
    wsDxDeviceList other;
    // Back to the one standard adapter, so the second adapter that the settings still name is
    // absent from the other list.
    d3dHeadlessMachine::restoreStandard();
    other.enumerate(*d3dCreateSystem(d3dSdkVersion));
    EXPECT_FALSE(settings.apply(other));
    // Compares addresses to show that the mode is still the one the enumeration chose.
    EXPECT_EQ(other.currentMode(), &other.adapters()[0].devices[0].modes[other.adapters()[0].devices[0].currentMode]);
    EXPECT_TRUE(other.currentDevice()->windowed);
}

// Commit stores the current choice, and revert brings it back after later changes. Before the
// first commit revert has nothing to return to and says so with false.
TEST_F(DisplaySettings, CommitAndRevertKeepTheLastWorkingChoice)
{
    bind();
    EXPECT_FALSE(settings.revert());
    settings.commit();
    ASSERT_TRUE(settings.hasLastWorking());
    ASSERT_TRUE(settings.setResolution({800, 600, 0}));
    // Changed so that the check below proves the stored choice includes this flag as well as the
    // configuration.
    settings.setPreferHardware(false);
    ASSERT_TRUE(settings.revert());
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_TRUE(settings.preferHardware());

    // Going back to the defaults also forgets the working choice, so a later revert cannot bring
    // it back.
    settings.selectDefaults();
    EXPECT_FALSE(settings.hasLastWorking());
}

// Binding again merges: known configurations are not doubled, new ones are added, and the choice
// stays when defaults are not asked for.
TEST_F(DisplaySettings, RebindingAddsOnlyNewConfigurations)
{
    bind();
    ASSERT_TRUE(settings.setResolution({1024, 768, 0}));
    const std::size_t count = settings.configs().size();
    bind(false);
    EXPECT_EQ(settings.configs().size(), count);
    EXPECT_EQ(settings.resolution(), (wsDxResolution{1024, 768, 0}));

    d3dHeadlessMachine::current().adapters.push_back(d3dHeadlessAdapter::standard());
    adapter(1).identifier.description = "A Second Card";
    bind(false);
    // The added adapter is a standard one too, so it brings exactly as many configurations as the
    // first.
    EXPECT_EQ(settings.configs().size(), 2 * count);
    // Sorting by text would put "A Second Card" in front.
    const std::vector<enName> expected = {headless, enName("A Second Card")}; // by id: first interned first
    EXPECT_EQ(settings.adapterNames(), expected);
}

// A display of one mode, as a virtual X server offers, and a game window
// smaller than it: the window's size is offered beside the display's mode
// and chosen while windowed (the default 640 by 480 it was refused); full
// screen keeps to the display's modes.
TEST_F(DisplaySettings, TheWindowsSizeIsOfferedBesideTheDisplaysModesAndChosenWhileWindowed)
{
    // With one size on offer, the usual 640 by 480 default cannot be met from the display's modes.
    adapter(0).setModes({{1280, 1024}}, {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8}, {60});
    adapter(0).desktop = {1280, 1024, 60, d3dFormat::X8R8G8B8};
    bind();
    ASSERT_EQ(settings.resolutions(), (std::vector<wsDxResolution>{{1280, 1024, 0}}));

    ASSERT_TRUE(settings.takeWindowSize(640, 480));
    EXPECT_EQ(settings.resolutions(), (std::vector<wsDxResolution>{{640, 480, 0}, {1280, 1024, 0}}));
    // The choice had settled on 1280 by 1024; taking the window's size moves it.
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_FALSE(settings.isFullscreen());
    ASSERT_TRUE(settings.apply(devices)) << "the device list runs the window at any size";

    // A windowed choice of the display's mode, the player's, stays when the
    // graphics start again in the same window.
    ASSERT_TRUE(settings.setResolution({1280, 1024, 0}));
    // The size is known by now, so the call succeeds without touching the choice.
    EXPECT_TRUE(settings.takeWindowSize(640, 480));
    EXPECT_EQ(settings.resolution(), (wsDxResolution{1280, 1024, 0}));
    EXPECT_FALSE(settings.isFullscreen());

    ASSERT_TRUE(settings.setFullscreen(true));
    EXPECT_EQ(settings.resolution(), (wsDxResolution{1280, 1024, 0})) << "no full-screen mode of the window's size";
    const std::size_t count = settings.configs().size();
    EXPECT_TRUE(settings.takeWindowSize(640, 480));
    EXPECT_EQ(settings.configs().size(), count) << "a size offered once is offered once";
    EXPECT_EQ(settings.resolution(), (wsDxResolution{1280, 1024, 0})) << "full screen keeps its mode";
    EXPECT_TRUE(settings.isFullscreen());
    // The size exists in windowed configurations alone, so meeting it costs the change of window
    // mode.
    ASSERT_TRUE(settings.setResolution({640, 480, 0}));
    EXPECT_FALSE(settings.isFullscreen()) << "only a window has the window's size";
    // A window without an area gives no usable size and is refused.
    EXPECT_FALSE(settings.takeWindowSize(0, 0));
}

// The "DirectX/Mode" branch of the broker, read over the bound settings.
class DisplaySettingsInBroker : public DisplaySettings
{
protected:
    // The base fixture is set up first and torn down last; the broker is emptied in between, as
    // values stored by another test would steer the choice.
    void SetUp() override
    {
        DisplaySettings::SetUp();
        enBroker::instance().clear();
    }
    void TearDown() override
    {
        enBroker::instance().clear();
        DisplaySettings::TearDown();
    }

    enBroker& broker() { return enBroker::instance(); }
    // Builds the full broker path from its last part, for example "Width" to "DirectX/Mode/Width".
    static enName key(const char* leaf) { return enName((std::string("DirectX/Mode/") + leaf).c_str()); }
};

// Reading an empty branch keeps the bound choice, with one exception: preferHardware was true
// after bind and is false after the read.
TEST_F(DisplaySettingsInBroker, NothingStoredGivesTheDefaults)
{
    bind();
    settings.readFromBroker();
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_EQ(settings.format(), colourOf(d3dFormat::R5G6B5));
    EXPECT_FALSE(settings.isFullscreen());
    EXPECT_FALSE(settings.preferHardware()); // undefined reads as false
}

// A stored size is a wish. If the adapter does not have it, the choice stays at 640 by 480 and the
// other stored values are still taken over.
TEST_F(DisplaySettingsInBroker, SizeTheAdapterLacksKeepsSixForty)
{
    adapter(0).setModes({{640, 480}, {800, 600}}, {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8}, {60});
    bind();
    broker().setInt(key("Width"), 1024);
    broker().setInt(key("Height"), 768);
    broker().setBool(key("PreferHardware"), true);
    settings.readFromBroker();
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
    EXPECT_TRUE(settings.preferHardware());

    // Reading again over the same binding is allowed, and now the size can be met.
    broker().setInt(key("Width"), 800);
    broker().setInt(key("Height"), 600);
    settings.readFromBroker();
    EXPECT_EQ(settings.resolution(), (wsDxResolution{800, 600, 0}));
}

// The stored depth is a total of colour bits: 32 leads to X8R8G8B8 and, through the pairing by
// size, to D24X8.
TEST_F(DisplaySettingsInBroker, StoredValuesChooseModeColourAndWindow)
{
    bind();
    broker().setInt(key("Depth"), 32);
    broker().setBool(key("Fullscreen"), true);
    broker().setString(key("Adapter"), headless);
    settings.readFromBroker();
    EXPECT_EQ(settings.format(), colourOf(d3dFormat::X8R8G8B8));
    EXPECT_EQ(settings.depthFormat(), depthOf(d3dFormat::D24X8));
    EXPECT_TRUE(settings.isFullscreen());
    EXPECT_EQ(settings.adapter(), headless);

    // A stored adapter that is not there, and values of the wrong type, are refused.
    broker().setString(key("Adapter"), enName("Gone Adapter"));
    // Replaces no stored height, as none was set. A width of 0 fits no configuration.
    broker().setFloat(key("Width"), 800.0f); // reads as Int 0
    settings.readFromBroker();
    EXPECT_EQ(settings.adapter(), headless);
    EXPECT_EQ(settings.resolution(), (wsDxResolution{640, 480, 0}));
}

// What is written is the committed choice, not the current one, so a mode that has not run yet
// does not reach the broker.
TEST_F(DisplaySettingsInBroker, WritesOnlyTheLastWorkingChoice)
{
    bind();
    // Nothing is committed yet, so the call returns false and leaves the branch undefined.
    EXPECT_FALSE(settings.writeToBroker());
    EXPECT_FALSE(broker().isDefined(key("Width")));
    EXPECT_FALSE(broker().isDefined(key("Adapter")));

    ASSERT_TRUE(settings.setFormat(anyColourOf(32)));
    settings.commit();
    ASSERT_TRUE(settings.setResolution({800, 600, 0})); // not working yet: not written
    ASSERT_TRUE(settings.writeToBroker());
    EXPECT_EQ(broker().getString(key("Adapter")), headless);
    // The committed 640, not the 800 chosen since.
    EXPECT_EQ(broker().getInt(key("Width")), 640);
    EXPECT_EQ(broker().getInt(key("Height")), 480);
    EXPECT_EQ(broker().getInt(key("Depth")), 32);
    EXPECT_FALSE(broker().getBool(key("Fullscreen")));
    // An undefined key reads as false too, so this check is what proves that the value was
    // written.
    EXPECT_TRUE(broker().isDefined(key("Fullscreen")));
    EXPECT_TRUE(broker().getBool(key("PreferHardware")));
}

// Each field that differs adds its own weight, and a second differing field adds 1000 on top. One
// costly change therefore beats two cheap ones.
TEST(DisplayConfig, DistanceWeighsEachFieldAndPunishesSeveral)
{
    wsDxDisplayConfig wanted;
    wanted.adapter = enName("Card");
    wanted.deviceType = wsDxDisplayConfig::kHardwareDevice;
    wanted.fullscreen = 0;
    wanted.resolution = {640, 480, 0};
    wanted.colour = colourOf(d3dFormat::R5G6B5);
    wanted.depth = depthOf(d3dFormat::D24X8);

    struct Case
    {
        const char* name;
        std::function<void(wsDxDisplayConfig&)> change;
        float distance;
    };
    // Size counts as a hundredth of the root of the pixel count: 800 by 600 gives about 6.93, 640
    // by 480 about 5.54, a distance near 1.39. Colour costs 30 when the totals differ and 29 when
    // only the split does; depth costs 28 and 27 in the same way. The last case is 80 plus 30 plus
    // 1000.
    const Case cases[] = {
        {"the same", [](wsDxDisplayConfig&) {}, 0.0f},
        {"another adapter", [](wsDxDisplayConfig& c) { c.adapter = enName("Other"); }, 100.0f},
        {"an empty adapter name", [](wsDxDisplayConfig& c) { c.adapter = enName(); }, 100.0f},
        {"another device type", [](wsDxDisplayConfig& c) { c.deviceType = 1; }, 90.0f},
        {"full screen", [](wsDxDisplayConfig& c) { c.fullscreen = 1; }, 80.0f},
        {"800 by 600", [](wsDxDisplayConfig& c) { c.resolution = {800, 600, 0}; },
         std::sqrt(480000.0f) * 0.01f - std::sqrt(307200.0f) * 0.01f},
        {"15-bit colour of the same total", [](wsDxDisplayConfig& c) { c.colour = colourOf(d3dFormat::X1R5G5B5); },
         29.0f},
        {"32-bit colour", [](wsDxDisplayConfig& c) { c.colour = colourOf(d3dFormat::X8R8G8B8); }, 30.0f},
        {"stencil of the same depth", [](wsDxDisplayConfig& c) { c.depth = depthOf(d3dFormat::D24S8); }, 27.0f},
        {"16-bit depth", [](wsDxDisplayConfig& c) { c.depth = depthOf(d3dFormat::D16); }, 28.0f},
        {"full screen and 32 bits",
         [](wsDxDisplayConfig& c) {
             c.fullscreen = 1;
             c.colour = colourOf(d3dFormat::X8R8G8B8);
         },
         1110.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case changes its own copy, so differences do not pile up.
        wsDxDisplayConfig config = wanted;
        c.change(config);
        EXPECT_FLOAT_EQ(config.distanceFrom(wanted), c.distance);
    }
}

// This comparison is looser than the distance, where an empty name still costs 100. Letter case
// counts: "Card" and "card" are different adapters.
TEST(DisplayConfig, EmptyAdapterNameIsAnyAdapter)
{
    EXPECT_TRUE(wsDxDisplaySettings::sameAdapter(enName(), enName("Card")));
    EXPECT_TRUE(wsDxDisplaySettings::sameAdapter(enName("Card"), enName("")));
    EXPECT_TRUE(wsDxDisplaySettings::sameAdapter(enName("Card"), enName("Card")));
    EXPECT_FALSE(wsDxDisplaySettings::sameAdapter(enName("Card"), enName("card")));
}

// Colour records sum all their bits into the total, spare bits included: X1R5G5B5 gives 5 + 5 + 5
// + 1 = 16. A format that is no known colour format gets 255 in each field, and so a total of 5
// times 255, or 1275.
TEST(FormatRecords, BitsOfKnownAndUnknownFormats)
{
    struct Case
    {
        d3dFormat format;
        wsDxModeFilter expected;
    };
    auto bits = [](int r, int g, int b, int a, int s, int t) {
        wsDxModeFilter f;
        f.red = r;
        f.green = g;
        f.blue = b;
        f.alpha = a;
        f.spare = s;
        f.total = t;
        return f;
    };
    const Case cases[] = {
        {d3dFormat::R8G8B8, bits(8, 8, 8, 0, 0, 24)},    {d3dFormat::A8R8G8B8, bits(8, 8, 8, 8, 0, 32)},
        {d3dFormat::X8R8G8B8, bits(8, 8, 8, 0, 8, 32)},  {d3dFormat::R5G6B5, bits(5, 6, 5, 0, 0, 16)},
        {d3dFormat::X1R5G5B5, bits(5, 5, 5, 0, 1, 16)},  {d3dFormat::A1R5G5B5, bits(5, 5, 5, 1, 0, 16)},
        {d3dFormat::A4R4G4B4, bits(4, 4, 4, 4, 0, 16)},  {d3dFormat::R3G3B2, bits(3, 3, 2, 0, 0, 8)},
        {d3dFormat::A8, bits(0, 0, 0, 8, 0, 8)},         {d3dFormat::A8R3G3B2, bits(3, 3, 2, 8, 0, 16)},
        {d3dFormat::X4R4G4B4, bits(4, 4, 4, 0, 4, 16)},  {d3dFormat::D16, bits(255, 255, 255, 255, 255, 1275)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.format));
        EXPECT_EQ(wsDxModeFilter::fromFormat(c.format), c.expected);
    }

    wsDxModeFilter none;
    // The total becomes -1, not the sum -3.
    none.setBits(-1, -1, 0, -1, 0);
    EXPECT_EQ(none.total, -1);
    EXPECT_TRUE(anyColourOf(32).matches(colourOf(d3dFormat::A8R8G8B8)));
    EXPECT_FALSE(anyColourOf(32).matches(colourOf(d3dFormat::R5G6B5)));

    const wsDxDepthFilter d24x4s4 = depthOf(d3dFormat::D24X4S4);
    // The unused bits count here too: 24 + 4 + 4 = 32.
    EXPECT_EQ(d24x4s4.total, 32);
    EXPECT_EQ(d24x4s4.stencil, 4);
    EXPECT_EQ(depthOf(d3dFormat::D16Lockable), depthOf(d3dFormat::D16));
    EXPECT_EQ(depthOf(d3dFormat::D15S1).total, 16);
    const wsDxDepthFilter unknown = depthOf(d3dFormat::R5G6B5);
    EXPECT_EQ(unknown.depth, 255);
    // Unlike the colour record, an unknown depth format gets 255 as its total, not a sum.
    EXPECT_EQ(unknown.total, 255);
    EXPECT_TRUE(wsDxDepthFilter().matches(unknown));
}
} // namespace
