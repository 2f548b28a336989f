/*
 * Drives EditTool windows through the installed editor, as the main window does, and checks their
 * tree, menu bar, limit and closing. Each opening adds an entry to both the window manager and the
 * tree editor list, so many tests check the two counts together. Closing is requested by a system
 * command sent to the tree editor's window, and the message boxes it may raise are recorded and
 * answered from a queue. The fixture closes whatever a test leaves open, since both lists outlive
 * the test.
 */
#include "editor/tree/wsEditToolWindow.h"

#include "editor/host/wsEditor.h"
#include "editor/tests/wsEditorTestTools.h"
#include "editor/tools/wsEditTool.h"
#include "editor/tree/wsEditToolWindowManager.h"
#include "editor/tree/wsTreeEditor.h"
#include "editor/tree/wsTreeEditorList.h"
#include "framework/entities/enEntityManager.h"
#include "framework/shell/wsMainWindow.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"

#include <string>
#include <vector>

namespace
{

constexpr int kEditToolOpenCommand = 63;
// The first of a run of commands, one per open editor: 64 raises the editor at index 0, 67 the one
// at index 3.
constexpr int kEditToolFirstRaiseCommand = 64;

// The main window's host: the installed editor's tree editors.
class EditToolMainHost : public wsMainWindowHost
{
public:
    // Each call is passed on to the real editor, so commands sent to the main window act on the
    // same lists the tests inspect.
    int treeEditorCount() override { return wsEditor::instance().treeEditorCount(); }
    void bringTreeEditorToFront(int index) override { wsEditor::instance().bringTreeEditorToFront(index); }
    void createToolWindow(wsWindow& parent) override { wsEditor::instance().createToolWindow(parent); }
};

struct EditToolNoHandler : wsMessageHandler
{
    void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
};

// The texts of a menu's items, in order ("-" for a separator).
std::vector<std::string> editToolMenuTexts(win32::MenuHandle menu)
{
    std::vector<std::string> texts;
    for (int index = 0;; ++index)
    {
        // Reading past the last item gives no value, which is what ends the loop; an empty menu
        // returns an empty list.
        const std::optional<win32::MenuItem> item = win32::getMenuItem(menu, index);
        if (!item)
            return texts;
        texts.push_back((item->flags & win32::menuFlag::separator) != 0 ? "-" : item->text);
    }
}

class wsEditToolWindowTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        enEntityManager::instance().clear();
        ASSERT_TRUE(parent.create(&parentHandler, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        wsEditToolWindowManager& windows = wsEditToolWindowManager::instance();
        // Relies on close() taking the window off the manager's list, so that index 0 gives the
        // next window each time and null at the end.
        while (wsEditToolWindow* window = windows.at(0))
        {
            // With the flag cleared, closing doesn't stop to ask about changes a test left behind.
            if (window->tool())
                window->tool()->setChangesMade(false);
            window->close();
        }
        // Goes only after the tool windows opened on it are closed.
        parent.destroy();
        wsEditToolWindowManager::instance();
        wsTreeEditorList::instance();
        wsEditorWindowTest::TearDown();
    }

    // The index must be that of an open window: the pointer from at() is used without a check.
    static wsEditToolWindow& windowAt(int index) { return *wsEditToolWindowManager::instance().at(index); }
    static win32::WindowHandle treeOf(int index) { return windowAt(index).treeEditor()->tree().handle(); }
    // Sends what the title bar's close box sends, so the request takes the route through the tree
    // editor to its owner instead of calling close() directly.
    static void closeBox(int index)
    {
        win32::sendMessage(windowAt(index).treeEditor()->window().handle(), win32::message::systemCommand,
                           win32::systemCommand::close, 0);
    }

    // Declared before the window that uses it, so it is destroyed after it.
    EditToolNoHandler parentHandler;
    wsWindow parent;
};

TEST_F(wsEditToolWindowTest, OnlyTheOneOpenWindowGetsTheToolTree)
{
    wsEditor::instance().createToolWindow(parent);
    // Another window is open by now, so this one gets its tool but no nodes.
    wsEditor::instance().createToolWindow(parent);
    ASSERT_EQ(wsEditToolWindowManager::instance().openCount(), 2);
    EXPECT_EQ(wsEditor::instance().treeEditorCount(), 2);
    EXPECT_EQ(wsTreeEditorList::instance().at(0), windowAt(0).treeEditor());

    const win32::TreeItem game = win32::treeFirstRoot(treeOf(0));
    EXPECT_EQ(win32::treeItemText(treeOf(0), game), "Game");
    EXPECT_EQ(win32::treeItemText(treeOf(0), win32::treeFirstChild(treeOf(0), game)), "Entities");
    EXPECT_EQ(win32::treeFirstRoot(treeOf(1)), 0u) << "the second window's tree stays empty";
    ASSERT_NE(windowAt(1).tool(), nullptr);
    EXPECT_EQ(windowAt(1).tool()->getClassName(), enName("EditTool"));
}

TEST_F(wsEditToolWindowTest, TheMenuBarHoldsFileEditAndUpdate)
{
    wsEditor::instance().createToolWindow(parent);
    const win32::MenuHandle bar = win32::getMenu(windowAt(0).treeEditor()->window().handle());
    ASSERT_NE(bar, win32::MenuHandle::None);
    EXPECT_EQ(editToolMenuTexts(bar), (std::vector<std::string>{"&File", "&Edit", "&Update"}));
    // Takes an index on the bar and gives the texts of the popup that hangs from it.
    const auto popup = [&](int index) { return editToolMenuTexts(win32::getMenuItem(bar, index)->popup); };
    EXPECT_EQ(popup(0), (std::vector<std::string>{"&New", "&Save", "E&xit"}));
    EXPECT_EQ(popup(1), (std::vector<std::string>{"Cu&t", "&Copy", "&Paste", "-", "&Delete"}));
    EXPECT_EQ(popup(2), (std::vector<std::string>{"&Commit Changes", "C&ancel Changes"}));
    EXPECT_EQ(win32::getMenuItem(win32::getMenuItem(bar, 2)->popup, 1)->id, 8u);
}

TEST_F(wsEditToolWindowTest, TheMainWindowOpensTenAndRefusesTheEleventhAndRaisesByIndex)
{
    EditToolMainHost host;
    wsWindow main;
    wsMainWindow frame(main, host);
    ASSERT_TRUE(main.create(&frame, nullptr, win32::style::overlappedWindow));
    // The first ten commands each open an editor; the eleventh only raises the error box, so the
    // count stays at 10 with one request recorded.
    for (int opened = 0; opened < 11; ++opened)
        win32::sendMessage(main.handle(), win32::message::command, kEditToolOpenCommand, 0);
    EXPECT_EQ(wsEditor::instance().treeEditorCount(), 10);
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Maximum Number of Open Editors Reached");
    EXPECT_EQ(boxes.requests()[0].caption, "Editor");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);

