/*
 * Fills a tree control while keeping a stack of parent items beside it. pushItem adds a node and
 * descends into it, insertItem adds one without moving, and popItem steps back up, so nested data
 * can be added in the order it is walked. Creating and clearing both put the stack back to the
 * root marker, which keeps it in step with an empty tree.
 */
#include "editor/controls/wsUITreeView.h"

namespace
{
constexpr int kUITreeViewX = 8;
constexpr int kUITreeViewY = 8;
constexpr int kUITreeViewWidth = 480;
constexpr int kUITreeViewHeight = 320;
} // namespace

bool wsUITreeView::create(const wsWindow* parent, std::uint32_t style)
{
    m_parents.assign(1, win32::treeRoot);
    const std::uint32_t treeStyle =
        style | win32::treeViewStyle::hasButtons | win32::treeViewStyle::hasLines | win32::treeViewStyle::linesAtRoot;
    return createOfClass(parent, 0, treeStyle, enArea2d(kUITreeViewX, kUITreeViewY, kUITreeViewWidth, kUITreeViewHeight),
                         "wsUITreeView", win32::controlClass::treeView);
}

wsUITreeView::Item wsUITreeView::insertItem(const char* text, win32::LParam param, Item insertAfter, Item parent)
{
    return win32::treeInsert(handle(), parent ? parent : top(), insertAfter, text ? text : "", param, false);
}

int wsUITreeView::pushItem(const char* text, win32::LParam param, Item parent)
{
    const Item item = win32::treeInsert(handle(), parent ? parent : top(), win32::treeLast, text ? text : "", param, true);
    // Pushed without checking the insert, so each push still pairs with one pop. On a fresh tree
    // the first push returns 2.
    m_parents.push_back(item);
    return depth();
}

void wsUITreeView::popItem()
{
    if (m_parents.size() > 1)
        m_parents.pop_back();
}

wsUITreeView::Item wsUITreeView::currentParent() const
{
    const Item item = top();
    return item == win32::treeRoot ? win32::treeFirstRoot(handle()) : item;
}

void wsUITreeView::clear()
{
    win32::treeDeleteAll(handle());
    m_parents.assign(1, win32::treeRoot);
}

void wsUITreeView::sortChildren(Item item)
{
    win32::treeSortChildren(handle(), item ? item : top());
}

void wsUITreeView::sortAll(Item item)
{
    const Item parent = item ? item : top();
    win32::treeSortChildren(handle(), parent);
    // A child is never 0 here, so the recursion cannot fall back to the top of the stack.
    for (Item child = win32::treeFirstChild(handle(), parent); child != 0; child = win32::treeNextSibling(handle(), child))
        sortAll(child);
}

win32::LParam wsUITreeView::itemParam(Item item) const
{
    return win32::treeItemParam(handle(), item).value_or(0);
}

bool wsUITreeView::destroy()
{
    // Clearing needs the handle, so it comes before the base class destroys the window.
    clear();
    return wsWindow::destroy();
}
