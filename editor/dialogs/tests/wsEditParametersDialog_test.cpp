/*
 * Runs the parameter dialog over a broker of named values and checks its rows, what it writes back
 * and what it tells its owner. The fixture connects the broker and an owner window to the dialog;
 * runWith then opens it, lets a step inspect or edit the controls, and ends it by a posted key.
 * Values are compared after the run, because OK is the point at which edits reach the broker and
 * Cancel discards them. Controls are addressed by index, which follows the order of the rows.
 */
#include "editor/dialogs/wsEditParametersDialog.h"

#include "core/broker/enBroker.h"
#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <string>
#include <vector>

namespace
{

// The owner told of the ending; it notes whether the dialog was still open then.
struct Owner : wsMessageHandler
{
    wsWindow window;
    std::vector<win32::MessageId> told;
    bool dialogOpenWhenTold = false;
    // Must be set before the first notification arrives, because handleMessage dereferences it.
    wsEditParametersDialog* dialog = nullptr;

    void handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam, win32::LParam) override
    {
        // The window's ordinary system messages, such as those of its creation, lie below this id;
        // dropping them leaves the dialog's notifications in the list.
        if (message < win32::message::user)
            return;
        told.push_back(message);
        // Sampled at the moment of the message, since after run() the dialog is closed in either
        // case.
        dialogOpenWhenTold = win32::isDialog(dialog->dialog()->handle());
    }
};

class wsEditParametersDialogTest : public wsEditorWindowTest
{
protected:
    // The base set-up comes first because the windows need its environment, and the owner's window
    // must exist before its handle is passed to setValues.
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        owner.dialog = &dialog;
        ASSERT_TRUE(owner.window.create(&owner, nullptr, win32::style::overlappedWindow));
        dialog.setUp();
        dialog.setValues(&values, owner.window.handle());
    }
    void TearDown() override
    {
        // The owner's window goes before the base class takes its environment down.
        owner.window.destroy();
        wsEditorWindowTest::TearDown();
    }

    // A name of this test's own, interned in call order.
    enName name(const std::string& leaf) const
    {
        // The running test's name becomes part of the path, so equal leaves such as "float" in two
        // tests give different names.
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return enName(("EditParameters/" + test + "/" + leaf).c_str());
    }

    // Runs the dialog; the step acts while it is open, then presses OK or Cancel.
    void runWith(const std::function<void(win32::WindowHandle)>& step, win32::WParam key)
    {
        win32::DialogScript script;
        script.add([&](win32::WindowHandle window) {
            if (step)
                step(window);
            // Posted after the step has finished, so its edits are in the controls when OK reads
            // them.
            win32::postKey(window, key);
        });
        EXPECT_TRUE(dialog.run());
    }

    // The control's top left corner relative to the pane's client area. It changes as the pane
    // scrolls, and turns negative for a control scrolled out above or to the left.
    win32::Point placeInPane(int index)
    {
        const wsWindow::Area area = dialog.control(index)->getWindowRect();
        const win32::Point origin = dialog.pane()->clientOrigin();
        return {area.left - origin.x, area.top - origin.y};
    }

    enBroker values;
    Owner owner;
    wsEditParametersDialog dialog;
};

TEST_F(wsEditParametersDialogTest, ValuesWithoutControlsGiveNoRowAndOkChangesNothing)
{
    values.setMarkerListName(name("markers"), enName("list"));
    values.setXmlFilename(name("file"), enName("file.xml"));
    runWith([&](win32::WindowHandle window) {
        EXPECT_EQ(dialog.controlCount(), 0);
        EXPECT_EQ(win32::getWindowText(window), "Edit Parameters");
        // 16 pixels wider than the 550 pixel pane.
        EXPECT_EQ(win32::getWindowRect(window).width(), 566);
        EXPECT_EQ(dialog.pane()->getWindowSize(), (win32::Size{550, 300}));
    },
            win32::key::enter);
    EXPECT_EQ(values.getMarkerListName(name("markers")), enName("list"));
    EXPECT_EQ(values.getXmlFilename(name("file")), enName("file.xml"));
    EXPECT_EQ(owner.told, std::vector<win32::MessageId>{wsEditParametersDialog::kNotifyOk});
}

