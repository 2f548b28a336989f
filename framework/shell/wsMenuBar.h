#pragma once

#include "platform/win32/Types.h"

#include <array>

class wsWindow;

// Builds a window's menu bar on the stack: items go to the end of the innermost
// open popup, popups nest up to nine deep, and attach() puts the bar on the
// window. Item texts are copied as they are appended, so temporaries will do.
// create() destroys the bar the window had; a bar never attached is freed with
// the builder.
class wsMenuBar
{
public:
    static constexpr int kMaxOpenPopups = 9;

    wsMenuBar() = default;
    ~wsMenuBar();

    wsMenuBar(const wsMenuBar&) = delete;
    wsMenuBar& operator=(const wsMenuBar&) = delete;

    void create(wsWindow& window);
    // Nothing while nine popups are open; a disabled popup is greyed.
    void beginPopup(const char* text, bool enabled);
    // Back to the menu that holds the current popup; nothing at the root.
    void endPopup();
    void addItem(int commandId, const char* text, bool enabled);
    void addCheckItem(int commandId, const char* text, bool enabled, bool marked);
    void addSeparator();
    void attach();

    int getOpenPopups() const { return m_openPopups; }
    win32::MenuHandle getRoot() const { return m_root; }

private:
    win32::MenuHandle current() const;

    wsWindow* m_owner = nullptr;
    win32::MenuHandle m_root = win32::MenuHandle::None;
    bool m_attached = false;
    std::array<win32::MenuHandle, kMaxOpenPopups> m_popups{};
    int m_openPopups = 0;
};
