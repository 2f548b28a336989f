#pragma once

#include <cstddef>

class enXmlElement;

// The memory of one parsed tree: its elements and their attribute arrays are
// carved from a few large blocks, so a whole tree dies with a handful of
// frees instead of one per element. The arena counts the elements living in
// it and frees itself when the last one dies; as long as nothing has left the
// tree or joined it from elsewhere, the root's death frees everything at once
// without visiting the elements.
class enXmlArena
{
public:
    static constexpr std::size_t kBlockSize = 64 * 1024 - 64; // below the heap's own overhead

    enXmlArena() = default;
    enXmlArena(const enXmlArena&) = delete;
    enXmlArena& operator=(const enXmlArena&) = delete;
    ~enXmlArena();

    // size bytes aligned for a pointer; lives until the arena dies.
    void* allocate(std::size_t size);

    void setRoot(const enXmlElement* root) { m_root = root; }
    // Whether the element is the root and the tree still holds exactly the
    // arena's live elements, nothing else.
    bool isWholeTree(const enXmlElement* element) const { return element == m_root && !m_mixed; }
    // An element left the tree or a foreign one joined it: from now on each
    // element is destroyed on its own.
    void markMixed() { m_mixed = true; }

    void addElement() { ++m_liveElements; }
    // One element died (or the whole tree with its root); deletes the arena
    // when nothing lives in it any more.
    void releaseElement(bool wholeTree);

private:
    struct Block
    {
        Block* previous;
    };
    static constexpr std::size_t kAlignment = alignof(void*);

    void* allocateBlock(std::size_t size);

    Block* m_blocks = nullptr;
    char* m_cursor = nullptr;
    char* m_end = nullptr;
    const enXmlElement* m_root = nullptr;
    std::size_t m_liveElements = 0;
    bool m_mixed = false;
};
