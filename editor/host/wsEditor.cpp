#include "editor/host/wsEditor.h"

#include "core/broker/enBroker.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "editor/broker/wsBrokerEditor.h"
#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/particle/wsParticleDialogResources.h"
#include "editor/particle/wsParticleEditor.h"
#include "framework/app/wsSubsystems.h"
#include "framework/effects/enParticleRecordManager.h"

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
    wsBrokerDialogResources::registerAll();
    wsParticleDialogResources::registerAll();
}

wsEditorWindow* wsEditor::editor(wsEditorKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    if (index >= m_windows.size())
        return wsEditorHost::editor(kind);
    std::unique_ptr<wsEditorWindow>& window = m_windows[index];
    if (!window)
    {
        switch (kind)
        {
        case wsEditorKind::Broker:
            window = std::make_unique<wsBrokerEditor>(enBroker::instance());
            break;
        case wsEditorKind::Particle:
            window = std::make_unique<wsParticleEditor>(enParticleRecordManager::instance());
            break;
        default:
            break;
        }
    }
    return window ? window.get() : wsEditorHost::editor(kind);
}
