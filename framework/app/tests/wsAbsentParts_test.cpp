/*
 * Runs the default device, editor, debug window and menu classes directly, with nothing derived
 * from them put in their place. A log capture around the calls compares the whole text, so a
 * notice that is repeated, missing or reworded fails a test. Successful starts are checked along
 * with the notices, because the application can only go on if an absent part does not report
 * failure. The last two tests cover what the default debug window and menus still do: pass text on
 * and end the message loop.
 */
#include "core/tests/enLogCapture.h"
#include "framework/app/wsApplication.h"
#include "framework/shell/wsMessagePump.h"
#include "framework/app/wsSubsystems.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/DebugOutput.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The absent parts start as present but empty devices would, so the program runs without them, and each
// says once, at its first start, that it is absent.
TEST(wsAbsentParts, StartAsEmptyDevicesAndSayOnceThatTheyAreAbsent)
{
    wsWindow window;
    struct Case
    {
        const char* line;
        // True means the start succeeded; for the flow loader maker a null loader counts as
        // success.
        std::function<bool()> start; // the part's start, made twice
    };
    wsGraphicsDevice graphics;
    wsVideoDevice video;
    wsInputDevice input;
    wsSoundDevice sound;
    wsNetworkDevice network;
    wsFlowLoaderMaker flowLoaders;
    wsTextLanguage texts;
    // The lambdas capture the parts by reference, so both calls of a start reach the same object
    // and the second one finds its notice already given.
    const std::vector<Case> cases = {
        {"wsDxGraphics: absent - nothing is drawn\n", [&] { return graphics.init(window); }},
        {"wsDsVideo: absent - no video plays\n", [&] { return video.setWindow(window); }},
        {"wsInputManager: absent - no keyboard or controller is read\n", [&] { return input.init(window); }},
        {"wsDsSoundManager: absent - the game is silent\n", [&] { return sound.init(window); }},
        {"wsWinsock: absent - no network play\n", [&] { return network.startup(); }},
        {"enFlowLoader: absent - no flow data\n", [&] { return flowLoaders.make() == nullptr; }},
        {"gaLocal: absent - the language is not applied\n", [&] {
             texts.setLanguage(1);
             return true;
         }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.line);
        // A new capture for each case keeps the notices of the earlier parts out of the
        // comparison.
        enLogCapture log;
        EXPECT_TRUE(test.start());
        EXPECT_TRUE(test.start());
        EXPECT_EQ(log.text(), test.line);
    }
    EXPECT_TRUE(graphics.isWindowed());
}

TEST(wsAbsentParts, TheAbsentEditorHasNoOpenWindowAndSaysOnceThatItIsAbsent)
{
    wsEditorHost editors;
    wsWindow parent;
    enLogCapture log;
    // Asking which windows are open, as hiding them around a scene load does, is silent.
    for (wsEditorKind kind : {wsEditorKind::Marker, wsEditorKind::Particle, wsEditorKind::Broker, wsEditorKind::Egg,
                              wsEditorKind::FlowBuilder})
    {
        ASSERT_NE(editors.editor(kind), nullptr);
        EXPECT_FALSE(editors.editor(kind)->isOpen());
    }
    EXPECT_EQ(editors.treeEditorCount(), 0);
    editors.sceneFileCommand(39);
    EXPECT_EQ(log.text(), "");

    // The first request that needs a real editor gives the notice. The three calls after it must
    // add nothing, as the log is compared with a single line.
    EXPECT_FALSE(editors.editor(wsEditorKind::Egg)->open(parent));
    EXPECT_EQ(editors.makeCommand("wsMainCmdMusic", 1), nullptr);
    editors.createToolWindow(parent);
    editors.bringTreeEditorToFront(0);
    EXPECT_EQ(log.text(), "wsEditor: absent - no editor windows or debug commands\n");
}

TEST(wsAbsentParts, DebugWindowHandsItsTextToTheDebuggerOnlyWhileOpen)
{
    win32::DebugOutputRecorder debugger;
    wsDebugOutput debugWindow;
    debugWindow.write("before\n");
    {
        // The capture ends with this block, and it keeps the notice out of the debugger's text,
        // which at the end must hold only what was written while the window was open.
        enLogCapture log;
        EXPECT_TRUE(debugWindow.open(nullptr, 0, false));
        EXPECT_EQ(log.text(), "wsDebugWindow: absent - the log goes to the debugger output\n");
    }
    debugWindow.write("open\n");
    debugWindow.close();
    debugWindow.write("after\n");
    EXPECT_EQ(debugger.joined(), "open\n");
}

TEST(wsAbsentParts, MenusBuildNoBarButTheCloseCommandStillEndsTheLoop)
{
    wsApplication application;
    wsMainWindowMenus menus;
    {
        enLogCapture log;
        menus.buildMenuBar(application);
        menus.buildMenuBar(application);
        EXPECT_EQ(log.text(), "wsMenuBar: absent - the main window has no menu bar\n");
    }
    // Shows that the loop is still running beforehand, so the false at the end can only come from
    // the close command.
    ASSERT_TRUE(wsMessagePump::instance().pump());
    // A plain close message leaves the loop running; the same request as a system command, with
    // close in the first parameter, ends it.
    menus.handleMessage(application, win32::WindowHandle::None, win32::message::close, 0, 0);
    EXPECT_TRUE(wsMessagePump::instance().pump()) << "only the close command of the system menu";
    menus.handleMessage(application, win32::WindowHandle::None, win32::message::systemCommand,
                        win32::systemCommand::close, 0);
    EXPECT_FALSE(wsMessagePump::instance().pump());
}
