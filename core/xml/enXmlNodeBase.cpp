/*
 * Keeps each parent's children as a singly linked list with a pointer to both ends. adopt is the
 * checked way to move a node: it refuses cycles, unlinks the node from its old parent and then
 * links it here. link and unlink do the pointer work and expect their callers to meet their
 * preconditions.
 */
#include "core/xml/enXmlNodeBase.h"

#include <cassert>

// Touches no links: the derived destructor decides whether to call releaseLinks.
enXmlNodeBase::~enXmlNodeBase() = default;

void enXmlNodeBase::link(enXmlNodeBase* node, enXmlNodeBase* after)
{
    assert(node->m_parent == nullptr && node->m_nextSibling == nullptr);
    node->m_parent = this;
    if (after == nullptr || !hasChild(after))
        after = m_lastChild;

    if (after == nullptr)
    {
        m_firstChild = node;
    }
    else
    {
        // Putting B behind A in the list A, C sets B's next to C before A's next becomes B; the
        // other order would lose C.
        node->m_nextSibling = after->m_nextSibling;
        after->m_nextSibling = node;
    }
    // In an empty list both are null, so the first node becomes the last one too.
    if (after == m_lastChild)
        m_lastChild = node;
}

enXmlNodeBase* enXmlNodeBase::unlink(enXmlNodeBase* child)
{
    assert(hasChild(child));
    enXmlNodeBase* previous = nullptr;
    // Ends only at the child, so a node from another list would run it off the end.
    for (enXmlNodeBase* node = m_firstChild; node != child; node = node->m_nextSibling)
        previous = node;

    enXmlNodeBase* const next = child->m_nextSibling;
    if (previous == nullptr)
        m_firstChild = next;
    else
        previous->m_nextSibling = next;
    if (m_lastChild == child)
        m_lastChild = previous;

    child->m_parent = nullptr;
    child->m_nextSibling = nullptr;
    return next;
}

bool enXmlNodeBase::isWithin(const enXmlNodeBase* node) const
{
    for (const enXmlNodeBase* at = this; at != nullptr; at = at->m_parent)
    {
        if (at == node)
            return true;
    }
    return false;
}

bool enXmlNodeBase::adopt(enXmlNodeBase* node, enXmlNodeBase* after)
{
    if (node == nullptr)
        return false;
    // Moving an ancestor (or ourselves) below us would make a cycle.
    assert(!isWithin(node));
    if (isWithin(node))
        return false;
    if (node->m_parent != nullptr)
        node->m_parent->unlink(node);
    link(node, after);
    return true;
}

int enXmlNodeBase::childCount() const
{
    int count = 0;
    for (const enXmlNodeBase* child = m_firstChild; child != nullptr; child = child->m_nextSibling)
        ++count;
    return count;
}

void enXmlNodeBase::releaseLinks()
{
    if (m_parent != nullptr)
        m_parent->unlink(this);
    // Each child unlinks itself as the first of our list, so this stays O(n).
    while (m_firstChild != nullptr)
        delete m_firstChild;
}
