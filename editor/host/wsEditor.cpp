#include "editor/host/wsEditor.h"

#include "editor/dialogs/wsEditorDialogResources.h"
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
}
