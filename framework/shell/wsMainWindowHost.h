#pragma once

#include "framework/debug/wsMainCmd.h"

#include <memory>

class wsMenuBar;
class wsWindow;

// The editor windows the main window opens and hides, in the order hiding and
// re-opening walk them, then the flow builder, which is never hidden.
enum class wsEditorKind
{
    Marker,
    Particle,
    Broker,
    Egg,
    FlowBuilder,
};

// What the main window asks of one editor window object.
class wsEditorWindow
{
public:
    virtual ~wsEditorWindow() = default;

    // Brings the open window to the front, or creates, fills and shows it.
    virtual bool open(wsWindow& parent) = 0;
    virtual bool isOpen() const = 0;
    // Closes an open window without asking anything.
    virtual void close() = 0;
};

// What the main window needs of the program around it: the other windows it
// lays out, the game hook, the loop's self test, the game reset, and the
// editors with their debug commands. Every default is the absent part (no
// window, no editor, menus wanted, nothing done), so the main window works
// before the application, the game hook and the editor are there.
class wsMainWindowHost
{
public:
    virtual ~wsMainWindowHost() = default;

    // The render window and the debug window; null when there is none.
    virtual wsWindow* renderWindow() { return nullptr; }
    virtual wsWindow* debugWindow() { return nullptr; }

    // The game hook: whether it wants the menu bar, and its debug builds.
    virtual bool gameWantsMenus() { return true; }
    virtual void bodge(int /*number*/) {}
    // The frame-time smoother's self test.
    virtual void timeSmootherSelfTest() {}
    // The world reset, then the start scene.
    virtual void resetGame() {}

    // The editor object of that kind, or null.
    virtual wsEditorWindow* editor(wsEditorKind /*kind*/) { return nullptr; }
    // The open tree editors.
    virtual int treeEditorCount() { return 0; }
    virtual void bringTreeEditorToFront(int /*index*/) {}
    // A new tool window with its tree editor, opened over the parent.
    virtual void createToolWindow(wsWindow& /*parent*/) {}
    // A new debug command of the named class and variant; null when there is none.
    virtual std::unique_ptr<wsMainCmd> makeCommand(const char* /*className*/, int /*variant*/) { return nullptr; }
    // The scene-file menu's handling of a command id (it ignores ids not its own).
    virtual void sceneFileCommand(int /*id*/) {}
    // Appends the scene-file menu's popup to the main window's bar.
    virtual void buildSceneMenu(wsMenuBar& /*bar*/) {}
};
