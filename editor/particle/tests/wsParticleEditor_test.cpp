/*
 * Drives the particle editor window by its commands and checks the record table and the list rows
 * afterwards. A test fills the process-wide table, opens the editor on it, picks rows through a
 * faked click and runs a command. Row i of the list and record i of the table stand for the same
 * record, so comparing the two name lists shows that a command also updated the window. Where a
 * command opens a dialog, its script steps must be added first, because the dialog runs to its end
 * inside runCommand.
 */
#include "editor/particle/wsParticleEditor.h"

#include "editor/dialogs/wsEditNameDialog.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/effects/enParticleRecordManager.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <string>
#include <vector>

namespace
{

class wsParticleEditorTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        // The table is a singleton and would carry records over from an earlier test. The tests
        // count on "particle/seed" at index 0 afterwards, so the first added record is row 1.
        table.reset();
        // A fatal failure here skips the test body, so no test opens the editor on a missing
        // parent.
        ASSERT_TRUE(parent.create(&parentHandler, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The editor closes first, while its parent window and the records it lists still exist.
        editor.close();
        parent.destroy();
        table.reset();
        wsEditorWindowTest::TearDown();
    }

    // The mass works as a marker: when two records meet under one name, it tells whose values
    // survived.
    void add(const char* name, float mass = 1.0f)
    {
        enParticleRecord record(enName{name});
        record.mass = mass;
        table.addOrReplace(record);
    }
    void openEditor() { ASSERT_TRUE(editor.open(parent)); }
    // Selects the rows, then clicks the first as the list tells its parent.
    void selectRows(std::initializer_list<int> rows)
    {
        const win32::WindowHandle list = editor.list()->handle();
        // Old selections are cleared first, so the selection ends up as exactly the given rows.
        for (int i = 0; i < win32::listCount(list); ++i)
            win32::listSetSelected(list, i, false);
        for (int row : rows)
            win32::listSetSelected(list, row, true);
        // The header names the list and the click but no row, so the editor has to take the row
        // from the list's own state. That is why the selection is set before the click is sent.
        win32::NotifyHeader header{list, 0, win32::notifyCode::click};
        win32::sendMessage(editor.window().handle(), win32::message::notify, 0,
                           reinterpret_cast<win32::LParam>(&header));
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int i = 0; i < table.getCount(); ++i)
            out.push_back(table.get(i).name.getText());
        return out;
    }
    // A row without readable text becomes "" instead of being skipped, so it shows up as a
    // mismatch at its own place.
    std::vector<std::string> rows()
    {
        std::vector<std::string> out;
        const win32::WindowHandle list = editor.list()->handle();
        for (int i = 0; i < win32::listCount(list); ++i)
            out.push_back(win32::listItemText(list, i, 0).value_or(""));
        return out;
    }
    // The Edit Name dialog's step: types the name (or keeps it), then OK.
    static void nameInDialog(win32::DialogScript& script, const char* name)
    {
        // The step runs later, inside runCommand, and holds the bare pointer; the name must live
        // until then, as a string literal does.
        script.add([name](win32::WindowHandle window) {
            if (name)
                win32::setWindowText(win32::findChildById(window, wsEditNameDialog::kNameField), name);
            // Posted, not sent: the dialog handles Enter from its message loop after this step has
            // returned.
            win32::postKey(window, win32::key::enter);
        });
    }

    struct NoHandler : wsMessageHandler
    {
        void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
    } parentHandler;
    wsWindow parent;
    enParticleRecordManager& table = enParticleRecordManager::instance();
    // Built from the reference declared just above, so table must stay ahead of editor.
    wsParticleEditor editor{table};
};

TEST_F(wsParticleEditorTest, OpensListingEveryRecordAtItsPlace)
{
    add("smoke");
    openEditor();
    EXPECT_EQ(rows(), (std::vector<std::string>{"particle/seed", "smoke"}));
    EXPECT_EQ(win32::getWindowText(editor.window().handle()), "Particle Editor");
    EXPECT_EQ(editor.window().getWindowRect().width, 240) << "its whole menu bar in one line";
    EXPECT_EQ(editor.window().getWindowRect().height, 400);
    selectRows({1});
    EXPECT_EQ(editor.currentName(), enName("smoke"));
    EXPECT_EQ(win32::getWindowText(editor.window().handle()), "Editing Particle Record [smoke]");
    // Refresh also drops the current record, which is why the title falls back to the plain one.
    editor.runCommand(wsParticleEditor::kRefresh);
    EXPECT_EQ(win32::getWindowText(editor.window().handle()), "Particle Editor");
    EXPECT_EQ(rows(), names());
}

TEST_F(wsParticleEditorTest, NewOverAnExistingNameGivesADefaultRecordSpawningItself)
{
    add("smoke", 5.0f);
    openEditor();
    win32::DialogScript script;
    std::string offered;
    script.add([&](win32::WindowHandle window) {
        offered = win32::getWindowText(win32::findChildById(window, wsEditNameDialog::kNameField));
        win32::setWindowText(win32::findChildById(window, wsEditNameDialog::kNameField), "smoke");
        win32::postKey(window, win32::key::enter);
    });
    editor.runCommand(wsParticleEditor::kNew);
    EXPECT_EQ(offered, "DefaultParticleName");
    ASSERT_EQ(names(), (std::vector<std::string>{"particle/seed", "smoke"}));
    // The new record took over index 1: the mass of 5 is gone and no third record appeared.
    const enParticleRecord& made = table.get(1);
    EXPECT_EQ(made.mass, enParticleRecord().mass);
    EXPECT_EQ(made.birthSpawnClassName1, enName("smoke"));
    EXPECT_EQ(made.birthSpawnClassName2, enName("smoke"));
    // The expected model is worked out from the editor's own catalogue, so the test holds both
    // with and without model files present.
    enName model;
    if (!editor.models().nameAt(0, model))
        model = enName("not set");
    EXPECT_EQ(made.modelName, model);
}

