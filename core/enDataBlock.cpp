/*
 * Keeps a pointer, an ownership flag and a size in step while bytes change hands. Assignment, by
 * move or by assign, drops the old content through release, which frees an owned buffer and then
 * empties the block. Both move operations leave the source empty, so just one block is left to
 * free the buffer.
 */
#include "core/enDataBlock.h"

#include <cassert>
#include <cstring>
#include <new>
#include <utility>

enDataBlock::enDataBlock(enDataBlock&& other) noexcept
    : bytes_(std::exchange(other.bytes_, nullptr)),
      owned_(std::exchange(other.owned_, false)),
      size_(std::exchange(other.size_, 0))
{
}

enDataBlock& enDataBlock::operator=(enDataBlock&& other) noexcept
{
    // Without this test a self-move would free the buffer and then take over the nulls left
    // behind.
    if (this != &other) {
        release();
        bytes_ = std::exchange(other.bytes_, nullptr);
        owned_ = std::exchange(other.owned_, false);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void enDataBlock::clear()
{
    bytes_ = nullptr;
    owned_ = false;
    size_ = 0;
}

void enDataBlock::release()
{
    if (owned_)
        delete[] bytes_;
    clear();
}

void enDataBlock::assign(const void* bytes, std::int32_t size, bool copy)
{
    // Borrowing our own buffer would leave a dangling pointer once it is freed.
    assert(copy || !owned_ || bytes != bytes_);
    if (size <= 0 || bytes == nullptr) {
        release();
        return;
    }
    if (!copy) {
        release();
        bytes_ = static_cast<std::uint8_t*>(const_cast<void*>(bytes));
        size_ = size;
        return;
    }
    // Copy before releasing, so that assigning a part of our own bytes works.
    auto* fresh = new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)];
    if (fresh != nullptr)
        std::memcpy(fresh, bytes, static_cast<std::size_t>(size));
    // The old content goes even when the allocation failed, so the block ends up empty, not stale.
    release();
    if (fresh == nullptr)
        return;
    bytes_ = fresh;
    owned_ = true;
    size_ = size;
}
