/*
 * Gives node tools one shared sequence: record, push, children, pop.
 */
#include "editor/tools/wsEditToolNode.h"

#include "editor/tools/wsEditToolItem.h"
#include "editor/tree/wsTreeEditor.h"

wsUITreeView* wsEditToolNode::tree() const
{
    return getOwner() ? &getOwner()->tree() : nullptr;
}

void wsEditToolNode::addToTree(std::int32_t param)
{
    // Set before getText() is called, since a tool may form its text from the value.
    m_param = param;
    wsUITreeView* view = tree();
    if (view == nullptr)
        return;
    // Read before the push, which makes the new node the current parent.
    const auto* parent = reinterpret_cast<const wsEditToolItem*>(view->itemParam(view->currentParent()));
    const wsEditToolItem* record =
        getOwner()->adoptItem(std::make_unique<wsEditToolItem>(wsEditToolItem{parent, getClassName(), param}));
    view->pushItem(getText().c_str(), reinterpret_cast<win32::LParam>(record), 0);
    fillChildren();
    view->popItem();
}
