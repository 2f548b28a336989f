/*
 * Assembles a Win32 menu bar from nested popups and passes it to a window. create starts an empty
 * root, beginPopup and endPopup move the point where items are appended, and attach gives the root
 * to the window. Until attach succeeds the builder owns the root and frees it.
 */
#include "framework/shell/wsMenuBar.h"

#include "framework/shell/wsWindow.h"
#include "platform/win32/Menu.h"

namespace
{

unsigned itemFlags(bool enabled, bool marked)
{
    return win32::menuFlag::string | (enabled ? 0u : win32::menuFlag::grayed) | (marked ? win32::menuFlag::checked : 0u);
}

} // namespace

wsMenuBar::~wsMenuBar()
{
    if (!m_attached)
        win32::destroyMenu(m_root);
}

void wsMenuBar::create(wsWindow& window)
{
    if (!m_attached)
        win32::destroyMenu(m_root);
    // Setting a new menu does not free the one it replaces, so the old one is destroyed here.
    const win32::MenuHandle old = win32::getMenu(window.handle());
    if (old != win32::MenuHandle::None)
        win32::destroyMenu(old);
    m_owner = &window;
    m_root = win32::createMenu();
    m_attached = false;
    m_openPopups = 0;
}

win32::MenuHandle wsMenuBar::current() const
{
    // Depth 2 means m_popups[1], the innermost; depth 0 means the bar itself.
    return m_openPopups > 0 ? m_popups[static_cast<std::size_t>(m_openPopups - 1)] : m_root;
}

void wsMenuBar::beginPopup(const char* text, bool enabled)
{
    if (m_openPopups >= kMaxOpenPopups)
        return;
    const win32::MenuHandle popup = win32::createPopupMenu();
    if (!win32::appendMenu(current(), win32::menuFlag::popup | itemFlags(enabled, false),
                           static_cast<std::uintptr_t>(popup), text))
    {
        // An appended popup is freed with its parent menu; this one has no parent.
        win32::destroyMenu(popup);
        return;
    }
    m_popups[static_cast<std::size_t>(m_openPopups++)] = popup;
}

void wsMenuBar::endPopup()
{
    if (m_openPopups > 0)
        --m_openPopups;
}

void wsMenuBar::addItem(int commandId, const char* text, bool enabled)
{
    win32::appendMenu(current(), itemFlags(enabled, false), static_cast<std::uintptr_t>(commandId), text);
}

void wsMenuBar::addCheckItem(int commandId, const char* text, bool enabled, bool marked)
{
    win32::appendMenu(current(), itemFlags(enabled, marked), static_cast<std::uintptr_t>(commandId), text);
}

void wsMenuBar::addSeparator()
{
    win32::appendMenu(current(), win32::menuFlag::separator, 0, "");
}

void wsMenuBar::attach()
{
    if (!m_owner || m_attached)
        return;
    // On failure m_attached stays false and the destructor frees the root.
    m_attached = win32::setMenu(m_owner->handle(), m_root);
}
