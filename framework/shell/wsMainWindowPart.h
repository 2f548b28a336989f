#pragma once

#include "framework/shell/wsMainWindow.h"
#include "framework/shell/wsMainWindowMenus.h"

#include <memory>

class wsDebugWindow;

// The main window's menus, layout and editors as the application reaches them:
// a wsMainWindow over the application's main window, whose host is the
// application (its render window), the game services, the game hook and the
// debug window. install() puts it and the debug window into wsSubsystems.
class wsMainWindowPart : public wsMainWindowMenus, private wsMainWindowHost
{
public:
    // The program's debug window and main-window part, made on first use and
    // never destroyed, installed into wsSubsystems.
    static void install();

    explicit wsMainWindowPart(wsDebugWindow* debugWindow);

    void buildMenuBar(wsApplication& application) override;
    void handleMessage(wsApplication& application, win32::WindowHandle window, win32::MessageId message,
                       win32::WParam wParam, win32::LParam lParam) override;
    void layoutWindowed(wsApplication& application) override;
    void hideEditors(wsApplication& application) override;
    void reopenEditors(wsApplication& application) override;

private:
    wsMainWindow& mainWindow(wsApplication& application);

    wsWindow* renderWindow() override;
    wsWindow* debugWindow() override;
    bool gameWantsMenus() override;
    void bodge(int number) override;
    void timeSmootherSelfTest() override;
    void resetGame() override;
    // The editor's hooks go to the editor installed in wsSubsystems.
    wsEditorWindow* editor(wsEditorKind kind) override;
    int treeEditorCount() override;
    void bringTreeEditorToFront(int index) override;
    void createToolWindow(wsWindow& parent) override;
    std::unique_ptr<wsMainCmd> makeCommand(const char* className, int variant) override;
    void sceneFileCommand(int id) override;
    void buildSceneMenu(wsMenuBar& bar) override;

    wsDebugWindow* m_debugWindow;
    wsApplication* m_application = nullptr;
    std::unique_ptr<wsMainWindow> m_mainWindow;
};
