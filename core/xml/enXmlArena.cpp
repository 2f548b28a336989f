#include "core/xml/enXmlArena.h"

#include <cassert>
#include <cstdint>
#include <new>

namespace
{
constexpr std::size_t kBlockHeader = 16; // keeps the first allocation 16-aligned
}

enXmlArena::~enXmlArena()
{
    while (m_blocks != nullptr)
    {
        Block* const previous = m_blocks->previous;
        ::operator delete(m_blocks);
        m_blocks = previous;
    }
}

void* enXmlArena::allocate(std::size_t size)
{
    size = (size + kAlignment - 1) & ~(kAlignment - 1);
    if (static_cast<std::size_t>(m_end - m_cursor) >= size)
    {
        void* const memory = m_cursor;
        m_cursor += size;
        return memory;
    }
    return allocateBlock(size);
}

void* enXmlArena::allocateBlock(std::size_t size)
{
    const std::size_t usable = kBlockSize - kBlockHeader;
    // A request too large for a block gets one of its own, behind the
    // current block so that the current one's rest stays in use.
    const bool own = size > usable / 4;
    const std::size_t bytes = kBlockHeader + (own ? size : usable);
    auto* const block = static_cast<Block*>(::operator new(bytes));
    char* const memory = reinterpret_cast<char*>(block) + kBlockHeader;
    if (own && m_blocks != nullptr)
    {
        block->previous = m_blocks->previous;
        m_blocks->previous = block;
        return memory;
    }
    block->previous = m_blocks;
    m_blocks = block;
    m_cursor = memory + size;
    m_end = memory + (own ? size : usable);
    return memory;
}

void enXmlArena::releaseElement(bool wholeTree)
{
    assert(m_liveElements > 0);
    if (wholeTree)
        m_liveElements = 0;
    else
        --m_liveElements;
    if (m_liveElements == 0)
        delete this;
}
