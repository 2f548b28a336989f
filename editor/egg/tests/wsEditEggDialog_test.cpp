/*
 * Drives the single-egg dialog through real window messages and checks what ends up in its working
 * egg or in an egg passed to applyTo(). Each test prepares the working egg, queues a scripted
 * step, and calls run(), which blocks until the dialog has ended; the step acts on the open dialog
 * from inside that call. Results are therefore carried out of the step in local variables or
 * checked on the egg afterwards. The working egg outlives a run, so tests that loop over cases set
 * their starting values again each time.
 */
#include "editor/egg/wsEditEggDialog.h"

#include "core/broker/enBroker.h"
#include "editor/cursor/wsEditorCursor.h"
#include "editor/egg/tests/wsEggDialogTestTools.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enEgg.h"
#include "platform/win32/Dialog.h"

#include <cmath>
#include <functional>

namespace
{

namespace eggIds = wsEggDialogResources;

// Every test starts with the working egg named "Gate" and the test behaviour registered, so that a
// slot can name its class.
class wsEditEggDialogTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        wsEggTestBehaviour::registerOnce();
        egg().name = enName("Gate");
    }

    // A reference to the dialog's own egg, not a copy: writing through it prepares the next run,
    // and reading it afterwards shows what OK stored.
    enEgg& egg() { return dialog.workingEgg(); }

    // The page of the tab, as a click on the tab shows it.
    win32::WindowHandle showTab(int tab)
    {
        // Selecting a tab from code sends no notification, unlike a click. The selection-changed
        // message is therefore sent by hand, after the selection, so that the dialog finds the new
        // tab when it reacts.
        win32::tabSetCurrent(dialog.tabs().handle(), tab);
        const win32::NotifyHeader header{dialog.tabs().handle(), 0, win32::notifyCode::tabSelectionChanged};
        win32::sendMessage(dialog.dialog().handle(), win32::message::notify, 0,
                           reinterpret_cast<win32::LParam>(&header));
        EXPECT_EQ(dialog.shownPage(), tab);
        return dialog.page().handle();
    }

    // Runs the dialog; the step acts while it is open and then presses OK (or not).
    void runWith(const std::function<void(win32::WindowHandle)>& step, bool pressOk = true)
    {
        // The script must be filled before run(), because run() returns only after the dialog has
        // closed. The lambdas capture by reference, which holds because everything they use
        // outlives the call.
        win32::DialogScript script;
        script.add([&](win32::WindowHandle window) {
            step(window);
            if (pressOk)
                wsEggTestClick(window, win32::idOk);
        });
        dialog.run();
    }

    wsEditEggDialog dialog;
};

TEST_F(wsEditEggDialogTest, OpensOnTheEggPageTitledWithTheEggsName)
{
    std::string title;
    int tabs = 0;
    int width = 0;
    runWith([&](win32::WindowHandle window) {
        title = win32::getWindowText(window);
        tabs = win32::tabCount(dialog.tabs().handle());
        width = win32::getWindowRect(dialog.tabs().handle()).width();
        EXPECT_EQ(dialog.shownPage(), wsEditEggDialog::kEggTab);
        // The slot controls have consecutive ids, so base plus index reaches a slot; the labels
        // count from 0, and index 3 reads "3".
        EXPECT_EQ(wsEggTestText(dialog.page().handle(), eggIds::kSlotLabel + 3), "3");
        EXPECT_EQ(win32::getWindowRect(dialog.tabs().handle()).height(), 365);
    },
            false);
    EXPECT_EQ(title, "Editing Egg [Gate]");
    EXPECT_EQ(tabs, 3);
    // Whole-number arithmetic from left to right: 330 * 7 is 2310, divided by 4 gives 577, less 8
    // gives 569. Grouping 7 / 4 first would give 322.
    EXPECT_EQ(width, 330 * 7 / 4 - 8);
    EXPECT_EQ(dialog.ok, 0) << "closed without OK";

    // An egg without a name gets the general title instead of empty brackets.
    egg().name = enName();
    runWith([&](win32::WindowHandle window) { title = win32::getWindowText(window); }, false);
    EXPECT_EQ(title, "Edit EGG properties");
}

