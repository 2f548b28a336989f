// The graphics card set-up over the headless display: the rows' lists and
// indices, flashes only for rows the settings moved, choices applied only
// from an open popup, "APPLY", back and the save on leaving.

#include "game/frontend/options/gaFEScreenPCGraphicsCardSetupAI.h"

#include "core/tests/enLogCapture.h"
#include "framework/app/wsGraphicsDevice.h"
#include "framework/app/wsSubsystems.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "render/device/wsDxDeviceList.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/frame/wsDxGraphics.h"

#include <gtest/gtest.h>

namespace
{
// Counts the restarts asked for without touching a display, so a test can tell one request from
// none or two.
class CardSetupGraphics : public wsGraphicsDevice
{
public:
    void toggleFullscreen() override { ++toggles; }
    int toggles = 0;
};

const char* const kCardRows[] = {"Adapter", "TNL", "Res", "Depth", "Fullscreen"};

// Joins row and suffix directly, with no separator: "Res" and "List" give
// "Frontend/GraphicsCardOptions/ResList". The row names in kCardRows are therefore parts of broker
// keys and must match those the screen writes.
enName cardSetupKey(const char* row, const char* suffix)
{
    return enName((std::string("Frontend/GraphicsCardOptions/") + row + suffix).c_str());
}
} // namespace

class gaFEScreenPCGraphicsCardSetupTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        d3dHeadlessMachine::restoreStandard();
        makeRootEntity(true);
        broker.setBool(enName("UI/Enabled"), true);
        setEvent(gaFrontendScreenController::kEventNone);
        // The subsystems are handed the address of a fixture member, which is why TearDown has to
        // withdraw it before the fixture is destroyed.
        wsSubsystems::instance().install(&graphics);
    }
    void TearDown() override
    {
        // Entities go first, so the screen is gone before the settings it works on are reset and
        // the graphics device is withdrawn.
        enEntityManager::instance().clear();
        freshSettings();
        // The cast gives the null pointer a type, which tells install which subsystem to clear; a
        // bare nullptr carries none.
        wsSubsystems::instance().install(static_cast<wsGraphicsDevice*>(nullptr));
        d3dHeadlessMachine::restoreStandard();
        gaFrontendTestWorld::TearDown();
    }

    // The headless machine's adapter 0 with 640x480 in 16 and 32 bits and
    // 1280x1024 in 32 bits only, bound with the defaults (640x480, 16 bits).
    void bindDisplay()
    {
        d3dHeadlessAdapter& adapter = d3dHeadlessMachine::current().adapters.at(0);
        // The accented letter and the sign put non-ASCII characters in the name, so listing the
        // adapter also exercises the name filter.
        adapter.identifier.description = "Headless vidéo®Card";
        adapter.setModes({{640, 480}}, {d3dFormat::R5G6B5, d3dFormat::X8R8G8B8}, {60});
        // This size exists in one format only, which lets a test choose a resolution that the
        // current 16-bit depth can't follow.
        adapter.modes.push_back({1280, 1024, 60, d3dFormat::X8R8G8B8});
        d3dRef<d3dSystem> system = d3dCreateSystem(d3dSdkVersion);
        devices.enumerate(*system);
        freshSettings().bind(devices, true);
    }

    // The graphics root keeps its settings for the run; each test starts anew.
    static wsDxDisplaySettings& freshSettings()
    {
        wsDxDisplaySettings& settings = wsDxGraphics::instance().displaySettings();
        // Assigns over the existing object instead of replacing it, so references to the graphics
        // root's settings stay valid and see the defaults.
        settings = wsDxDisplaySettings();
        return settings;
    }

    // The first update starts the screen and fills the lists from the settings as they are then,
    // so bindDisplay must come before it unless a test wants empty lists.
    gaFEScreenPCGraphicsCardSetupAI* open()
    {
        entity = makeScreenEntity("Card");
        auto screen = std::make_unique<gaFEScreenPCGraphicsCardSetupAI>();
        gaFEScreenPCGraphicsCardSetupAI* raw = screen.get();
        entity->setAI(0, std::move(screen));
        raw->update(*entity);
        return raw;
    }

    // One update carries the select and a second, with no event, lets a delayed effect come
    // through without repeating the press. The tests use control 1 for apply, 3 for TNL and 4 for
    // the resolution.
    void select(gaFEScreenPCGraphicsCardSetupAI* screen, std::int32_t control)
    {
        enUIBrokerAccess::instance().setActive(control);
        setEvent(gaFrontendScreenController::kEventSelect);
        screen->update(*entity);
        setEvent(gaFrontendScreenController::kEventNone);
        screen->update(*entity);
    }

    std::int32_t index(const char* row) { return broker.getInt(cardSetupKey(row, "Index")); }
    bool flash(const char* row) { return broker.getBool(cardSetupKey(row, "Flash")); }

    CardSetupGraphics graphics;
    wsDxDeviceList devices;
    enEntity* entity = nullptr;
};

