#pragma once

#include "core/enName.h"
#include "core/enXmlAttributeList.h"
#include "core/enXmlNodeBase.h"

#include <memory>

// An element of the XML data tree: a tag, attributes in the order they were
// added (the same name may repeat; readers address them by position) and
// child elements. There is no text content. An element owns its subtree;
// deleting an element that has a parent unlinks it from that parent first.
// Texts are interned names, so a tree holds ids only and copies cheaply.
class enXmlElement : public enXmlNodeBase
{
public:
    explicit enXmlElement(enName tag);
    ~enXmlElement() override;

    enName getTag() const { return m_tag; }
    void setTag(enName tag) { m_tag = tag; }

    int getAttributeCount() const { return static_cast<int>(m_attributes.size()); }
    // index in [0, getAttributeCount()).
    const enXmlAttribute& getAttribute(int index) const { return m_attributes[static_cast<std::size_t>(index)]; }
    void addAttribute(enName name, enName value) { m_attributes.push_back({name, value}); }
    // Replaces the attributes with count ones, in order.
    void setAttributes(const enXmlAttribute* attributes, std::size_t count)
    {
        m_attributes.assign(attributes, count);
    }

    // Deep copy without a parent.
    std::unique_ptr<enXmlElement> clone() const;

    // First child, in order, with that tag; null when none.
    enXmlElement* findChild(enName tag);
    const enXmlElement* findChild(enName tag) const;

    // Moves the node under this element, behind after; at the end when after
    // is null or not a child of this element. The node leaves its former
    // parent first. A null node, or one that holds this element, is refused.
    void insertChild(enXmlElement* node, enXmlElement* after = nullptr);
    // The same for a node that nobody holds yet; returns it.
    enXmlElement* appendChild(std::unique_ptr<enXmlElement> node);
    // Unlinks a child without deleting it (the caller then owns it) and
    // returns its former next sibling; null for a null or foreign child.
    enXmlElement* removeChild(enXmlElement* child);
    // Moves every child of the other element, in order, to the end of ours.
    void takeChildren(enXmlElement& other);
    int countChildren() const;

    enXmlElement* getParent() { return asElement(m_parent); }
    const enXmlElement* getParent() const { return asElement(m_parent); }
    enXmlElement* getFirstChild() { return asElement(m_firstChild); }
    const enXmlElement* getFirstChild() const { return asElement(m_firstChild); }
    enXmlElement* getLastChild() { return asElement(m_lastChild); }
    const enXmlElement* getLastChild() const { return asElement(m_lastChild); }
    enXmlElement* getNextSibling() { return asElement(m_nextSibling); }
    const enXmlElement* getNextSibling() const { return asElement(m_nextSibling); }

private:
    // Only elements are ever linked into the tree, so every node is one.
    static enXmlElement* asElement(enXmlNodeBase* node) { return static_cast<enXmlElement*>(node); }
    static const enXmlElement* asElement(const enXmlNodeBase* node) { return static_cast<const enXmlElement*>(node); }

    enName m_tag;
    enXmlAttributeList m_attributes;
};
