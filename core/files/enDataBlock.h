#pragma once

#include <cstdint>

// A run of bytes that a file job either owns (a heap copy it frees) or only
// borrows from someone else. Empty means no bytes, not owned, size 0. Moving is
// allowed, copying is not: one block never shares an owned buffer.
class enDataBlock
{
public:
    enDataBlock() = default;
    ~enDataBlock() { release(); }

    enDataBlock(const enDataBlock&) = delete;
    enDataBlock& operator=(const enDataBlock&) = delete;
    enDataBlock(enDataBlock&& other) noexcept;
    enDataBlock& operator=(enDataBlock&& other) noexcept;

    // Forgets the bytes without freeing them.
    void clear();
    // Frees the bytes when owned, then empties the block.
    void release();
    // Takes size bytes: a heap copy when copy is set (empty when the heap is
    // exhausted), else a borrowed pointer. A size of 0 or less leaves it empty.
    void assign(const void* bytes, std::int32_t size, bool copy);

    const std::uint8_t* data() const { return m_bytes; }
    std::int32_t size() const { return m_size; }
    bool owned() const { return m_owned; }
    bool empty() const { return m_bytes == nullptr; }

private:
    std::uint8_t* m_bytes = nullptr;
    bool m_owned = false;
    std::int32_t m_size = 0;
};
