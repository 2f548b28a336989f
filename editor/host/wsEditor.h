// The in-game editor as the main window's commands reach it: installed into
// wsSubsystems by the program's entry, in place of the absent editor. It
// registers the editor's dialog templates and holds the editor windows it
// has; what it does not offer yet stays the absent editor's (its notice, once).
#pragma once

#include "framework/shell/wsEditorHost.h"

#include <array>

class wsEditor : public wsEditorHost
{
public:
    static wsEditor& instance();
    // Makes the editor the program's.
    static void install();

    wsEditorWindow* editor(wsEditorKind kind) override;
    // The open Tree Editors, raised by index, and a new EditTool window with its own.
    int treeEditorCount() override;
    void bringTreeEditorToFront(int index) override;
    void createToolWindow(wsWindow& parent) override;
    // The scene-file menu's commands, each on a menu made for it.
    void sceneFileCommand(int id) override;
    void buildSceneMenu(wsMenuBar& bar) override;
    // The debug commands; their dialogs are owned by the main window.
    std::unique_ptr<wsMainCmd> makeCommand(const char* className, int variant) override;

private:
    wsEditor();

    wsEditorWindow* make(wsEditorKind kind);

    // By kind; made on first use, so an editor reads its help text when it is
    // first asked for. Never destroyed: at exit the window system may be gone
    // before a static editor would close its window.
    std::array<wsEditorWindow*, 5> m_windows{};
};
