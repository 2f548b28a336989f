/*
 * Keeps a pointer together with a flag saying whether the block must free it. Everything that
 * replaces the contents goes through release, which deletes owned bytes and merely forgets
 * borrowed ones. A borrowed buffer must therefore stay alive for as long as the block refers to
 * it.
 */
#include "core/files/enDataBlock.h"

#include <cassert>
#include <cstring>
#include <new>
#include <utility>

enDataBlock::enDataBlock(enDataBlock&& other) noexcept
    : m_bytes(std::exchange(other.m_bytes, nullptr))
    , m_owned(std::exchange(other.m_owned, false))
    , m_size(std::exchange(other.m_size, 0))
{
}

enDataBlock& enDataBlock::operator=(enDataBlock&& other) noexcept
{
    // Without this test, moving a block onto itself would free its bytes first and then take over
    // an empty block.
    if (this != &other)
    {
        release();
        m_bytes = std::exchange(other.m_bytes, nullptr);
        m_owned = std::exchange(other.m_owned, false);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void enDataBlock::clear()
{
    m_bytes = nullptr;
    m_owned = false;
    m_size = 0;
}

void enDataBlock::release()
{
    if (m_owned)
        delete[] m_bytes;
    clear();
}

void enDataBlock::assign(const void* bytes, std::int32_t size, bool copy)
{
    // Borrowing our own buffer would leave a dangling pointer once it is freed.
    assert(copy || !m_owned || bytes != m_bytes);
    if (size <= 0 || bytes == nullptr)
    {
        release();
        return;
    }
    if (!copy)
    {
        release();
        // The const is cast away only to fit the member; data() hands the bytes out as const, and
        // with m_owned false they are not deleted.
        m_bytes = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
        m_size = size;
        return;
    }
    // Copy before releasing, so that assigning a part of our own bytes works.
    auto* fresh = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)];
    if (fresh != nullptr)
        std::memcpy(fresh, bytes, static_cast<std::size_t>(size));
    // The old bytes go even when the allocation failed, so the block ends up empty and does not
    // keep stale contents.
    release();
    if (fresh == nullptr)
        return;
    m_bytes = fresh;
    m_owned = true;
    m_size = size;
}
