#pragma once

#include "framework/shell/wsMainWindowHost.h"
#include "framework/shell/wsMessageHandler.h"

#include <array>

class wsWindow;

// The frame of the program when menus are enabled: the main window's menu bar
// (rebuilt at every paint and after every command), its messages, the debug
// command dispatcher, the opening of tree editors up to ten, the windowed
// layout of the render and debug windows inside it, and the hiding and
// re-opening of editors around loads. It works on a main window it does not
// own and reaches everything else through its host. Main thread only.
class wsMainWindow : public wsMessageHandler
{
public:
    static constexpr int kClientWidth = 800;
    static constexpr int kClientHeight = 650;
    static constexpr int kRenderWidth = 640;
    static constexpr int kRenderHeight = 480;
    static constexpr int kMaxTreeEditors = 10;

    wsMainWindow(wsWindow& window, wsMainWindowHost& host);

    static constexpr const char* kEditorArgument = "-editor";

    // True when the broker value "Menues/Enabled" exists and is true, or the
    // command line holds "-editor" (which turns the menus on for this run
    // only: the value itself, and so the saved game file, stays as it was).
    static bool menusEnabled();

    // Only while the main window exists, menus are enabled and the game wants them.
    void buildMenuBar();
    // Command: onCommand; paint: the menu bar again; the close command: the
    // main loop ends at its next pass (the window stays until shut-down).
    void handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                       win32::LParam lParam) override;
    void onCommand(int id);
    // Another tree editor, or the "Maximum Number of Open Editors Reached" box.
    void openEditor();
    // The main window's client area 800 by 650, centred; the render window's
    // 640 by 480 centred at its top; the debug window filling the rest below.
    void layoutWindowed();
    // Closes the open marker, particle, broker and egg editors and remembers them.
    void hideEditors();
    // Opens again those hideEditors closed, then brings the main window to the front.
    void reopenEditors();

    wsWindow& getWindow() { return m_window; }
    wsMainWindowHost& getHost() { return m_host; }
    // Whether hideEditors closed the editor of that kind (the four hidden kinds).
    bool wasOpen(wsEditorKind kind) const { return m_wereOpen[static_cast<std::size_t>(kind)]; }

private:
    static constexpr std::size_t kHiddenKinds = 5; // marker, particle, broker, egg, flow builder

    bool runTableCommand(int id);
    void runCommand(const char* className, int variant);
    void openEditorWindow(wsEditorKind kind);

    wsWindow& m_window;
    wsMainWindowHost& m_host;
    std::array<bool, kHiddenKinds> m_wereOpen{};
};
