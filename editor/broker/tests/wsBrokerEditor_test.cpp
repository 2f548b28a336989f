/*
 * Drives the broker editor as a person would: it fills a broker, opens the editor on a parent
 * window, selects tree items, runs menu commands and compares the broker and the tree texts.
 * Opening fills the tree, so values are set before openEditor(), and a later change made straight
 * on the broker shows after kRefresh. The dialogs are modal and a command returns when its dialog
 * has ended, so the answers are queued in a win32::DialogScript beforehand. Items are found by
 * their exact shown text, which also checks the format of the line.
 */
#include "editor/broker/wsBrokerEditor.h"

#include "core/broker/enBroker.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "editor/broker/wsBrokerValueDialog.h"
#include "editor/tests/wsEditorTestTools.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <string>
#include <vector>

namespace
{

// Holds one broker, an editor on it and a parent window for the editor to open on. The broker is
// declared before the editor, which is built from it and keeps a reference, so it is also
// destroyed after it.
class wsBrokerEditorTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        ASSERT_TRUE(parent.create(&parentHandler, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The editor closes while its parent window still exists, since close() reads the window's
        // place before destroying it.
        editor.close();
        parent.destroy();
        wsEditorWindowTest::TearDown();
    }
    // A failed assertion leaves just this helper, not the test that called it.
    void openEditor() { ASSERT_TRUE(editor.open(parent)); }

    // The item at the path of exact texts below the root; 0 when any is missing.
    wsBrokerEditor::Item at(std::initializer_list<const char*> texts) const
    {
        wsBrokerEditor::Item item = editor.root();
        // Once a text is missing, item stays 0 and the rest of the path is passed over.
        for (const char* text : texts)
            item = item ? editor.childWithText(item, text) : 0;
        return item;
    }
    void select(wsBrokerEditor::Item item) { win32::treeSelect(editor.tree().handle(), item); }
    // The value dialog's step: sets the name field, then OK.
    void renameInDialog(win32::DialogScript& script, const char* name)
    {
        // The step holds the bare pointer until the dialog runs, so name must live that long; the
        // tests pass literals. Null keeps the name the dialog offers.
        script.add([name](win32::WindowHandle window) {
            if (name)
                win32::setWindowText(win32::findChildById(window, wsBrokerValueDialog::kNameEditId), name);
            win32::sendMessage(window, win32::message::command, wsBrokerDialogResources::kOk, 0);
        });
    }

    struct NoHandler : wsMessageHandler
    {
        void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
    } parentHandler;
    wsWindow parent;
    enBroker broker;
    wsBrokerEditor editor{broker};
};

TEST_F(wsBrokerEditorTest, ValuesHangUnderTheirBranchesWhateverTheCase)
{
    broker.setBool(enName("Race/Car1/Finished"), true);
    // Branches are matched without regard to case, so this leaf joins Race and Car1 as the first
    // entry spelled them.
    broker.setInt(enName("race/car1/Lap"), 3);
    broker.setFloat(enName("Loose"), 0.5f);
    openEditor();
    EXPECT_EQ(editor.itemText(editor.root()), "Broker");
    EXPECT_EQ(win32::getWindowText(editor.window().handle()), "Broker Editor");
    EXPECT_NE(at({"Race", "Car1", "Finished [Bool] [True]"}), 0u);
    EXPECT_NE(at({"Race", "Car1", "Lap [Int] [3]"}), 0u);
    EXPECT_NE(at({"Loose [Float] [0.50000]"}), 0u);
    // childWithText() compares with case, so 0 here proves that no second branch was made for the
    // lower-case spelling.
    EXPECT_EQ(editor.childWithText(editor.root(), "race"), 0u);
    const auto& files = broker.getSaveFiles();
    EXPECT_NE(std::find(files.begin(), files.end(), enName("__NO_SAVE")), files.end());
    EXPECT_NE(std::find(files.begin(), files.end(), enName("__NO_CHANGE")), files.end());
}

TEST_F(wsBrokerEditorTest, ValueLinesFollowTheType)
{
    struct Case
    {
        const char* edge;
        std::function<void(enXmlData&)> set;
        std::string line;
    };
    // 63 characters is the longest string shown; one more gives the fixed text instead.
    const std::string long64(64, 'x');
    const std::string long63(63, 'y');
    const std::vector<Case> cases{
        {"string of 64", [&](enXmlData& e) { e.setString(enName(long64.c_str())); },
         "Leaf [String] [STRING TOO LONG TO DISPLAY]"},
        {"string of 63", [&](enXmlData& e) { e.setString(enName(long63.c_str())); },
         "Leaf [String] [" + long63 + "]"},
        {"vector2", [](enXmlData& e) { e.setVector2({1.0f, 2.0f}); }, "Leaf [Vector2] [1.00000 2.00000 ]"},
        {"vector3", [](enXmlData& e) { e.setVector3({1.0f, 2.0f, 3.0f}); }, "Leaf [Vector3] [1.00000 2.00000 3.00000]"},
        {"bool false", [](enXmlData& e) { e.setBool(false); }, "Leaf [Bool] [False]"},
        {"matrix", [](enXmlData& e) { e.setMatrix(geF44m::identity); }, "Leaf [Matrix]"},
        {"string list", [](enXmlData& e) { e.setStringList({}); }, "Leaf [StringList]"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        enXmlData entry;
        entry.setName(enName("Some/Deep/Leaf"));
        c.set(entry);
        // "none" matches no expected line, so a missing line fails the case with a readable text.
        EXPECT_EQ(wsBrokerEditor::valueLine(entry).value_or("none"), c.line);
    }
    // A long name is formatted whole.
    enXmlData longName;
    const std::string name(600, 'n');
    longName.setName(enName(name.c_str()));
    longName.setInt(1);
    EXPECT_EQ(wsBrokerEditor::valueLine(longName).value_or(""), name + " [Int] [1]");
    // An entry without a value has no line at all, which is how the tree comes to leave it out.
    EXPECT_FALSE(wsBrokerEditor::valueLine(enXmlData()).has_value());
}

TEST_F(wsBrokerEditorTest, EditUnderANewNameMovesTheValueAndCopyKeepsIt)
{
    broker.setInt(enName("Race/Laps"), 3);
    // Storing writes the source's revision plus one, so 4 here becomes the 5 checked on the copy.
    broker.setRevision(enName("Race/Laps"), 4);
    openEditor();
    win32::DialogScript script;
    renameInDialog(script, "Race/Copied");
    select(at({"Race", "Laps [Int] [3]"}));
    editor.runCommand(wsBrokerEditor::kCopyValue);
    EXPECT_EQ(broker.getInt(enName("Race/Laps")), 3);
    EXPECT_EQ(broker.getInt(enName("Race/Copied")), 3);
    EXPECT_EQ(broker.getRevision(enName("Race/Copied")), 5);
    EXPECT_NE(at({"Race", "Copied [Int] [3]"}), 0u);

    renameInDialog(script, "Other/Moved");
    // Selected again, because showing the copy moved the selection to it.
    select(at({"Race", "Laps [Int] [3]"}));
    editor.runCommand(wsBrokerEditor::kEditValue);
    EXPECT_TRUE(broker.isEmpty(enName("Race/Laps")));
    EXPECT_EQ(broker.getInt(enName("Other/Moved")), 3);
    EXPECT_EQ(at({"Race", "Laps [Int] [3]"}), 0u);
    EXPECT_NE(at({"Other", "Moved [Int] [3]"}), 0u);
    // Both queued steps were used, so each command did open its dialog.
    EXPECT_TRUE(script.done());
}

TEST_F(wsBrokerEditorTest, NewValuesAreNumberedBools)
{
    openEditor();
    win32::DialogScript script;
    // Null accepts the offered name, and the editor's counter makes that DefaultName0, then
    // DefaultName1.
    renameInDialog(script, nullptr);
    renameInDialog(script, nullptr);
    editor.runCommand(wsBrokerEditor::kNewValue);
    editor.runCommand(wsBrokerEditor::kNewValue);
    EXPECT_EQ(broker.getEntry(enName("DefaultName0"))->getType(), enXmlData::kBool);
    // A new value starts from revision 0, and storing adds one.
    EXPECT_EQ(broker.getRevision(enName("DefaultName1")), 1);
    EXPECT_EQ(broker.getLevel(enName("DefaultName1")), 0);
    EXPECT_NE(at({"DefaultName1 [Bool] [False]"}), 0u);
}

TEST_F(wsBrokerEditorTest, RemovingTheLastValuePrunesUpToTheRoot)
{
    // Removing Only empties C, then B; pruning climbs through both and stops at A, which still has
    // Kept.
    broker.setBool(enName("A/B/C/Only"), true);
    broker.setBool(enName("A/Kept"), true);
    openEditor();
    select(at({"A", "B", "C", "Only [Bool] [True]"}));
    editor.runCommand(wsBrokerEditor::kRemoveValue);
    EXPECT_TRUE(broker.isEmpty(enName("A/B/C/Only")));
    EXPECT_EQ(at({"A", "B"}), 0u);
    EXPECT_NE(at({"A", "Kept [Bool] [True]"}), 0u);
    select(at({"A", "Kept [Bool] [True]"}));
    editor.runCommand(wsBrokerEditor::kRemoveValue);
    EXPECT_EQ(at({"A"}), 0u);
    EXPECT_EQ(editor.itemText(editor.root()), "Broker");
}

TEST_F(wsBrokerEditorTest, LeavesActOnTheirOwnEntryWhateverTheirNameHolds)
{
    broker.setBool(enName("Race/Car1/Finished"), true);
    broker.setInt(enName("race/car1/Lap"), 2);
    // The leaf reads "Grid[2] [Int] [7]", so the name cannot be cut from the text at the first
    // bracket; the editor takes it from the id stored with the item.
    broker.setInt(enName("Race/Grid[2]"), 7);
    openEditor();
    // A leaf made from "race/car1/Lap" under the branches spelled "Race/Car1".
    select(at({"Race", "Car1", "Lap [Int] [2]"}));
    editor.runCommand(wsBrokerEditor::kRemoveValue);
    EXPECT_TRUE(broker.isEmpty(enName("race/car1/Lap")));
    EXPECT_TRUE(broker.getBool(enName("Race/Car1/Finished")));

    // A name holding "[" is edited as itself.
    win32::DialogScript script;
    std::string shownName;
    script.add([&](win32::WindowHandle window) {
        shownName = win32::getWindowText(win32::findChildById(window, wsBrokerValueDialog::kNameEditId));
        win32::setWindowText(win32::findChildById(window, 2000), "9");
        win32::sendMessage(window, win32::message::command, wsBrokerDialogResources::kOk, 0);
    });
    select(at({"Race", "Grid[2] [Int] [7]"}));
    editor.runCommand(wsBrokerEditor::kEditValue);
    EXPECT_EQ(shownName, "Race/Grid[2]");
    EXPECT_EQ(broker.getInt(enName("Race/Grid[2]")), 9);
    EXPECT_TRUE(broker.isEmpty(enName("Race/Grid")));

    // Deleting the branch clears what is under it, in any case.
    broker.setInt(enName("race/car1/Lap"), 2);
    // The entry was set on the broker directly, so its leaf appears after a refresh.
    editor.runCommand(wsBrokerEditor::kRefresh);
    select(at({"Race", "Car1"}));
    editor.runCommand(wsBrokerEditor::kDeleteBranch);
    EXPECT_TRUE(broker.isEmpty(enName("race/car1/Lap")));
    EXPECT_TRUE(broker.isEmpty(enName("Race/Car1/Finished")));
    EXPECT_FALSE(broker.isEmpty(enName("Race/Grid[2]")));
    EXPECT_EQ(at({"Race", "Car1"}), 0u);
}

TEST_F(wsBrokerEditorTest, StringListSurvivesItsEditAndMovesWithARename)
{
    // The dialog has no fields for a list, so the list must travel inside the dialog's entry and
    // be stored under the new name.
    broker.setStringList(enName("Race/Names"), {enString("a"), enString("b")});
    openEditor();
    win32::DialogScript script;
    renameInDialog(script, "Race/Renamed");
    select(at({"Race", "Names [StringList]"}));
    editor.runCommand(wsBrokerEditor::kEditValue);
    EXPECT_TRUE(broker.isEmpty(enName("Race/Names")));
    const enStringList* list = broker.getStringList(enName("Race/Renamed"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_STREQ((*list)[1].getText(), "b");
}

TEST_F(wsBrokerEditorTest, BranchOptionsChangeExactlyTheEntriesOfTheBranch)
{
    // Two names lie under Race/Car1 in different cases. Car10 shares its first letters but is
    // another branch, so a plain prefix test without the closing slash would catch it.
    for (const char* name : {"Race/Car1/Lap", "race/car1/Deep/Time", "Race/Car10/Lap", "Other/Lap"})
        broker.setInt(enName(name), 1);
    broker.setPlayerStateFlag(enName("Race/Car1/Lap"), true);
    openEditor();
    select(at({"Race", "Car1"}));
    editor.runCommand(wsBrokerEditor::kSelectionMoved);
    win32::DialogScript script;
    // One box is ticked and the other two stay undecided, so just that flag may change on the
    // entries; 550 is the save-file field.
    script.add([](win32::WindowHandle window) {
        win32::setButtonState(win32::findChildById(window, wsBrokerDialogResources::kSaveWithGame), 1);
        win32::setWindowText(win32::findChildById(window, 550), "Stage");
        win32::sendMessage(window, win32::message::command, wsBrokerDialogResources::kOk, 0);
    });
    editor.runCommand(wsBrokerEditor::kBranchOptions);
    for (const char* name : {"Race/Car1/Lap", "race/car1/Deep/Time"})
    {
        SCOPED_TRACE(name);
        EXPECT_TRUE(broker.getSaveFlag(enName(name)));
        EXPECT_EQ(broker.getSaveFile(enName(name)), enName("Stage"));
    }
    EXPECT_TRUE(broker.getPlayerStateFlag(enName("Race/Car1/Lap"))); // left undecided
    for (const char* name : {"Race/Car10/Lap", "Other/Lap"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(broker.getSaveFlag(enName(name)));
        EXPECT_EQ(broker.getSaveFile(enName(name)), enName("__NO_SAVE"));
    }
}

TEST_F(wsBrokerEditorTest, ResetKeepsTheTreeUntilRefresh)
{
    broker.setInt(enName("Race/Stale"), 1);
    openEditor();
    // Reset empties the broker but does not touch the tree, so the stale leaf stays until the
    // refresh rebuilds it.
    editor.runCommand(wsBrokerEditor::kReset);
    EXPECT_TRUE(broker.isEmpty(enName("Race/Stale")));
    EXPECT_NE(at({"Race", "Stale [Int] [1]"}), 0u);
    editor.runCommand(wsBrokerEditor::kRefresh);
    EXPECT_EQ(at({"Race"}), 0u);
}

TEST_F(wsBrokerEditorTest, OpenCloseKeepsThePlacement)
{
    openEditor();
    EXPECT_TRUE(editor.isOpen());
    const wsWindow::Area area = editor.window().getWindowRect();
    EXPECT_EQ(area.left, 70);
    EXPECT_EQ(area.width, 280);
    EXPECT_EQ(area.height, 400);
    // Closing captures the place and the next opening applies it, so left is 30 then rather than
    // the default 70.
    editor.window().moveTo(30, 40);
    win32::sendMessage(editor.window().handle(), win32::message::systemCommand, win32::systemCommand::close, 0);
    EXPECT_FALSE(editor.isOpen());
    openEditor();
    EXPECT_EQ(editor.window().getWindowRect().left, 30);
}

} // namespace
