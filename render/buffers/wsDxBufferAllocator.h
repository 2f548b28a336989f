#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class d3dDevice;
class wsDxDynamicBuffer;
class wsDxDynamicIndexBuffer;

// Carves the static vertex or index storage of models out of a few large
// device buffers: byte ranges (blocks) kept in 16 size classes of free and
// used lists. A request takes the first free block of its class or above
// that fits after alignment, splitting off the rest; a new device buffer of
// at least 512 KiB of vertices or 128 KiB of indices is made only when none
// fits. A released block merges with free neighbours, and a buffer whose
// blocks are all free goes back to the device. Blocks never move.
class wsDxBufferAllocator
{
public:
    static constexpr int kSizeClasses = 16;
    static constexpr std::uint32_t kMinVertexBufferBytes = 0x80000;
    static constexpr std::uint32_t kMinIndexBufferBytes = 0x20000;

    enum class Kind
    {
        Vertex,
        Index
    };

    struct Block
    {
        wsDxDynamicBuffer* vertexBuffer = nullptr;     // one of the two
        wsDxDynamicIndexBuffer* indexBuffer = nullptr;
        std::uint32_t start = 0;        // bytes into the buffer
        std::uint32_t alignedStart = 0; // start rounded up to the element size
        std::uint32_t size = 0;         // bytes
        Block* below = nullptr;         // neighbours in the same buffer
        Block* above = nullptr;
        bool free = true;
        int sizeClass = 0;
        std::list<Block>* list = nullptr; // the class list that holds it
        std::list<Block>::iterator self;  // its node in that list
        std::uint32_t usage = 0;          // of its buffer
    };

    wsDxBufferAllocator(Kind kind, d3dDevice* device);
    ~wsDxBufferAllocator();

    wsDxBufferAllocator(const wsDxBufferAllocator&) = delete;
    wsDxBufferAllocator& operator=(const wsDxBufferAllocator&) = delete;

    // count elements of elementSize bytes; never none. With exclusive, a new
    // buffer of exactly the size.
    Block* alloc(std::uint32_t elementSize, std::uint32_t count, std::uint32_t usage, bool exclusive);
    void release(Block* block);

    // 0 for 2 bytes or less, log2 of the next power of two minus 1 above,
    // 15 from 64 KiB on.
    static int sizeClass(std::uint64_t bytes);

    // Over every allocator of the program.
    static int blockCount() { return s_blocks; }
    static int bufferCount() { return s_buffers; }
    std::size_t ownBufferCount() const { return m_vertexBuffers.size() + m_indexBuffers.size(); }

private:
    Block* takeFree(std::uint32_t elementSize, std::uint32_t bytes, std::uint32_t usage);
    Block* newBuffer(std::uint32_t elementSize, std::uint32_t bytes, std::uint32_t usage, bool exclusive);
    Block& insert(std::list<Block>& list, const Block& block);
    void move(Block& block, std::list<Block>& to);
    void erase(Block& block);
    void absorb(Block& block, Block& neighbour);
    void dropBuffer(const Block& block);

    static inline int s_blocks = 0;
    static inline int s_buffers = 0;

    Kind m_kind;
    d3dDevice* m_device;
    std::list<Block> m_free[kSizeClasses];
    std::list<Block> m_used[kSizeClasses];
    std::vector<std::unique_ptr<wsDxDynamicBuffer>> m_vertexBuffers;
    std::vector<std::unique_ptr<wsDxDynamicIndexBuffer>> m_indexBuffers;
};