TEST(gaFEScreenPCGraphicsCardSetupName, SmallLettersBecomeCapitalsAndOtherCharactersAreDropped)
{
    EXPECT_EQ(gaFEScreenPCGraphicsCardSetupAI::filterAdapterName("Radeon 9700 (pro) x-1"), "RADEON 9700 (PRO) X-1");
    // In UTF-8 the accented letter is the bytes C3 A9 and the sign C2 AE. All four are dropped
    // along with the last four characters, leaving "VIDO".
    EXPECT_EQ(gaFEScreenPCGraphicsCardSetupAI::filterAdapterName("Vid\xC3\xA9o\xC2\xAE|_\\$"), "VIDO");
    // The lone byte A3, the pound sign in Latin-1, is kept, so the filter doesn't simply drop
    // everything above ASCII.
    EXPECT_EQ(gaFEScreenPCGraphicsCardSetupAI::filterAdapterName("\xA3@!\"%^&*+=:;#'~.,<>/?{}[]"),
              "\xA3@!\"%^&*+=:;#'~.,<>/?{}[]");
    EXPECT_EQ(gaFEScreenPCGraphicsCardSetupAI::filterAdapterName(""), "");
}

TEST_F(gaFEScreenPCGraphicsCardSetupTest, OpeningListsTheRowsAndWritesEveryIndexWithoutAFlash)
{
    bindDisplay();
    open();
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 1);
    const enStringList* adapters = broker.getStringList(cardSetupKey("Adapter", "List"));
    ASSERT_NE(adapters, nullptr);
    ASSERT_EQ(adapters->size(), 1u);
    EXPECT_STREQ((*adapters)[0].getText(), "HEADLESS VIDOCARD");
    const enStringList* resolutions = broker.getStringList(cardSetupKey("Res", "List"));
    ASSERT_NE(resolutions, nullptr);
    // Three modes give two entries: 640x480 comes in two formats but is listed once.
    ASSERT_EQ(resolutions->size(), 2u);
    EXPECT_STREQ((*resolutions)[0].getText(), "640*480");
    for (const char* row : kCardRows)
    {
        SCOPED_TRACE(row);
        // A setting that isn't found in its list shows -1, so zero or more means that the row
        // found its current value.
        EXPECT_GE(index(row), 0);
        EXPECT_FALSE(flash(row));
    }
    // Position 0 stands for hardware preferred, the default, and 1 for not preferred.
    EXPECT_EQ(index("TNL"), 0);
}

TEST_F(gaFEScreenPCGraphicsCardSetupTest, AResolutionTheDepthLacksMovesAndFlashesTheDepth)
{
    bindDisplay();
    gaFEScreenPCGraphicsCardSetupAI* screen = open();
    const std::int32_t depthBefore = index("Depth");
    // Imitates what the player's popup leaves behind: the flag that it is open and the position
    // chosen, here 1 for 1280x1024.
    broker.setBool(cardSetupKey("Res", "Popup"), true);
    broker.setInt(cardSetupKey("Res", "Index"), 1);
    select(screen, 4);
    EXPECT_EQ(wsDxGraphics::instance().displaySettings().resolution().width, 1280);
    // The new size has no 16-bit mode, so the depth must move to 32 bits. Both moved rows flash,
    // while the adapter, which kept its value, does not.
    EXPECT_NE(index("Depth"), depthBefore);
    EXPECT_TRUE(flash("Depth"));
    EXPECT_TRUE(flash("Res"));
    EXPECT_FALSE(flash("Adapter"));
}

