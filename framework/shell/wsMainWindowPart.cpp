/*
 * Connects the application's calls to a wsMainWindow and answers that window's questions as its
 * host. Calls come in through the wsMainWindowMenus side and go through mainWindow(), which makes
 * the wsMainWindow for the given application. The window calls back through the host side, which
 * passes on to wsSubsystems, gaManager and the application. The first call through mainWindow()
 * sets m_application, on which renderWindow depends.
 */
#include "framework/shell/wsMainWindowPart.h"

#include "framework/scene/enWorldReset.h"
#include "framework/scene/gaManager.h"
#include "framework/app/wsApplication.h"
#include "framework/debug/wsDebugWindow.h"
#include "framework/app/wsSubsystems.h"
#include "framework/app/wsTimeSmoother.h"

// Function statics make both objects once, so a later call installs the same pair again. The casts
// choose the interface under which each is installed.
void wsMainWindowPart::install()
{
    // Both live as long as the program: the log and the windows use them until the end.
    static wsDebugWindow* const s_debugWindow = new wsDebugWindow(true);
    static wsMainWindowPart* const s_part = new wsMainWindowPart(s_debugWindow);
    wsSubsystems::instance().install(static_cast<wsDebugOutput*>(s_debugWindow));
    wsSubsystems::instance().install(static_cast<wsMainWindowMenus*>(s_part));
}

wsMainWindowPart::wsMainWindowPart(wsDebugWindow* debugWindow) : m_debugWindow(debugWindow)
{
}

// The wsMainWindow is kept while the same application asks and replaced when another does.
// Replacing it drops its record of hidden editors, so hideEditors and reopenEditors must be given
// the same application.
wsMainWindow& wsMainWindowPart::mainWindow(wsApplication& application)
{
    if (m_application != &application)
    {
        m_application = &application;
        // Converted here because the host base is private: make_unique could not convert *this
        // itself.
        wsMainWindowHost& host = *this;
        m_mainWindow = std::make_unique<wsMainWindow>(application.getMainWindow(), host);
    }
    return *m_mainWindow;
}

void wsMainWindowPart::buildMenuBar(wsApplication& application)
{
    mainWindow(application).buildMenuBar();
}

void wsMainWindowPart::handleMessage(wsApplication& application, win32::WindowHandle window,
                                     win32::MessageId message, win32::WParam wParam, win32::LParam lParam)
{
    mainWindow(application).handleMessage(window, message, wParam, lParam);
}

void wsMainWindowPart::layoutWindowed(wsApplication& application)
{
    mainWindow(application).layoutWindowed();
}

void wsMainWindowPart::hideEditors(wsApplication& application)
{
    mainWindow(application).hideEditors();
}

void wsMainWindowPart::reopenEditors(wsApplication& application)
{
    mainWindow(application).reopenEditors();
}

// Null until mainWindow() has stored an application.
wsWindow* wsMainWindowPart::renderWindow()
{
    return m_application ? &m_application->getRenderHost().getWindow() : nullptr;
}

wsWindow* wsMainWindowPart::debugWindow()
{
    return m_debugWindow ? &m_debugWindow->getWindow() : nullptr;
}

bool wsMainWindowPart::gameWantsMenus()
{
    return wsSubsystems::instance().game().wantMenus();
}

void wsMainWindowPart::bodge(int number)
{
    gaManager::instance().bodge(number);
}

void wsMainWindowPart::timeSmootherSelfTest()
{
    wsTimeSmoother::selfTest();
}

// The reset has to come first; the other way round it would run on the scene just started.
void wsMainWindowPart::resetGame()
{
    resetWorld();
    wsSubsystems::instance().game().startScene();
}

wsEditorWindow* wsMainWindowPart::editor(wsEditorKind kind)
{
    return wsSubsystems::instance().editors().editor(kind);
}

int wsMainWindowPart::treeEditorCount()
{
    return wsSubsystems::instance().editors().treeEditorCount();
}

void wsMainWindowPart::bringTreeEditorToFront(int index)
{
    wsSubsystems::instance().editors().bringTreeEditorToFront(index);
}

void wsMainWindowPart::createToolWindow(wsWindow& parent)
{
    wsSubsystems::instance().editors().createToolWindow(parent);
}

std::unique_ptr<wsMainCmd> wsMainWindowPart::makeCommand(const char* className, int variant)
{
    return wsSubsystems::instance().editors().makeCommand(className, variant);
}

void wsMainWindowPart::sceneFileCommand(int id)
{
    wsSubsystems::instance().editors().sceneFileCommand(id);
}

void wsMainWindowPart::buildSceneMenu(wsMenuBar& bar)
{
    wsSubsystems::instance().editors().buildSceneMenu(bar);
}
