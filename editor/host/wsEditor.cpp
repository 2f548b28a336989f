#include "editor/host/wsEditor.h"

#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/markers/wsMarkerEditor.h"
#include "framework/app/wsSubsystems.h"

wsEditor& wsEditor::instance()
{
    static wsEditor editor;
    return editor;
}

void wsEditor::install()
{
    wsSubsystems::instance().install(&instance());
}

wsEditor::wsEditor() : m_markerEditor(new wsMarkerEditor)
{
    wsEditorDialogResources::registerAll();
}

wsEditorWindow* wsEditor::editor(wsEditorKind kind)
{
    if (kind == wsEditorKind::Marker)
        return m_markerEditor;
    return wsEditorHost::editor(kind);
}
