/*
 * Joins a Tree Editor and a tool, both borrowed from process-wide lists, into one window with
 * menus. open() runs the editor's modal parameters panel, so messages, and even close(), can
 * arrive before it returns; the menus are built afterwards, and only if the window is still open.
 * The close box and the Exit command both lead to close(), which settles the tool's changes, hands
 * both objects back and leaves the manager last.
 */
#include "editor/tree/wsEditToolWindow.h"

#include "editor/tools/wsEditTool.h"
#include "editor/tools/wsEditToolRegistry.h"
#include "editor/tree/wsEditToolWindowManager.h"
#include "editor/tree/wsTreeEditor.h"
#include "editor/tree/wsTreeEditorList.h"
#include "framework/shell/wsMenuBar.h"
#include "platform/win32/Controls.h"
#include "platform/win32/MessageBox.h"

#include <cstdio>

namespace
{
constexpr const char* kChangesQuestion = "Accept Changes Made?";
constexpr const char* kChangesCaption = "Close";
} // namespace

wsEditToolWindow::wsEditToolWindow()
    : m_treeEditor(wsTreeEditorList::instance().create()),
      m_tool(wsEditToolRegistry::instance().create(wsEditTool::kClassName))
{
}

wsEditToolWindow::~wsEditToolWindow()
{
    giveBack();
}

bool wsEditToolWindow::open(wsWindow& parent)
{
    // close() leaves m_treeEditor null, so a closed window cannot be opened again.
    if (m_closed)
        return false;
    // While this is set, the manager's clean-up spares the window; a close() from inside the panel
    // would otherwise let it be destroyed under this call.
    m_opening = true;
    const bool opened = m_treeEditor->open(&parent, this);
    m_opening = false;
    if (opened && !m_closed)
        buildMenus();
    return opened;
}

void wsEditToolWindow::buildMenus()
{
    if (m_treeEditor == nullptr)
        return;
    wsMenuBar menus;
    menus.create(m_treeEditor->window());
    menus.beginPopup("&File", true);
    menus.addItem(kNew, "&New", true);
    menus.addItem(kSave, "&Save", true);
    menus.addItem(kExit, "E&xit", true);
    menus.endPopup();
    menus.beginPopup("&Edit", true);
    menus.addItem(kCut, "Cu&t", true);
    menus.addItem(kCopy, "&Copy", true);
    menus.addItem(kPaste, "&Paste", true);
    menus.addSeparator();
    menus.addItem(kDelete, "&Delete", true);
    menus.endPopup();
    menus.beginPopup("&Update", true);
    menus.addItem(kCommitChanges, "&Commit Changes", true);
    menus.addItem(kCancelChanges, "C&ancel Changes", true);
    menus.endPopup();
    if (m_tool != nullptr)
        m_tool->addMenus(menus);
    menus.attach();
}

void wsEditToolWindow::close()
{
    if (m_closed)
        return;
    if (m_tool != nullptr && m_tool->changesMade())
    {
        const win32::MessageBoxAnswer answer =
            win32::messageBox(win32::WindowHandle::None, kChangesQuestion, kChangesCaption,
                              win32::MessageBoxIcon::Question, win32::MessageBoxButtons::YesNoCancel);
        // Nothing has been given back yet, so after Cancel the window simply goes on.
        if (answer == win32::MessageBoxAnswer::Cancel)
            return;
        if (answer == win32::MessageBoxAnswer::Yes)
            m_tool->commitChanges();
        else
            m_tool->cancelChanges();
    }
    giveBack();
    m_closed = true;
    // instance() first destroys the windows closed earlier; this one still counts as open then,
    // and remove() only retires it, so the handler that called close() returns into a live object.
    wsEditToolWindowManager::instance().remove(this);
}

// Each pointer is nulled once handed back, so the destructor's call after a close() releases
// nothing twice.
void wsEditToolWindow::giveBack()
{
    if (m_treeEditor != nullptr)
        wsTreeEditorList::instance().remove(m_treeEditor);
    m_treeEditor = nullptr;
    if (m_tool != nullptr)
        wsEditToolRegistry::instance().release(m_tool);
    m_tool = nullptr;
}

void wsEditToolWindow::handleMessage(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                     win32::LParam lParam)
{
    switch (message)
    {
    case win32::message::systemCommand:
        // Windows uses the low four bits of a system command's value itself, so they are masked
        // off before comparing.
        if ((wParam & win32::systemCommand::mask) == win32::systemCommand::close)
            close();
        return;
    case win32::message::command:
        // The low word carries the command id.
        if ((wParam & 0xFFFF) == kExit)
            close();
        return;
    case win32::message::hScroll:
    case win32::message::vScroll:
        if (m_treeEditor != nullptr)
            m_treeEditor->parameters().handleMessage(window, message, wParam, lParam);
        return;
    case win32::message::notify:
    {
        const auto* header = reinterpret_cast<const win32::NotifyHeader*>(lParam);
        // Notifications from other controls than the tree are dropped.
        if (header == nullptr || m_treeEditor == nullptr || header->from != m_treeEditor->tree().handle())
            return;
        if (header->code == win32::notifyCode::click)
            std::fputs("Click\n", stdout);
        else if (header->code == win32::notifyCode::doubleClick)
            std::fputs("Double Click\n", stdout);
        return;
    }
    default:
        return;
    }
}