TEST_F(wsEditParametersDialogTest, RowsShowEachTypeAndOkReadsThemBack)
{
    values.setBool(name("bool"), true);
    values.setFloat(name("float"), 1.5f);
    values.setInt(name("int"), 7);
    values.setString(name("string"), enName("text"));
    values.setVector3(name("vector"), geF3v{1.0f, 2.0f, 3.0f});
    runWith([&](win32::WindowHandle) {
        // bool 1, float 2, int 2, string 2, vector3 4
        ASSERT_EQ(dialog.controlCount(), 11);
        // The bool is control 0 alone. The others have a label and then their fields: float 1 and
        // 2, int 3 and 4, string 5 and 6, vector 7 with x, y, z at 8 to 10.
        for (int i = 0; i < dialog.controlCount(); ++i)
            EXPECT_EQ(win32::getControlId(dialog.control(i)->handle()), 2000u + static_cast<unsigned>(i));
        EXPECT_TRUE(dialog.control(0)->isChecked());
        EXPECT_EQ(win32::getWindowText(dialog.control(1)->handle()), std::string(name("float").getText()));
        EXPECT_EQ(win32::getWindowText(dialog.control(2)->handle()), "1.50000");
        EXPECT_EQ(win32::getWindowText(dialog.control(4)->handle()), "7");
        EXPECT_EQ(win32::getWindowText(dialog.control(6)->handle()), "text");
        EXPECT_EQ(win32::getWindowText(dialog.control(10)->handle()), "3.00000");
        // h = 7, v = 13 / 4 = 3: the bool row is 6v high, the others 8v.
        EXPECT_EQ(placeInPane(0), (win32::Point{21 * 7, 0}));
        EXPECT_EQ(placeInPane(1), (win32::Point{0, 18}));
        EXPECT_EQ(placeInPane(2), (win32::Point{21 * 7, 18}));
        // The z field is two steps of 11 units right of x, at 43 * 7 = 301. Above its row lie the
        // bool's 18 pixels and three rows of 24, so y is 90.
        EXPECT_EQ(placeInPane(10), (win32::Point{(21 + 2 * 11) * 7, 18 + 3 * 24}));
        EXPECT_EQ(dialog.control(6)->getWindowRect().width, 38 * 7);
        EXPECT_EQ(dialog.contentWidth(), 280);
        // One bool row, four rows of 24 and 16 pixels more: 130 in total.
        EXPECT_EQ(dialog.contentHeight(), 18 + 4 * 24 + 16);

        win32::setButtonState(dialog.control(0)->handle(), 0);
        win32::setWindowText(dialog.control(2)->handle(), "-2.25");
        win32::setWindowText(dialog.control(4)->handle(), "junk"); // keeps 7
        win32::setWindowText(dialog.control(6)->handle(), "");
        // Control 9 is the vector's y, which is why y is the component checked below.
        win32::setWindowText(dialog.control(9)->handle(), "9");
    },
            win32::key::enter);
    EXPECT_FALSE(values.getBool(name("bool")));
    EXPECT_EQ(values.getFloat(name("float")), -2.25f);
    EXPECT_EQ(values.getInt(name("int")), 7);
    EXPECT_EQ(values.getString(name("string")).getId(), 0); // a cleared String is the empty text
    // Clearing the text keeps the entry and its type; just the name it holds becomes the one with
    // id 0.
    EXPECT_EQ(values.getEntry(name("string"))->getType(), enXmlData::kString);
    EXPECT_EQ(values.getVector3(name("vector")).y, 9.0f);
    EXPECT_EQ(owner.told, std::vector<win32::MessageId>{wsEditParametersDialog::kNotifyOk});
    EXPECT_TRUE(owner.dialogOpenWhenTold);
}

TEST_F(wsEditParametersDialogTest, CancelTellsTheOwnerAndLeavesTheValues)
{
    values.setFloat(name("float"), 1.5f);
    // With a single float in the list, control 0 is the label and control 1 the field.
    runWith([&](win32::WindowHandle) { win32::setWindowText(dialog.control(1)->handle(), "8"); }, win32::key::escape);
    EXPECT_EQ(values.getFloat(name("float")), 1.5f);
    EXPECT_EQ(owner.told, std::vector<win32::MessageId>{wsEditParametersDialog::kNotifyCancel});
    EXPECT_TRUE(owner.dialogOpenWhenTold);
    // The pane's window is gone once the run is over.
    EXPECT_EQ(dialog.pane()->handle(), win32::WindowHandle::None);
}

TEST_F(wsEditParametersDialogTest, CloseBoxCancelsOnce)
{
    values.setFloat(name("float"), 1.5f);
    win32::DialogScript script;
    script.add([&](win32::WindowHandle window) {
        // Ends the dialog by the window's close command instead of a key; the list compared below
        // would show a second notification.
        win32::postMessage(window, win32::message::systemCommand, win32::systemCommand::close, 0);
    });
    dialog.run();
    EXPECT_EQ(owner.told, std::vector<win32::MessageId>{wsEditParametersDialog::kNotifyCancel});
}

