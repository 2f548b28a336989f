// The in-game editor as the main window's commands reach it: installed into
// wsSubsystems by the program's entry, in place of the absent editor. It
// registers the editor's dialog templates; what it does not offer yet stays
// the absent editor's (its notice, once).
#pragma once

#include "framework/shell/wsEditorHost.h"

#include <memory>

class wsEggEditor;

class wsEditor : public wsEditorHost
{
public:
    static wsEditor& instance();
    // Makes the editor the program's.
    static void install();

    wsEditorWindow* editor(wsEditorKind kind) override;

private:
    wsEditor();
    ~wsEditor() override;

    std::unique_ptr<wsEggEditor> m_eggEditor;
};
