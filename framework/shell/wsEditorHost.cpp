/*
 * Gives the host its behaviour without an editor: requests to open or create something go to one
 * shared notice, while plain queries return quietly.
 */
#include "framework/shell/wsEditorHost.h"

void wsEditorHost::reportAbsent()
{
    m_absent.report("wsEditor: absent - no editor windows or debug commands\n");
}

bool wsEditorHost::AbsentWindow::open(wsWindow&)
{
    m_host.reportAbsent();
    return false;
}

wsEditorWindow* wsEditorHost::editor(wsEditorKind)
{
    // One window object answers for each kind; it belongs to the host.
    return &m_absentWindow;
}

int wsEditorHost::treeEditorCount()
{
    return 0;
}

void wsEditorHost::bringTreeEditorToFront(int)
{
    reportAbsent();
}

void wsEditorHost::createToolWindow(wsWindow&)
{
    reportAbsent();
}

std::unique_ptr<wsMainCmd> wsEditorHost::makeCommand(const char*, int)
{
    reportAbsent();
    return nullptr;
}

void wsEditorHost::sceneFileCommand(int)
{
}
