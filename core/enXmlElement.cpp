/*
 * Builds, copies and rearranges trees of tagged elements on top of the sibling links kept by
 * enXmlNodeBase. Children are handed over as raw pointers once linked, since the tree then owns
 * them.
 */
#include "core/enXmlElement.h"

#include <cassert>

enXmlElement::enXmlElement(enName tag)
    : m_tag(tag)
{
}

enXmlElement::~enXmlElement()
{
    releaseLinks();
}

std::unique_ptr<enXmlElement> enXmlElement::clone() const
{
    auto copy = std::make_unique<enXmlElement>(m_tag);
    copy->m_attributes = m_attributes;
    // Recurses once per level; appending in sibling order keeps the children's order.
    for (const enXmlElement* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
        copy->appendChild(child->clone());
    return copy;
}

enXmlElement* enXmlElement::findChild(enName tag)
{
    for (enXmlElement* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        if (child->m_tag == tag)
            return child;
    }
    return nullptr;
}

const enXmlElement* enXmlElement::findChild(enName tag) const
{
    return const_cast<enXmlElement*>(this)->findChild(tag);
}

void enXmlElement::insertChild(enXmlElement* node, enXmlElement* after)
{
    adopt(node, after);
}

enXmlElement* enXmlElement::appendChild(std::unique_ptr<enXmlElement> node)
{
    enXmlElement* const child = node.release();
    insertChild(child);
    return child;
}

enXmlElement* enXmlElement::removeChild(enXmlElement* child)
{
    // unlink merely asserts that the child is ours, so a foreign or null one must be turned away
    // here.
    if (!hasChild(child))
        return nullptr;
    return asElement(unlink(child));
}

void enXmlElement::takeChildren(enXmlElement& other)
{
    // When we lie inside the other element, one of its children holds us.
    assert(!isWithin(&other));
    // This also refuses taking our own children, where the loop below would move the first child
    // to the end forever.
    if (isWithin(&other))
        return;

    while (enXmlElement* child = other.getFirstChild())
    {
        other.unlink(child);
        link(child, nullptr);
    }
}

int enXmlElement::countChildren() const
{
    return childCount();
}
