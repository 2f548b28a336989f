// The process's Tree Editors: the open ones, which the main window counts (at
// most ten) and raises by index, and the closed ones, destroyed on the list's
// next use.
#pragma once

#include "editor/tree/wsOpenList.h"
#include "editor/tree/wsTreeEditor.h"

class wsTreeEditorList
{
public:
    // Made on first use and never destroyed: at the program's end the window
    // system may be gone before a static list would close its windows. Every
    // call first destroys the closed editors.
    static wsTreeEditorList& instance();

    // A new editor, not yet open, among the open ones.
    wsTreeEditor* create();
    wsTreeEditor* at(int index) const { return m_editors.at(index); } // null out of range
    // An open editor is closed and waits to be destroyed.
    void remove(wsTreeEditor* editor);
    int openCount() const { return m_editors.openCount(); }

private:
    wsTreeEditorList() = default;

    wsOpenList<wsTreeEditor> m_editors;
};
