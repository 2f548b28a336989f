#include "editor/host/wsEditor.h"

#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/egg/wsEggEditor.h"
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

wsEditor::wsEditor()
{
    wsEditorDialogResources::registerAll();
    wsEggDialogResources::registerAll();
}

wsEditor::~wsEditor() = default;

wsEditorWindow* wsEditor::editor(wsEditorKind kind)
{
    if (kind == wsEditorKind::Egg)
    {
        // Made at first use: its help text is read from the data folders then.
        if (!m_eggEditor)
            m_eggEditor = std::make_unique<wsEggEditor>();
        return m_eggEditor.get();
    }
    return wsEditorHost::editor(kind);
}
