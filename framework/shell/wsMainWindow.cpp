/*
 * Routes the main window's messages to a rebuild of its menu bar or to a command dispatcher, and
 * lays out and hides the windows around it. A command id reaches onCommand, which offers it in
 * turn to the file menu, the host's scene menu and runTableCommand, then builds the bar anew.
 * runTableCommand looks in the command-object table, then the bodge table, then the tree editor
 * range, and last in a switch. Editors, commands and the other windows are reached through the
 * host, which may answer null for an absent one. hideEditors leaves its record in m_wereOpen for
 * reopenEditors.
 */
#include "framework/shell/wsMainWindow.h"

#include "core/broker/enBroker.h"
#include "core/files/myASync.h"
#include "core/text/enCommandLine.h"
#include "framework/debug/DependencyList.h"
#include "framework/debug/enCommandManager.h"
#include "framework/debug/enGameTester.h"
#include "framework/debug/wsDependencyMaker.h"
#include "framework/shell/wsCommandMenus.h"
#include "framework/shell/wsGameFileMenu.h"
#include "framework/shell/wsMenuBar.h"
#include "framework/shell/wsMessagePump.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/MessageBox.h"

#include <cstring>

namespace
{

// A debug command object of the command table: its class and variant.
struct CommandObject
{
    int id;
    const char* className;
    int variant;
};

// Searched before the bodge table and the switch, so an id listed here reaches neither of them.
// One class serves several ids through its variant: id 3 asks for wsMainCmdAudio with variant 2,
// id 5 for variant 4.
constexpr CommandObject kCommandObjects[] = {
    {1, "wsMainCmdMusic", 1},        {2, "wsMainCmdAudio", 1},       {3, "wsMainCmdAudio", 2},
    {4, "wsMainCmdAudio", 3},        {5, "wsMainCmdAudio", 4},       {7, "wsMainCmdVideo", 0},
    {12, "wsMainCmdEmpty", 0},       {13, "teViewModel", 5},         {24, "wsMainCmdPelmar", 0},
    {26, "teViewModel", 6},          {27, "teViewModel", 1},         {29, "wsMainCmdDovric", 0},
    {40, "wsMainCmdDump", 4},        {56, "wsMainCmdHitTestLine", 0}, {57, "wsMainCmdHitTestLine", 1},
    {58, "wsMainCmdHitTestLine", 2}, {60, "wsMainCmdViewModel", 0},  {61, "wsMainCmdDump", 2},
    {62, "teViewModel", 4},          {88, "wsMainCmdBuildData", 0},
};

// The game hook's debug builds: command id, bodge number.
constexpr int kBodges[][2] = {
    {14, 9}, {15, 10}, {16, 7}, {17, 2}, {18, 3}, {25, 3}, {19, 4}, {33, 4},
    {20, 5}, {34, 5},  {23, 11}, {30, 1}, {31, 2}, {32, 0},
};

constexpr int kFirstTreeEditorCommand = 64; // 64 to 73: tree editor 0 to 9

// The Flow Builder closes too: a window left over a new scene builds on what it no longer shows.
constexpr wsEditorKind kHiddenOrder[] = {wsEditorKind::Marker, wsEditorKind::Particle, wsEditorKind::Broker,
                                         wsEditorKind::Egg, wsEditorKind::FlowBuilder};

// The ids after which onCommand builds the menu bar twice. All four are in kCommandObjects, as the
// test counts only once runTableCommand has answered true.
bool rebuildsTwice(int id)
{
    return id == 3 || id == 4 || id == 5 || id == 7;
}

// The pointer may be null, and a wsWindow object may hold no window, its handle then being None.
bool exists(const wsWindow* window)
{
    return window && window->handle() != win32::WindowHandle::None;
}

} // namespace

wsMainWindow::wsMainWindow(wsWindow& window, wsMainWindowHost& host) : m_window(window), m_host(host)
{
}