TEST_F(wsEditParametersDialogTest, LineStepsScrollThousandthsOfTheRange)
{
    // Starting at 100 keeps the numbers at three digits, so alphabetical and numeric order agree.
    for (int i = 0; i < 60; ++i)
        values.setFloat(name("f" + std::to_string(100 + i)), 0.0f);
    runWith([&](win32::WindowHandle) {
        const win32::WindowHandle pane = dialog.pane()->handle();
        const int range = dialog.contentHeight() - dialog.pane()->getClientSize().height;
        // 1440 + 16 - 300 = 1156 pixels of content that do not fit in the pane.
        ASSERT_EQ(range, 60 * 24 + 16 - 300);
        const int before = placeInPane(0).y;
        win32::sendMessage(pane, win32::message::vScroll, win32::packScroll(win32::scroll::lineDown, 0), 0);
        EXPECT_EQ(dialog.verticalPosition(), 1);
        // One line is a thousandth of the range: 1156 / 1000 gives 1 pixel.
        EXPECT_EQ(placeInPane(0).y, before - range / 1000);
        win32::sendMessage(pane, win32::message::vScroll, win32::packScroll(win32::scroll::pageDown, 0), 0);
        // A page is 100 thousandths, 115.6 pixels cut to 115, so the row now lies 116 above its
        // start.
        EXPECT_EQ(placeInPane(0).y, before - range / 1000 - static_cast<int>(100 * 0.001 * range));
        // The scroll bar counts ten units to each thousandth, so thumb position 10000 is the end,
        // position 1000.
        win32::sendMessage(pane, win32::message::vScroll, win32::packScroll(win32::scroll::thumbPosition, 10000), 0);
        EXPECT_EQ(dialog.verticalPosition(), 1000);
        EXPECT_EQ(win32::getScrollState(pane, win32::ScrollBar::Vertical).position, 10000);

        // Content wider than a narrowed pane scrolls 10 thousandths a line.
        dialog.pane()->resize(100, 300);
        // Resizing the pane scrolls back to the top, and the controls return to their first
        // places.
        EXPECT_EQ(dialog.verticalPosition(), 0);
        EXPECT_EQ(placeInPane(0).y, before);
        const int left = placeInPane(1).x;
        // Horizontal scrolling shares the numeric codes of vertical scrolling, so lineDown here is
        // a step to the right.
        win32::sendMessage(pane, win32::message::hScroll, win32::packScroll(win32::scroll::lineDown, 0), 0);
        EXPECT_EQ(dialog.horizontalPosition(), 10);
        // The sideways step is a share of the whole content width, whereas the vertical one takes
        // the pane's height off first.
        EXPECT_EQ(placeInPane(1).x, left - static_cast<int>(10 * 0.001 * dialog.contentWidth()));
    },
            win32::key::escape);
}

TEST_F(wsEditParametersDialogTest, SmallContentNeverScrolls)
{
    values.setInt(name("int"), 1);
    // One row is 24 + 16 = 40 pixels high, far below the pane's 300, so there is no range to
    // scroll.
    runWith([&](win32::WindowHandle) {
        const win32::WindowHandle pane = dialog.pane()->handle();
        const win32::Point before = placeInPane(1);
        win32::sendMessage(pane, win32::message::vScroll, win32::packScroll(win32::scroll::pageDown, 0), 0);
        win32::sendMessage(pane, win32::message::hScroll, win32::packScroll(win32::scroll::pageDown, 0), 0);
        EXPECT_EQ(placeInPane(1), before);
        EXPECT_EQ(dialog.verticalPosition(), 0);
        EXPECT_EQ(dialog.horizontalPosition(), 0);
    },
            win32::key::escape);
}

TEST_F(wsEditParametersDialogTest, ValuesPastTheControlsAreLeftOutAndKept)
{
    geF44m matrix;
    // A recognisable value: the step finds this element's field by its text "5.00000" instead of
    // by working out its index.
    matrix.m[3][3] = 5.0f;
    for (int i = 0; i < 30; ++i) // 17 controls each: 29 fit in 500
        values.setMatrix(name("m" + std::to_string(100 + i)), matrix);
    // 29 matrices use 493 of the 500 controls. A 30th would need 510, but a bool takes one, so it
    // becomes control 493 although a value before it was left out.
    values.setBool(name("z_bool"), true); // fits in what is left
    runWith([&](win32::WindowHandle) {
        EXPECT_EQ(dialog.controlCount(), 29 * 17 + 1);
        EXPECT_EQ(win32::getWindowText(dialog.control(29 * 17)->handle()), std::string(name("z_bool").getText()));
        for (int i = 0; i < 29 * 17 + 1; ++i)
        {
            if (win32::getWindowText(dialog.control(i)->handle()) == "5.00000")
                win32::setWindowText(dialog.control(i)->handle(), "6");
        }
    },
            win32::key::enter);
    EXPECT_EQ(values.getMatrix(name("m100")).m[3][3], 6.0f);
    EXPECT_EQ(values.getMatrix(name("m128")).m[3][3], 6.0f);
    // m128 is the 29th matrix and the last with controls; m129 is the 30th, so OK leaves its 5
    // alone.
    EXPECT_EQ(values.getMatrix(name("m129")).m[3][3], 5.0f);
}

TEST_F(wsEditParametersDialogTest, RunsAgainWithANewList)
{
    values.setInt(name("first"), 1);
    // The empty function is skipped by runWith, so this run just presses OK.
    runWith({}, win32::key::enter);
    enBroker second;
    second.setBool(name("second"), false);
    dialog.setValues(&second, win32::WindowHandle::None);
    // The first list's int had a label and a field; a count of 1 shows that they were not carried
    // over.
    runWith([&](win32::WindowHandle) { EXPECT_EQ(dialog.controlCount(), 1); }, win32::key::enter);
    EXPECT_EQ(owner.told.size(), 1u); // the second run told nobody
}

} // namespace