TEST_F(gaFEScreenPCGraphicsCardSetupTest, AChoiceAppliesOnlyFromAnOpenPopup)
{
    bindDisplay();
    gaFEScreenPCGraphicsCardSetupAI* screen = open();
    // The position stays at 1 for both halves of the test, so the popup flag is the only thing
    // that differs between the ignored select and the applied one.
    broker.setInt(cardSetupKey("TNL", "Index"), 1);
    select(screen, 3);
    EXPECT_TRUE(wsDxGraphics::instance().displaySettings().preferHardware());
    EXPECT_FALSE(flash("TNL"));

    broker.setBool(cardSetupKey("TNL", "Popup"), true);
    select(screen, 3);
    EXPECT_FALSE(wsDxGraphics::instance().displaySettings().preferHardware());
    EXPECT_TRUE(flash("TNL"));
    EXPECT_EQ(index("TNL"), 1);
}

TEST_F(gaFEScreenPCGraphicsCardSetupTest, BackStaysWhileAPopupIsOpenAndLeavesOtherwiseSavingTheOptions)
{
    bindDisplay();
    gaFEScreenPCGraphicsCardSetupAI* screen = open();
    broker.setBool(cardSetupKey("Depth", "Popup"), true);
    setEvent(gaFrontendScreenController::kEventBack);
    screen->update(*entity);
    // A second update gives a delayed screen change time to show, so the zero below proves that
    // back was really refused.
    screen->update(*entity);
    EXPECT_EQ(waitingLoads(), 0u);

    // No new event is set: the back from above is still in force and takes effect once the popup
    // flag is off.
    broker.setBool(cardSetupKey("Depth", "Popup"), false);
    screen->update(*entity);
    screen->update(*entity);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(51));
    enEntityManager::instance().clear();
    // Counted after the screen's entity is gone, so the save made on leaving is included, and it
    // must be queued exactly once.
    EXPECT_EQ(enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::writes), 1u);
}

TEST_F(gaFEScreenPCGraphicsCardSetupTest, ApplyRestartsTheGraphicsOnceAndFlashesNothingUnchanged)
{
    bindDisplay();
    gaFEScreenPCGraphicsCardSetupAI* screen = open();
    // select runs two updates, so a count of one also shows that the restart isn't repeated on the
    // quiet one.
    select(screen, 1);
    EXPECT_EQ(graphics.toggles, 1);
    for (const char* row : kCardRows)
        EXPECT_FALSE(flash(row)) << row;
}

TEST_F(gaFEScreenPCGraphicsCardSetupTest, ASettingMissingFromItsListLogsAndShowsMinusOne)
{
    freshSettings().setPreferHardware(false); // bound to nothing: every list is empty
    // The capture has to exist before the screen opens, because the messages are logged while the
    // rows are first written.
    enLogCapture log;
    open();
    for (const char* line : {"Error: Couldn't find selected adapter in available adapters list.\n",
                             "Error: Couldn't find selected resolution in available resolutions list.\n",
                             "Error: Couldn't find selected depth in available depths list.\n"})
        EXPECT_NE(log.text().find(line), std::string::npos) << line;
    EXPECT_EQ(index("Adapter"), -1);
    EXPECT_EQ(index("Res"), -1);
    // This row comes from a yes-or-no setting and not from a search in a list, so it still shows 1
    // where the others show -1.
    EXPECT_EQ(index("TNL"), 1);
}

TEST_F(gaFEScreenPCGraphicsCardSetupTest, AChoiceTheSettingsDoNotTakeFlashesNothing)
{
    bindDisplay();
    gaFEScreenPCGraphicsCardSetupAI* screen = open();
    const wsDxResolution before = wsDxGraphics::instance().displaySettings().resolution();
    // Every listed value is one the settings allow; a position past the list is none.
    broker.setBool(cardSetupKey("Res", "Popup"), true);
    // The list has two entries, so 7 is past its end and must leave the settings as they were.
    broker.setInt(cardSetupKey("Res", "Index"), 7);
    select(screen, 4);
    EXPECT_TRUE(wsDxGraphics::instance().displaySettings().resolution() == before);
    for (const char* row : kCardRows)
        EXPECT_FALSE(flash(row)) << row;
    EXPECT_EQ(index("Res"), 7) << "no setting moved, so nothing is rewritten";
}
