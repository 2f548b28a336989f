/*
 * Wires a real application, debug window and main-window part together over a headless display and
 * checks that menu commands, editor calls and layout pass between them. The fixture installs the
 * debug window and the part as subsystems before it creates the main window, and the tests then
 * send that window command messages as a menu would. Editor work goes to whichever editor host is
 * installed, and the tests swap that host to show both the absent and the present case.
 */
#include "framework/shell/wsMainWindowPart.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "framework/shell/tests/wsMenuText.h"
#include "framework/app/wsApplication.h"
#include "framework/debug/wsDebugWindow.h"
#include "framework/shell/wsMessagePump.h"
#include "framework/app/wsSubsystems.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

constexpr std::uint32_t kFrameStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;

// The application with the debug window and the main-window part installed,
// its main window made as set-up makes it.
class wsMainWindowPartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = win32::setDisplayBackend(&display);
        // The menu bar is built only while this entry is true.
        enBroker::instance().setBool(kMenusEnabled, true);
        wsSubsystems::instance().install(static_cast<wsDebugOutput*>(&debug));
        // The casts pick the interface, and with it the slot, under which each object is
        // installed.
        wsSubsystems::instance().install(static_cast<wsMainWindowMenus*>(&part));
        ASSERT_TRUE(application.getMainWindow().create(&application, nullptr, kFrameStyle));
    }
    void TearDown() override
    {
        // Windows go first and the message queue is emptied after them, so that a quit message
        // left by the Exit test cannot end another test's loop.
        debug.close();
        application.getRenderHost().getWindow().destroy();
        application.getMainWindow().destroy();
        // The pump returns false when it meets the quit message, so the loop goes on until a pass
        // without one.
        while (!wsMessagePump::instance().pump())
        {
        }
        wsSubsystems::instance().restoreDefaults();
        enBroker::instance().clearEntry(kMenusEnabled);
        win32::setDisplayBackend(m_previous);
    }

    const enName kMenusEnabled{"Menues/Enabled"};
    win32::HeadlessDisplay display;
    wsDebugWindow debug;
    // Takes the address of the debug window, which is therefore declared before it.
    wsMainWindowPart part{&debug};
    wsApplication application;

private:
    win32::DisplayBackend* m_previous = nullptr;
};

TEST_F(wsMainWindowPartTest, TheApplicationsMainWindowGetsItsMenuBarAndCommands)
{
    application.buildMenuBar();
    const win32::WindowHandle main = application.getMainWindow().handle();
    // The absent editor adds no scene popup: the game's popup, then the files'.
    EXPECT_EQ(menuText(win32::getMenu(main)).rfind("&Game{&Reset...(50), -, E&xit(47)}, &Files{", 0), 0u);

    win32::sendMessage(main, win32::message::command, win32::packCommand(47), 0);
    EXPECT_FALSE(wsMessagePump::instance().pump()) << "Exit ends the main loop";
}

TEST_F(wsMainWindowPartTest, EditorCommandsWithoutTheEditorSayOnceThatItIsAbsent)
{
    const win32::WindowHandle main = application.getMainWindow().handle();
    // One id for each route that needs the editor, since each has to reach the notice by itself.
    const struct
    {
        const char* edge;
        int id;
    } cases[] = {
        {"a debug command object", 1},
        {"an editor window", 39},
        {"a tool window", 63},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        wsEditorHost absent; // a fresh notice for each case
        wsSubsystems::instance().install(&absent);
        enLogCapture log;
        win32::sendMessage(main, win32::message::command, win32::packCommand(c.id), 0);
        win32::sendMessage(main, win32::message::command, win32::packCommand(c.id), 0);
        // The command was sent twice, and an exact match leaves room for a single notice.
        EXPECT_EQ(log.text(), "wsEditor: absent - no editor windows or debug commands\n");
        // The absent host lives only for this pass, so its pointer is taken out before it is
        // destroyed.
        wsSubsystems::instance().install(static_cast<wsEditorHost*>(nullptr));
    }
}

TEST_F(wsMainWindowPartTest, TheInstalledEditorServesTheMainWindow)
{
    // Notes its calls and makes no command object, so the null result is also shown to be
    // acceptable to the main window.
    struct Editor : wsEditorHost
    {
        std::vector<std::string> calls;
        std::unique_ptr<wsMainCmd> makeCommand(const char* className, int variant) override
        {
            calls.push_back(std::string(className) + " " + std::to_string(variant));
            return nullptr;
        }
        void sceneFileCommand(int id) override { calls.push_back("scene file " + std::to_string(id)); }
    } editor;
    wsSubsystems::instance().install(&editor);
    enLogCapture log;
    win32::sendMessage(application.getMainWindow().handle(), win32::message::command, win32::packCommand(2), 0);
    // One command makes two calls, and the scene-file call comes before the command is made.
    EXPECT_EQ(editor.calls, (std::vector<std::string>{"scene file 2", "wsMainCmdAudio 1"}));
    EXPECT_EQ(log.text(), "");
}

TEST_F(wsMainWindowPartTest, TheLayoutPlacesTheApplicationsRenderAndDebugWindows)
{
    wsWindow& main = application.getMainWindow();
    application.buildMenuBar();
    ASSERT_TRUE(application.getRenderHost().createWindow(main));
    ASSERT_TRUE(debug.open(&main, win32::style::overlappedWindow | win32::style::vScroll, false));

    application.layoutWindowed();
    const win32::Point origin = main.clientOrigin();
    const wsWindow::Area render = application.getRenderHost().getWindow().getWindowRect();
    EXPECT_EQ(application.getRenderHost().getWindow().getClientSize(), (win32::Size{640, 480}));
    // Centred in a client area 800 wide: a render window 648 wide overall would start 76 to the
    // right of the origin.
    EXPECT_EQ(render.left, (800 - render.width) / 2 + origin.x);
    EXPECT_EQ(render.top, origin.y);
    const wsWindow::Area below = debug.getWindow().getWindowRect();
    EXPECT_EQ(below.left, origin.x);
    EXPECT_EQ(below.top, origin.y + render.height);
    EXPECT_EQ(below.width, 800);
    // The debug window gets what the render window leaves of the 650 high client area, counted
    // with the frame and caption.
    EXPECT_EQ(below.height, 650 - render.height);
}

} // namespace
