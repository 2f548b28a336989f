// A run of bytes that a file job either owns (a heap copy it frees) or only
// borrows from someone else. Empty means no bytes, not owned, size 0. Moving is
// allowed, copying is not: one block never shares an owned buffer.
#pragma once

#include <cstdint>

class enDataBlock {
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

    const std::uint8_t* data() const { return bytes_; }
    std::int32_t size() const { return size_; }
    bool owned() const { return owned_; }
    bool empty() const { return bytes_ == nullptr; }

private:
    std::uint8_t* bytes_ = nullptr;
    bool owned_ = false;
    std::int32_t size_ = 0;
};
