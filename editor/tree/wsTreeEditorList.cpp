/*
 * Creates the Tree Editors and closes them before retiring.
 */
#include "editor/tree/wsTreeEditorList.h"

wsTreeEditorList& wsTreeEditorList::instance()
{
    static wsTreeEditorList* list = new wsTreeEditorList;
    list->m_editors.destroyClosed();
    return *list;
}

wsTreeEditor* wsTreeEditorList::create()
{
    return m_editors.add(std::make_unique<wsTreeEditor>());
}

void wsTreeEditorList::remove(wsTreeEditor* editor)
{
    // Only the pointer is compared, so an editor already destroyed is not touched.
    if (m_editors.indexOf(editor) < 0)
        return;
    editor->close();
    m_editors.retire(editor);
}
