/*
 * Implements the installed editor host: a single object that registers the dialog templates when
 * it is built, makes editor windows on demand and passes the other requests on to the tree editor
 * list, the tool window manager, the scene-file menu and the debug commands. A window request goes
 * through editor(), which looks in its slot, calls make() if the slot is empty, and falls back to
 * the base class when there is nothing to give. The main window is looked up at each call that
 * needs it, so it must exist by the time of a scene or debug command, but not at install().
 */
#include "editor/host/wsEditor.h"

#include "core/broker/enBroker.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "editor/broker/wsBrokerEditor.h"
#include "editor/commands/wsDebugCommands.h"
#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/egg/wsEggEditor.h"
#include "editor/flow/wsFlowBuilderWindow.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/menus/wsSceneFileMenu.h"
#include "editor/particle/wsParticleDialogResources.h"
#include "editor/particle/wsParticleEditor.h"
#include "editor/tree/wsEditToolWindowManager.h"
#include "editor/tree/wsTreeEditor.h"
#include "editor/tree/wsTreeEditorList.h"
#include "framework/app/wsApplication.h"
#include "framework/app/wsSubsystems.h"
#include "framework/effects/enParticleRecordManager.h"

wsEditor& wsEditor::instance()
{
    // Built at the first call, so the templates are registered then and once for the program.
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
    wsBrokerDialogResources::registerAll();
    wsParticleDialogResources::registerAll();
    wsEggDialogResources::registerAll();
}

// Gives a new window that the caller must keep, or null for a kind without an editor; editor()
// turns that null into the base class's answer.
wsEditorWindow* wsEditor::make(wsEditorKind kind)
{
    switch (kind)
    {
    case wsEditorKind::Marker:
        return new wsMarkerEditor;
    case wsEditorKind::Broker:
        return new wsBrokerEditor(enBroker::instance());
    case wsEditorKind::Egg:
        return new wsEggEditor;
    case wsEditorKind::Particle:
        return new wsParticleEditor(enParticleRecordManager::instance());
    case wsEditorKind::FlowBuilder:
        return new wsFlowBuilderWindow;
    default:
        return nullptr;
    }
}

wsEditorWindow* wsEditor::editor(wsEditorKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // Guards the array access below: with five slots, index 5 or more goes straight to the base
    // class.
    if (index >= m_windows.size())
        return wsEditorHost::editor(kind);
    // A reference to the slot, so the assignment below stores the new window for later calls. A
    // null from make() leaves the slot empty, and the next call tries again.
    wsEditorWindow*& window = m_windows[index];
    if (!window)
        window = make(kind);
    return window ? window : wsEditorHost::editor(kind);
}

int wsEditor::treeEditorCount()
{
    return wsTreeEditorList::instance().openCount();
}

void wsEditor::bringTreeEditorToFront(int index)
{
    // An index with no Tree Editor gives null here and the request is dropped.
    if (wsTreeEditor* treeEditor = wsTreeEditorList::instance().at(index))
        treeEditor->bringToFront();
}

void wsEditor::createToolWindow(wsWindow& parent)
{
    wsEditToolWindowManager::instance().create(parent);
}

void wsEditor::sceneFileCommand(int id)
{
    wsSceneFileMenu(&wsApplication::instance().getMainWindow()).onCommand(id);
}

void wsEditor::buildSceneMenu(wsMenuBar& bar)
{
    wsSceneFileMenu(&wsApplication::instance().getMainWindow()).build(bar);
}

std::unique_ptr<wsMainCmd> wsEditor::makeCommand(const char* className, int variant)
{
    return wsDebugCommands::make(className, variant, &wsApplication::instance().getMainWindow());
}
