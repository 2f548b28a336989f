// The process's EditTool windows: the open ones and the closed ones, which the
// manager's next use destroys (a window closes itself from inside its own
// message handling). The tool tree is filled into a new window only when it
// is the one open window.
#pragma once

#include "editor/tree/wsEditToolWindow.h"
#include "editor/tree/wsOpenList.h"

class wsWindow;

class wsEditToolWindowManager
{
public:
    // Made on first use and never destroyed, as the Tree Editor list. Every
    // call first destroys the closed windows.
    static wsEditToolWindowManager& instance();

    // A new window among the open ones, opened over the parent; returns once
    // its parameters panel has been closed.
    wsEditToolWindow* create(wsWindow& parent);
    // An open window waits to be destroyed.
    void remove(wsEditToolWindow* window) { m_windows.retire(window); }
    wsEditToolWindow* at(int index) const { return m_windows.at(index); } // null out of range
    int openCount() const { return m_windows.openCount(); }

private:
    wsEditToolWindowManager() = default;

    static void fillToolTree(wsEditToolWindow& window);

    wsOpenList<wsEditToolWindow> m_windows;
};
