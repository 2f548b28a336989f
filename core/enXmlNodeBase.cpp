/*
 * Maintains a singly linked list of children, with parent pointers and a pointer to the last child
 * so that appending needs no walk. link and unlink keep the first and last pointers right at both
 * ends of the list.
 */
#include "core/enXmlNodeBase.h"

#include <cassert>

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
        node->m_nextSibling = after->m_nextSibling;
        after->m_nextSibling = node;
    }
    // In an empty list after and m_lastChild are both null, so the node becomes first and last at
    // once.
    if (after == m_lastChild)
        m_lastChild = node;
}

enXmlNodeBase* enXmlNodeBase::unlink(enXmlNodeBase* child)
{
    assert(hasChild(child));
    enXmlNodeBase* previous = nullptr;
    // Siblings have no back link, so the predecessor is found by walking from the front.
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
    // Starts at this node itself, so a node counts as within itself.
    for (const enXmlNodeBase* at = this; at != nullptr; at = at->m_parent)
    {
        if (at == node)
            return true;
    }
    return false;
}
