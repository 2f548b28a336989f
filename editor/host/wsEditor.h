// The in-game editor as the main window's commands reach it: installed into
// wsSubsystems by the program's entry, in place of the absent editor. It
// registers the editor's dialog templates; what it does not offer yet stays
// the absent editor's (its notice, once).
#pragma once

#include "framework/shell/wsEditorHost.h"

class wsMarkerEditor;

class wsEditor : public wsEditorHost
{
public:
    static wsEditor& instance();
    // Makes the editor the program's.
    static void install();

    wsEditorWindow* editor(wsEditorKind kind) override;

private:
    wsEditor();

    // Made with the host and never destroyed: at exit the window system
    // may be gone before a static editor would close its window.
    wsMarkerEditor* m_markerEditor;
};