    // 64 + 3 = 67 asks for the editor at index 3, the fourth one opened.
    win32::sendMessage(main.handle(), win32::message::command, kEditToolFirstRaiseCommand + 3, 0);
    EXPECT_EQ(win32::getForegroundWindow(), wsTreeEditorList::instance().at(3)->window().handle());
    // The window is destroyed while its handler still exists: locals go in reverse order, so frame
    // would otherwise be gone before main.
    main.destroy();
}

TEST_F(wsEditToolWindowTest, ClosingWithoutChangesAsksNothingAndGivesEverythingBack)
{
    wsEditor::instance().createToolWindow(parent);
    // Copied now, because the editor can't be asked for its handle once it is closed.
    const win32::WindowHandle editorWindow = windowAt(0).treeEditor()->window().handle();
    closeBox(0);
    EXPECT_TRUE(boxes.requests().empty());
    EXPECT_FALSE(win32::isWindow(editorWindow));
    EXPECT_EQ(wsEditToolWindowManager::instance().openCount(), 0);
    EXPECT_EQ(wsEditor::instance().treeEditorCount(), 0);
}

TEST_F(wsEditToolWindowTest, ChangesAreAskedAboutAndCancelKeepsTheWindow)
{
    wsEditor::instance().createToolWindow(parent);
    wsEditToolWindow& window = windowAt(0);
    window.tool()->setChangesMade(true);
    const win32::WindowHandle editorWindow = window.treeEditor()->window().handle();

    // Queued beforehand, since sendMessage() returns only after the box has been answered.
    boxes.queueAnswer(win32::MessageBoxAnswer::Cancel);
    closeBox(0);
    ASSERT_EQ(boxes.requests().size(), 1u);
    const win32::MessageBoxRequest& asked = boxes.requests()[0];
    EXPECT_EQ(asked.text, "Accept Changes Made?");
    EXPECT_EQ(asked.caption, "Close");
    EXPECT_EQ(asked.icon, win32::MessageBoxIcon::Question);
    EXPECT_EQ(asked.buttons, win32::MessageBoxButtons::YesNoCancel);
    EXPECT_EQ(asked.owner, win32::WindowHandle::None);
    EXPECT_TRUE(win32::isWindow(editorWindow));
    EXPECT_FALSE(window.isClosed());
    EXPECT_EQ(wsEditor::instance().treeEditorCount(), 1);
    // Cancel leaves the flag set as well, which is why the second attempt below asks again.
    EXPECT_TRUE(window.tool()->changesMade());

    // "No" still closes the window. The recorded requests add up, so the total becomes 2.
    boxes.queueAnswer(win32::MessageBoxAnswer::No);
    closeBox(0);
    EXPECT_EQ(boxes.requests().size(), 2u);
    EXPECT_FALSE(win32::isWindow(editorWindow));
    EXPECT_EQ(wsEditToolWindowManager::instance().openCount(), 0);
}

TEST_F(wsEditToolWindowTest, TheExitCommandOfTheMenuStopsAtTheTreeEditor)
{
    wsEditor::instance().createToolWindow(parent);
    const win32::WindowHandle editorWindow = windowAt(0).treeEditor()->window().handle();
    // The command goes to the tree editor's window, which keeps it from its owner, so nothing
    // closes.
    win32::sendMessage(editorWindow, win32::message::command, wsEditToolWindow::kExit, 0);
    EXPECT_TRUE(win32::isWindow(editorWindow));
    EXPECT_EQ(wsEditToolWindowManager::instance().openCount(), 1);
}

TEST_F(wsEditToolWindowTest, AWindowClosedWhileItsPanelRunsOutlivesItsOpening)
{
    win32::DialogScript script;
    // Runs inside createToolWindow(), while the parameters panel is up. The window is already on
    // the manager's list by then, so closeBox(0) finds it.
    script.add([&](win32::WindowHandle) {
        closeBox(0);
        // Both lists' next uses come while the opening still runs.
        wsTreeEditorList::instance();
        wsEditToolWindowManager::instance();
    });
    // Has to return normally although its window was closed halfway through; both counts are then
    // back at 0.
    wsEditor::instance().createToolWindow(parent);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(wsEditToolWindowManager::instance().openCount(), 0);
    EXPECT_EQ(wsEditor::instance().treeEditorCount(), 0);
}

} // namespace
