/*
 * Makes, moves, copies and frees elements, which live either singly on the heap or together in an
 * arena. createTree begins an arena and addChild puts each new element where its parent lives.
 * Moving a node between owners goes through noteArrival or removeChild, which mark the arenas
 * concerned as mixed. That mark decides how a tree dies: an unmixed one goes with its arena,
 * otherwise the destructor deletes child by child.
 */
#include "core/xml/enXmlElement.h"

#include <cassert>
#include <memory>
#include <new>

namespace
{
// Before each element made by new or in an arena: the arena, or null for
// the heap.
struct Header
{
    enXmlArena* arena;
};
// The element starts right behind its header, so a header size that is no multiple of the
// element's alignment would misalign it.
static_assert(sizeof(Header) % alignof(enXmlElement) == 0);
constexpr std::size_t kHeaderSize = sizeof(Header);

Header& headerOf(void* element)
{
    return *reinterpret_cast<Header*>(static_cast<char*>(element) - kHeaderSize);
}
}

enXmlElement::enXmlElement(enName tag)
    : m_tag(tag)
{
}

enXmlElement::~enXmlElement()
{
    // The root of an untouched arena tree takes every element with it when
    // the arena goes (in operator delete); nothing below needs a visit.
    if (m_arena != nullptr && m_arena->isWholeTree(this))
    {
        assert(m_parent == nullptr);
        return;
    }
    releaseLinks();
}

void* enXmlElement::operator new(std::size_t size)
{
    char* const memory = static_cast<char*>(::operator new(kHeaderSize + size));
    ::new (memory) Header{nullptr};
    return memory + kHeaderSize;
}

void enXmlElement::operator delete(void* memory, std::size_t size)
{
    if (memory == nullptr)
        return;
    // The destructor has already run, so m_arena can't be read any more; the header lies outside
    // the object and still tells where the memory came from.
    Header& header = headerOf(memory);
    if (header.arena == nullptr)
    {
        ::operator delete(&header, kHeaderSize + size);
        return;
    }
    // Only the root of a whole tree skipped its children; the arena knows.
    enXmlArena* const arena = header.arena;
    arena->releaseElement(arena->isWholeTree(static_cast<const enXmlElement*>(memory)));
}

enXmlElement* enXmlElement::createIn(enXmlArena& arena, enName tag)
{
    char* const memory = static_cast<char*>(arena.allocate(kHeaderSize + sizeof(enXmlElement)));
    ::new (memory) Header{&arena};
    // The global placement form is needed, since the class's own operator new hides it.
    auto* const element = ::new (memory + kHeaderSize) enXmlElement(tag);
    element->m_arena = &arena;
    arena.addElement();
    return element;
}

std::unique_ptr<enXmlElement> enXmlElement::createTree(enName tag)
{
    auto* const arena = new enXmlArena;
    enXmlElement* const root = createIn(*arena, tag);
    arena->setRoot(root);
    return std::unique_ptr<enXmlElement>(root);
}

enXmlElement* enXmlElement::addChild(enName tag)
{
    // The child shares our arena, or the heap, so it can be linked without noteArrival.
    enXmlElement* const child = m_arena != nullptr ? createIn(*m_arena, tag) : new enXmlElement(tag);
    link(child, nullptr);
    return child;
}

void enXmlElement::lendAttributeStorage(std::size_t capacity)
{
    auto* const storage = static_cast<enXmlAttribute*>(m_arena->allocate(capacity * sizeof(enXmlAttribute)));
    std::uninitialized_default_construct_n(storage, capacity);
    m_attributes.useLentStorage(storage, capacity);
}

void enXmlElement::noteArrival(const enXmlElement& node)
{
    if (node.m_arena == m_arena)
        return;
    if (m_arena != nullptr)
        m_arena->markMixed();
    if (node.m_arena != nullptr)
        node.m_arena->markMixed();
}

std::unique_ptr<enXmlElement> enXmlElement::clone() const
{
    // The copy is made on the heap even when the source lies in an arena, so it doesn't depend on
    // that arena's life.
    auto copy = std::make_unique<enXmlElement>(m_tag);
    copy->m_attributes = m_attributes;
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
    // adopt refuses null by itself, but noteArrival needs a node to look at.
    if (node != nullptr)
        noteArrival(*node);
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
    if (!hasChild(child))
        return nullptr;
    // Without the mark, deleting the root would free the arena and this child's memory with it.
    if (child->m_arena != nullptr)
        child->m_arena->markMixed(); // it leaves the tree, alive
    return asElement(unlink(child));
}

void enXmlElement::takeChildren(enXmlElement& other)
{
    // When we lie inside the other element, one of its children holds us.
    assert(!isWithin(&other));
    // This also catches other being this element, where the loop below would move the first child
    // to the end forever.
    if (isWithin(&other))
        return;

    // Taking the first child each time keeps the order and lets unlink find it without a walk.
    while (enXmlElement* child = other.getFirstChild())
    {
        noteArrival(*child);
        other.unlink(child);
        link(child, nullptr);
    }
}

int enXmlElement::countChildren() const
{
    return childCount();
}