// An argument equal to kEditorArgument, letter for letter, settles it without a look at the
// broker. The broker value is read only after isDefined has found it, so a missing value counts as
// false.
bool wsMainWindow::menusEnabled()
{
    const enCommandLine& arguments = enCommandLine::instance();
    for (int i = 0; i < arguments.getCount(); ++i)
    {
        if (std::strcmp(arguments.get(i), kEditorArgument) == 0)
            return true;
    }
    enBroker& broker = enBroker::instance();
    const enName path("Menues/Enabled");
    return broker.isDefined(path) && broker.getBool(path);
}

// The builder lives only for this call: create frees the bar the window had, the calls after it
// append to the new one in their order, and attach hands it to the window. An early return leaves
// the present bar and accelerators as they are.
void wsMainWindow::buildMenuBar()
{
    if (!exists(&m_window) || !menusEnabled() || !m_host.gameWantsMenus())
        return;
    wsMenuBar bar;
    bar.create(m_window);
    wsGameFileMenu(*this).build(bar);
    m_host.buildSceneMenu(bar);
    wsGameFileMenu(*this).buildFiles(bar);
    wsCommandMenus::buildEditors(bar, m_host.treeEditorCount());
    wsCommandMenus::buildDebug(bar);
    bar.attach();
    wsMessagePump::instance().setAccelerators(m_window.handle(), wsCommandMenus::accelerators());
}

void wsMainWindow::handleMessage(win32::WindowHandle, win32::MessageId message, win32::WParam wParam,
                                 win32::LParam)
{
    switch (message)
    {
    case win32::message::command:
        // The low 16 bits hold the command id. With wParam 0x00010040 the mask leaves 0x40, so
        // onCommand gets 64, the first tree editor.
        onCommand(static_cast<int>(wParam & 0xFFFFu));
        break;
    case win32::message::paint:
        buildMenuBar();
        break;
    case win32::message::systemCommand:
        if (wParam == win32::systemCommand::close)
            wsMessagePump::instance().quit();
        break;
    }
}

void wsMainWindow::onCommand(int id)
{
    wsGameFileMenu(*this).onCommand(id);
    m_host.sceneFileCommand(id);
    // runTableCommand stands first in the condition because it must run for every id. Id 3 makes a
    // command object and gives two rebuilds; id 1 also answers true but gives one; id 14 goes to
    // the bodge table, answers false and gives one.
    if (runTableCommand(id) && rebuildsTwice(id))
        buildMenuBar();
    buildMenuBar();
}

// Ownership of the new command passes from the host to the command manager. With no such command
// nothing is executed, yet runTableCommand still answers true.
void wsMainWindow::runCommand(const char* className, int variant)
{
    if (std::unique_ptr<wsMainCmd> command = m_host.makeCommand(className, variant))
        enCommandManager::instance().execute(std::move(command));
}