TEST_F(wsEditEggDialogTest, AnglesLeftUnsetKeepTheOrientationAndYawAloneTurns)
{
    struct Case
    {
        const char* name;
        const char* yaw;
        bool turned;
    };
    // A null yaw means that nothing is typed, so the field keeps the 999 it opened with.
    const Case cases[] = {{"all three at 999", nullptr, false}, {"yaw 90 alone", "90", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The start matrix has a turn in all three angles and a position, so a lost orientation or
        // a lost position would both show.
        geF44m start = geF44m::identity;
        wsEditorCursor::orientationFromAngles(10.0f, 20.0f, 30.0f, start);
        start.setPosition({1.0f, 2.0f, 3.0f});
        egg().matrix3d = start;
        // Set again for each case, since the dialog object is shared between them.
        dialog.pitch3d = dialog.yaw3d = dialog.roll3d = wsEditEggDialog::kNotSet;
        runWith([&](win32::WindowHandle) {
            const win32::WindowHandle page = showTab(wsEditEggDialog::kEn3dTab);
            EXPECT_EQ(wsEggTestText(page, eggIds::kYaw), "999.000000");
            if (c.yaw)
                wsEggTestType(page, eggIds::kYaw, c.yaw);
        });
        ASSERT_EQ(dialog.ok, 1);
        enEgg edited;
        dialog.applyTo(edited);
        // With yaw alone given, the two unset angles count as 0. The result is a plain turn of 90
        // degrees that replaces the old 10, 20, 30 orientation and is not added to it, while the
        // position stays at 1, 2, 3.
        geF44m expected = start;
        if (c.turned)
            wsEditorCursor::orientationFromAngles(0.0f, 90.0f, 0.0f, expected);
        EXPECT_EQ(edited.matrix3d, expected);
        EXPECT_EQ(edited.matrix3d.position(), (geF3v{1.0f, 2.0f, 3.0f}));
    }
}

TEST_F(wsEditEggDialogTest, RedundantSlotDisablesEditAtOnceAndEmptiesTheSlot)
{
    egg().slots[1].name = enName(wsEggTestBehaviour::kClassName);
    egg().slots[1].setParams(wsEggTestBehaviour().writeParams());
    // Each flag starts as the opposite of what is expected, so a step that did not run would fail
    // the test.
    bool enabledBefore = false;
    bool enabledAfter = true;
    bool otherSlotEnabled = true;
    runWith([&](win32::WindowHandle) {
        const win32::WindowHandle page = dialog.page().handle();
        EXPECT_EQ(wsEggTestSelected(page, eggIds::kSlotCombo + 1), wsEggTestBehaviour::kClassName);
        EXPECT_EQ(wsEggTestSelected(page, eggIds::kSlotCombo), "__Redundant_Slot");
        enabledBefore = win32::isWindowEnabled(wsEggTestItem(page, eggIds::kSlotEdit + 1));
        otherSlotEnabled = win32::isWindowEnabled(wsEggTestItem(page, eggIds::kSlotEdit));
        // The Edit button is read again right after the pick and before OK, which shows that the
        // selection itself disables it.
        wsEggTestPickText(page, eggIds::kSlotCombo + 1, "__Redundant_Slot");
        enabledAfter = win32::isWindowEnabled(wsEggTestItem(page, eggIds::kSlotEdit + 1));
    });
    EXPECT_TRUE(enabledBefore);
    EXPECT_FALSE(otherSlotEnabled) << "an empty slot has nothing to edit";
    EXPECT_FALSE(enabledAfter);
    // Picking the redundant entry clears the slot's name on OK but leaves its parameter element in
    // place.
    EXPECT_EQ(egg().slots[1].name, enName());
    EXPECT_NE(egg().slots[1].getParams(), nullptr) << "the element stays as it was";
}

TEST_F(wsEditEggDialogTest, ImageBankTypeResetsTheImageNumberAndRefillsTheImages)
{
    wsResourceNameList lists;
    wsResourceNameList banks;
    // The extension splits the files into two catalogues: two .gxp names for image lists and one
    // .gxb name for banks. The mixed case on disk shows up in lower case in the combo box.
    const std::string folder = wsEggTestFolder({"Flag.gxp", "Sky.gxp", "Font.gxb"});
    lists.build(folder.c_str(), "", ".gxp");
    banks.build(folder.c_str(), "", ".gxb");
    dialog.setCatalogues(nullptr, &lists, &banks);
    egg().use2d = 1;
    egg().fileType2d = 0;
    // A number other than 0, so that the reset to 0 can be seen.
    egg().imageIndex2d = 3;
    egg().imageBank2d.setFromPath("sky");
    std::vector<std::string> before;
    std::vector<std::string> after;
    const auto items = [](win32::WindowHandle page) {
        std::vector<std::string> out;
        const win32::WindowHandle combo = wsEggTestItem(page, eggIds::kModelCombo);
        for (int i = 0; i < win32::comboCount(combo); ++i)
            out.push_back(win32::comboItemText(combo, i).value_or(""));
        return out;
    };
    runWith([&](win32::WindowHandle) {
        const win32::WindowHandle page = showTab(wsEditEggDialog::kEn2dTab);
        before = items(page);
        EXPECT_EQ(wsEggTestSelected(page, eggIds::kModelCombo), "sky");
        EXPECT_FALSE(win32::isWindowEnabled(wsEggTestItem(page, eggIds::kImageNumber)));
        // Both button states are set first, because the click then makes the dialog act on the
        // newly chosen type.
        win32::setButtonState(wsEggTestItem(page, eggIds::kImageList), 0);
        win32::setButtonState(wsEggTestItem(page, eggIds::kImageBank), 1);
        wsEggTestClick(page, eggIds::kImageBank);
        after = items(page);
        EXPECT_EQ(wsEggTestText(page, eggIds::kImageNumber), "0");
        EXPECT_TRUE(win32::isWindowEnabled(wsEggTestItem(page, eggIds::kImageNumber)));
        EXPECT_EQ(wsEggTestSelected(page, eggIds::kModelCombo), "__No_Graphic");
    });
    EXPECT_EQ(before, (std::vector<std::string>{"__No_Graphic", "flag", "sky"}));
    // The refill replaces the old entries: "flag" and "sky" are gone, and the first entry stays.
    // "sky" does not exist among the banks, so the selection falls back to "__No_Graphic", which
    // is stored as an empty name.
    EXPECT_EQ(after, (std::vector<std::string>{"__No_Graphic", "font"}));
    EXPECT_EQ(egg().fileType2d, 1);
    EXPECT_EQ(egg().imageIndex2d, 0);
    EXPECT_EQ(egg().imageBank2d, enName()) << "no bank of the new type was picked";
}

TEST_F(wsEditEggDialogTest, OkOnTheEn2dPageOfAnEggWithoutEn2dReadsNothing)
{
    // With the 2D part off, the typed 55 and 4 must not reach the egg, although OK is pressed
    // while this page is showing.
    egg().use2d = 0;
    bool typesEnabled = true;
    runWith([&](win32::WindowHandle) {
        const win32::WindowHandle page = showTab(wsEditEggDialog::kEn2dTab);
        typesEnabled = win32::isWindowEnabled(wsEggTestItem(page, eggIds::kImageList));
        wsEggTestType(page, eggIds::kPositionX, "55");
        wsEggTestType(page, eggIds::kImageNumber, "4");
    });
    EXPECT_FALSE(typesEnabled);
    EXPECT_EQ(dialog.ok, 1);
    EXPECT_EQ(egg().matrix2d, geF44m::identity);
    EXPECT_EQ(egg().imageIndex2d, 0);
}

TEST_F(wsEditEggDialogTest, PrioritiesAndGroupAreKeptInRange)
{
    struct Case
    {
        const char* typed;
        std::int8_t priority;
        std::int32_t group;
    };
    // Priorities are held to 0 through 6, so "9" gives 6 and "-3" gives 0. The group has the lower
    // bound but takes 9 as it is. Text that is no number leaves the earlier values, 3 and 0.
    const Case cases[] = {{"9", 6, 9}, {"-3", 0, 0}, {"4", 4, 4}, {"not a number", 3, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        // A starting priority of 3 tells a kept value apart from one that was reset to 0.
        egg().drawPriority = egg().tickPriority = 3;
        egg().group = 0;
        runWith([&](win32::WindowHandle) {
            const win32::WindowHandle page = dialog.page().handle();
            wsEggTestType(page, eggIds::kDrawPriority, c.typed);
            wsEggTestType(page, eggIds::kTickPriority, c.typed);
            wsEggTestType(page, eggIds::kEggGroup, c.typed);
        });
        EXPECT_EQ(egg().drawPriority, c.priority);
        EXPECT_EQ(egg().tickPriority, c.priority);
        EXPECT_EQ(egg().group, c.group);
    }
}

TEST_F(wsEditEggDialogTest, ValuesSurviveTabChanges)
{
    std::string priority;
    std::string x;
    runWith([&](win32::WindowHandle) {
        // The page handle is fetched anew for each use, because page() refers to whichever page is
        // showing at that moment.
        wsEggTestType(dialog.page().handle(), eggIds::kDrawPriority, "5");
        win32::setButtonState(wsEggTestItem(dialog.page().handle(), eggIds::kHitable), 0);
        wsEggTestType(showTab(wsEditEggDialog::kEn3dTab), eggIds::kPositionX, "7");
        showTab(wsEditEggDialog::kEn2dTab);
        // Coming back by way of the 2D page shows that the value survives two page changes, not
        // just one.
        priority = wsEggTestText(showTab(wsEditEggDialog::kEggTab), eggIds::kDrawPriority);
        EXPECT_EQ(win32::buttonState(wsEggTestItem(dialog.page().handle(), eggIds::kHitable)), 0);
        x = wsEggTestText(showTab(wsEditEggDialog::kEn3dTab), eggIds::kPositionX);
    });
    EXPECT_EQ(priority, "5");
    // Typed as "7" but shown as "7.000000": the text was read as a number when the page was left
    // and written out again on return.
    EXPECT_EQ(x, "7.000000");
    EXPECT_EQ(egg().matrix3d.position().x, 7.0f);
    EXPECT_FALSE(egg().hasFlag(enEgg::kHitable));
}

TEST_F(wsEditEggDialogTest, SlotParametersAreEditedWhileOkAndCancelWait)
{
    egg().slots[0].name = enName(wsEggTestBehaviour::kClassName);
    struct Case
    {
        const char* name;
        win32::WParam key;
        float gap; // what the slot holds afterwards
    };
    const Case cases[] = {{"confirmed", win32::key::enter, 7.5f}, {"cancelled", win32::key::escape, 2.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Restores the default gap of 2 before each case. The confirmed case leaves 7.5 behind,
        // which would otherwise still be there when the cancelled case expects 2.
        egg().slots[0].setParams(wsEggTestBehaviour().writeParams());
        bool okDuring = true;
        bool cancelDuring = true;
        bool okAfter = false;
        win32::WindowHandle eggDialog = win32::WindowHandle::None;
        win32::DialogScript script;
        // Steps run in the order the dialogs open. This one belongs to the egg dialog, and its
        // click on Edit does not return until the parameter dialog has ended, so the second step
        // runs in the middle of it. That is why okAfter can be read on the following line.
        script.add([&](win32::WindowHandle window) {
            eggDialog = window;
            wsEggTestClick(dialog.page().handle(), eggIds::kSlotEdit);
            okAfter = win32::isWindowEnabled(wsEggTestItem(window, win32::idOk));
            EXPECT_FALSE(dialog.isEditingParameters());
            wsEggTestClick(window, win32::idOk);
        });
        script.add([&](win32::WindowHandle parameters) {
            // Uses the handle stored by the first step, since the window passed in here is the
            // parameter dialog.
            okDuring = win32::isWindowEnabled(wsEggTestItem(eggDialog, win32::idOk));
            cancelDuring = win32::isWindowEnabled(wsEggTestItem(eggDialog, win32::idCancel));
            EXPECT_TRUE(dialog.isEditingParameters());
            // The "Gap" row: its label, then its field.
            const wsWindow* field = dialog.slotParameters().dialog().control(1);
            ASSERT_NE(field, nullptr);
            win32::setWindowText(field->handle(), "7.5");
            // Posted rather than sent, so the key waits in the queue until this step has returned.
            // Enter confirms the edit and Escape drops it.
            win32::postKey(parameters, c.key);
        });
        dialog.run();
        // Shows that both steps ran, and so that the second dialog really opened.
        EXPECT_TRUE(script.done());
        EXPECT_FALSE(okDuring);
        EXPECT_FALSE(cancelDuring);
        EXPECT_TRUE(okAfter);
        ASSERT_NE(egg().slots[0].getParams(), nullptr);
        // The stored parameters are read through the behaviour itself, which compares the value
        // and not the layout of the element.
        wsEggTestBehaviour read;
        read.readParams(nullptr, *egg().slots[0].getParams());
        EXPECT_EQ(read.gap, c.gap);
        EXPECT_EQ(egg().slots[0].name, enName(wsEggTestBehaviour::kClassName));
    }
}

// Calls applyTo() without showing the dialog. The working egg is named "Gate" by SetUp(), so a
// target still called "Kept" proves that the name is left out while the model name is copied.
TEST_F(wsEditEggDialogTest, EditingKeepsTheNameAndTheHatchedEntity)
{
    enEgg target;
    target.name = enName("Kept");
    enEntity* hatched = new enEntity;
    target.setEntity(hatched);
    egg().modelName3d = enName("models\\post");
    dialog.pitch3d = dialog.yaw3d = dialog.roll3d = wsEditEggDialog::kNotSet;
    dialog.applyTo(target);
    EXPECT_EQ(target.name, enName("Kept"));
    EXPECT_EQ(target.modelName3d, enName("models\\post"));
    EXPECT_EQ(target.getEntity(), hatched);
    // The manager is shared by the whole process, so it is emptied here, after the last check that
    // uses the entity.
    enEntityManager::instance().clear();
}

} // namespace
