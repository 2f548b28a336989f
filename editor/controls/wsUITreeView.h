// A tree view with a stack of parents: items go under the top of the stack
// unless the caller names a parent. The bottom of the stack is always the
// root marker, pushed at creation and after every clear, never popped.
#pragma once

#include "framework/shell/wsWindow.h"
#include "platform/win32/Controls.h"

#include <vector>

class wsUITreeView : public wsWindow
{
public:
    using Item = win32::TreeItem; // 0 is none

    bool create(const wsWindow* parent, std::uint32_t style);
    // After the sibling position (win32::treeLast, treeFirst or an item) under
    // the parent; 0 names the current parent.
    Item insertItem(const char* text, win32::LParam param, Item insertAfter, Item parent);
    // The last child of the parent (0: the current parent), marked as having
    // children, becomes the current parent; returns the stack's new depth.
    int pushItem(const char* text, win32::LParam param, Item parent);
    void popItem();
    // The top of the stack; at the root marker, the first root item (0 for an empty tree).
    Item currentParent() const;
    void clear();
    // By text; 0 sorts the children of the current parent.
    void sortChildren(Item item);
    void sortAll(Item item);
    // The item's value; 0 for no item.
    win32::LParam itemParam(Item item) const;
    bool destroy() override;

    int depth() const { return static_cast<int>(m_parents.size()); }

private:
    Item top() const { return m_parents.empty() ? win32::treeRoot : m_parents.back(); }

    std::vector<Item> m_parents{win32::treeRoot};
};