TEST_F(wsParticleEditorTest, CopyAndPasteAddCopiesOnce)
{
    add("smoke");
    add("spark");
    openEditor();
    selectRows({1, 2});
    editor.runCommand(wsParticleEditor::kCopy);
    editor.runCommand(wsParticleEditor::kPaste);
    EXPECT_EQ(names(), (std::vector<std::string>{"particle/seed", "smoke", "spark", "Copy of smoke", "Copy of spark"}));
    // The second paste makes the same two names again, which replace the first copies: 1 seed + 2
    // originals + 2 copies stay 5.
    editor.runCommand(wsParticleEditor::kPaste);
    EXPECT_EQ(table.getCount(), 5);
    // Row 3 is "Copy of smoke"; copying a copy puts the prefix in front once more.
    selectRows({3});
    editor.runCommand(wsParticleEditor::kCopy);
    editor.runCommand(wsParticleEditor::kPaste);
    EXPECT_EQ(names().back(), "Copy of Copy of smoke");
    EXPECT_EQ(rows(), names());
}

TEST_F(wsParticleEditorTest, CutTakesTheRowsIntoTheClipboard)
{
    add("smoke");
    add("spark");
    openEditor();
    selectRows({2});
    editor.runCommand(wsParticleEditor::kCut);
    EXPECT_EQ(names(), (std::vector<std::string>{"particle/seed", "smoke"}));
    EXPECT_EQ(editor.currentIndex(), -1);
    // The pasted record gets the prefix even though the cut left the name "spark" free.
    editor.runCommand(wsParticleEditor::kPaste);
    EXPECT_EQ(names().back(), "Copy of spark");
}

TEST_F(wsParticleEditorTest, RemoveTakesExactlyTheSelectedRows)
{
    for (const char* name : {"a", "b", "c", "d", "e"})
        add(name);
    openEditor();
    // Rows 1, 2 and 4 are a, b and d. Once a is gone, c sits at index 2, so removing by the old
    // numbers in rising order would take c instead of b.
    selectRows({1, 2, 4});
    editor.runCommand(wsParticleEditor::kRemove);
    EXPECT_EQ(names(), (std::vector<std::string>{"particle/seed", "c", "e"}));
    EXPECT_EQ(rows(), names());
}

TEST_F(wsParticleEditorTest, RenameOverAnExistingNameLeavesOneRecordWithTheRenamedValues)
{
    add("a", 7.0f);
    add("b", 3.0f);
    openEditor();
    selectRows({1});
    win32::DialogScript script;
    nameInDialog(script, "b");
    editor.runCommand(wsParticleEditor::kRename);
    ASSERT_EQ(names(), (std::vector<std::string>{"particle/seed", "b"}));
    // The mass of 7 shows that the renamed record replaced the old "b", whose mass was 3.
    EXPECT_EQ(table.get(1).mass, 7.0f);
    EXPECT_EQ(editor.currentName(), enName("a")); // until the next click
}

TEST_F(wsParticleEditorTest, EditStoresOnlyAnAcceptedCopy)
{
    add("smoke", 2.0f);
    openEditor();
    selectRows({1});
    // Shows a tab of the open dialog; sets a field of the page shown.
    const auto showTab = [](win32::WindowHandle window, int tab) {
        for (win32::WindowHandle child : win32::getChildren(window))
        {
            // Pages are children of the dialog as well; the tab control is told apart by having
            // tabs.
            if (win32::tabCount(child) <= 0)
                continue;
            win32::tabSetCurrent(child, tab);
            // Setting the tab from code sends no notification, so the dialog would keep its old
            // page without this one.
            win32::NotifyHeader header{child, 0, win32::notifyCode::tabSelectionChanged};
            win32::sendMessage(window, win32::message::notify, 0, reinterpret_cast<win32::LParam>(&header));
        }
    };
    // Fields are children of a page and not of the dialog itself, hence the search one level down.
    const auto setField = [](win32::WindowHandle window, int id, const char* text) {
        for (win32::WindowHandle child : win32::getChildren(window))
            if (win32::WindowHandle field = win32::findChildById(child, static_cast<std::uint32_t>(id));
                field != win32::WindowHandle::None)
                win32::setWindowText(field, text);
    };
    win32::DialogScript script;
    // A change on "Size", a switch to "Speed", then Cancel: the table keeps its record.
    script.add([&](win32::WindowHandle window) {
        showTab(window, 3);
        setField(window, 1106, "9");
        showTab(window, 4);
        win32::sendMessage(window, win32::message::command, win32::idCancel, 0);
    });
    // Each dialog uses up one step, so this one serves the second kEdit. Field 1085 on tab 1 is
    // the mass.
    script.add([&](win32::WindowHandle window) {
        showTab(window, 1);
        setField(window, 1085, "6");
        win32::sendMessage(window, win32::message::command, win32::idOk, 0);
    });
    editor.runCommand(wsParticleEditor::kEdit);
    EXPECT_EQ(table.get(1).sizeInitial, enParticleRecord().sizeInitial);
    editor.runCommand(wsParticleEditor::kEdit);
    EXPECT_EQ(table.get(1).mass, 6.0f);
    EXPECT_EQ(table.get(1).name, enName("smoke"));
    EXPECT_TRUE(script.done());

    // Two rows selected: nothing happens.
    selectRows({0, 1});
    editor.runCommand(wsParticleEditor::kEdit);
    // Still the two dialogs from above: no third one opened.
    EXPECT_EQ(script.shown().size(), 2u);
}

} // namespace
