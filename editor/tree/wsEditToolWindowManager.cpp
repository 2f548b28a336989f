/*
 * Creates EditTool windows, destroys closed ones at each access, and fills the tool tree into a
 * window that is alone.
 */
#include "editor/tree/wsEditToolWindowManager.h"

#include "editor/tools/wsEditToolGame.h"
#include "editor/tools/wsEditToolRegistry.h"
#include "editor/tree/wsTreeEditor.h"

wsEditToolWindowManager& wsEditToolWindowManager::instance()
{
    static wsEditToolWindowManager* manager = new wsEditToolWindowManager;
    manager->m_windows.destroyClosed();
    return *manager;
}

wsEditToolWindow* wsEditToolWindowManager::create(wsWindow& parent)
{
    wsEditToolWindow* made = m_windows.add(std::make_unique<wsEditToolWindow>());
    // The pointer outlives a close during the panel, because clean-up spares an opening window.
    made->open(parent);
    // Another window may have opened, or this one closed, while its panel ran.
    if (m_windows.openCount() == 1 && m_windows.at(0) == made)
        fillToolTree(*made);
    // A window closed meanwhile is returned too; it lasts until the next instance() call.
    return made;
}

void wsEditToolWindowManager::fillToolTree(wsEditToolWindow& window)
{
    wsTreeEditor* editor = window.treeEditor();
    if (editor == nullptr || !editor->isOpen())
        return;
    wsEditTool* game = wsEditToolRegistry::instance().create(wsEditToolGame::kClassName);
    if (game == nullptr)
        return;
    game->setOwner(editor);
    game->addToTree(0);
    wsEditToolRegistry::instance().release(game);
}
