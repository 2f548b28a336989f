#pragma once

#include "core/text/enName.h"
#include "core/xml/enXmlArena.h"
#include "core/xml/enXmlAttributeList.h"
#include "core/xml/enXmlNodeBase.h"

#include <memory>

// An element of the XML data tree: a tag, attributes in the order they were
// added (the same name may repeat; readers address them by position) and
// child elements. There is no text content. An element owns its subtree;
// deleting an element that has a parent unlinks it from that parent first.
// Texts are interned names, so a tree holds ids only and copies cheaply.
// A tree begun with createTree keeps its elements in one arena, so freeing
// a parsed document costs a few frees, not one per element.
class enXmlElement : public enXmlNodeBase
{
public:
    explicit enXmlElement(enName tag);
    ~enXmlElement() override;

    // Every element made by new carries a word before it telling whether its
    // memory is the heap's or an arena's.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory, std::size_t size);

    // A root whose children made by addChild, theirs and so on share its
    // arena; the API is the same as for any other element.
    static std::unique_ptr<enXmlElement> createTree(enName tag);
    // Makes a child with that tag at the end of our children; it lives where
    // this element lives (our arena, or the heap). Returns it.
    enXmlElement* addChild(enName tag);

    enName getTag() const { return m_tag; }
    void setTag(enName tag) { m_tag = tag; }

    int getAttributeCount() const { return static_cast<int>(m_attributes.size()); }
    // index in [0, getAttributeCount()).
    const enXmlAttribute& getAttribute(int index) const { return m_attributes[static_cast<std::size_t>(index)]; }
    void addAttribute(enName name, enName value)
    {
        if (m_arena != nullptr && m_attributes.size() == m_attributes.capacity())
            lendAttributeStorage(2 * m_attributes.capacity());
        m_attributes.push_back({name, value});
    }
    // Keeps the first count attributes, or adds "Null" = "Null" ones up to
    // count, for setAttribute to fill.
    void resizeAttributes(std::size_t count)
    {
        if (m_arena != nullptr && count > m_attributes.capacity())
            lendAttributeStorage(count);
        m_attributes.resize(count);
    }
    // index in [0, getAttributeCount()).
    void setAttribute(int index, enName name, enName value)
    {
        m_attributes[static_cast<std::size_t>(index)] = {name, value};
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

    // Made in the arena's memory, counted there.
    static enXmlElement* createIn(enXmlArena& arena, enName tag);
    // Gives the attributes capacity places in our arena.
    void lendAttributeStorage(std::size_t capacity);
    // Marks our arena and the node's mixed when the node comes from
    // elsewhere, so neither tree is freed wholesale any more.
    void noteArrival(const enXmlElement& node);

    enXmlArena* m_arena = nullptr; // null on the heap or the stack
    enName m_tag;
    enXmlAttributeList m_attributes;
};