// True when the id made a command object.
bool wsMainWindow::runTableCommand(int id)
{
    for (const CommandObject& object : kCommandObjects)
    {
        if (object.id == id)
        {
            runCommand(object.className, object.variant);
            return true;
        }
    }
    // Several ids may share a number: 18 and 25 both send 3, 19 and 33 both send 4.
    for (const auto& bodge : kBodges)
    {
        if (bodge[0] == id)
        {
            m_host.bodge(bodge[1]);
            return false;
        }
    }
    // Id 66 gives index 2, which needs at least three open tree editors; otherwise the id is
    // dropped. The range ends at 73, so 74 goes on to the switch.
    if (id >= kFirstTreeEditorCommand && id < kFirstTreeEditorCommand + kMaxTreeEditors)
    {
        const int index = id - kFirstTreeEditorCommand;
        if (index < m_host.treeEditorCount())
            m_host.bringTreeEditorToFront(index);
        return false;
    }
    switch (id)
    {
    case 0:
        myASync::selfTest();
        break;
    case 8:
        DependencyList::selfTest();
        break;
    case 9:
    {
        const std::unique_ptr<DependencyList> list = wsDependencyMaker::make();
        const DependencyLayers layers = list->sort();
        list->dump();
        layers.dump();
        break;
    }
    case 10:
        DependencyLayers::selfTest();
        break;
    case 11:
        DependencyList::makeTestList().dump();
        break;
    case 28:
        m_host.timeSmootherSelfTest();
        break;
    case 37:
        enGameTester::run();
        break;
    case 39:
        openEditorWindow(wsEditorKind::Broker);
        break;
    case 46:
        openEditorWindow(wsEditorKind::Egg);
        break;
    case 47:
        // Quitting only posts a message, so onCommand still finishes with its rebuild of the bar.
        wsMessagePump::instance().quit();
        break;
    case 48:
        openEditorWindow(wsEditorKind::FlowBuilder);
        break;
    case 59:
        openEditorWindow(wsEditorKind::Marker);
        break;
    case 63:
        openEditor();
        break;
    case 74:
        openEditorWindow(wsEditorKind::Particle);
        break;
    case 87:
        layoutWindowed();
        break;
    default:
        break;
    }
    return false;
}

void wsMainWindow::openEditorWindow(wsEditorKind kind)
{
    if (wsEditorWindow* editor = m_host.editor(kind))
        editor->open(m_window);
}

void wsMainWindow::openEditor()
{
    // With nine open a tenth is still made; the limit matches the ten ids that bring a tree editor
    // to the front.
    if (m_host.treeEditorCount() >= kMaxTreeEditors)
    {
        win32::messageBox(win32::WindowHandle::None, "Maximum Number of Open Editors Reached", "Editor",
                          win32::MessageBoxIcon::Error);
        return;
    }
    m_host.createToolWindow(m_window);
    buildMenuBar();
}

void wsMainWindow::layoutWindowed()
{
    wsWindow* render = m_host.renderWindow();
    wsWindow* debug = m_host.debugWindow();
    const bool mainExists = exists(&m_window);

    win32::Point origin;
    if (mainExists)
    {
        m_window.setClientSize(kClientWidth, kClientHeight);
        m_window.centre();
        // Read after centring, which moves the corner from which the other two windows are placed.
        origin = m_window.clientOrigin();
    }

    // Used as it stands when there is no render window, leaving the debug window 650 - 480 = 170
    // high.
    win32::Size renderSize{kRenderWidth, kRenderHeight};
    if (exists(render))
    {
        render->setClientSize(kRenderWidth, kRenderHeight);
        // The outer size, frame included, is what has to fit: a window of 656 by 519 would sit
        // (800 - 656) / 2 = 72 from the left and leave 650 - 519 = 131 for the debug window.
        renderSize = render->getWindowSize();
        if (mainExists)
            render->moveTo((kClientWidth - renderSize.width) / 2 + origin.x, origin.y);
        else
            render->centre();
    }

    if (exists(debug))
        debug->moveResize(origin.x, origin.y + renderSize.height, kClientWidth, kClientHeight - renderSize.height);
}

void wsMainWindow::hideEditors()
{
    // Starts a fresh record, so only editors open at this call are reopened later.
    m_wereOpen.fill(false);
    for (wsEditorKind kind : kHiddenOrder)
    {
        wsEditorWindow* editor = m_host.editor(kind);
        if (editor && editor->isOpen())
        {
            editor->close();
            m_wereOpen[static_cast<std::size_t>(kind)] = true;
        }
    }
}

void wsMainWindow::reopenEditors()
{
    for (wsEditorKind kind : kHiddenOrder)
    {
        if (m_wereOpen[static_cast<std::size_t>(kind)])
            openEditorWindow(kind);
    }
    m_wereOpen.fill(false);
    // Comes last, because opening an editor can put it in front of the main window.
    m_window.bringToFront();
}
