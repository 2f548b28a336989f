#include "render/buffers/wsDxBufferPool.h"

#include <gtest/gtest.h>

#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "render/tests/wsDxTestDevice.h"
#include "render/buffers/wsDxBufferUsage.h"
#include "render/buffers/wsDxVertexFormat.h"

namespace
{
constexpr std::uint32_t kSize = wsDxBufferPool::kDynamicVertexBytes;

class BufferPool : public ::testing::Test
{
protected:
    d3dHeadlessVertexBuffer& headless(wsDxDynamicBuffer& buffer)
    {
        return static_cast<d3dHeadlessVertexBuffer&>(*buffer.buffer());
    }

    static wsDxVertexFormat format(std::uint32_t fvf)
    {
        wsDxVertexFormat made;
        made.setFromFlags(fvf);
        return made;
    }

    wsDxTestDevice test;
    wsDxBufferPool pool{test.device.get(), true};
};

TEST_F(BufferPool, DynamicBufferAppendsThenDiscardsWhenARequestReachesTheEnd)
{
    wsDxDynamicBuffer* buffer = pool.getDynamicVertexBuffer(0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->usage(), wsDxBufferUsage::kHardware | wsDxBufferUsage::kDynamic | wsDxBufferUsage::kWriteOnly);
    EXPECT_EQ(buffer, pool.getDynamicVertexBuffer(0)) << "one shared buffer per usage";
    EXPECT_EQ(buffer->size(), kSize);

    std::uint32_t first = 99;
    ASSERT_NE(buffer->lock(24, 10, first), nullptr);
    buffer->unlock();
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(headless(*buffer).lastLockFlags(), d3dLock::NoOverwrite);

    // Another stride starts at the next multiple of it.
    ASSERT_NE(buffer->lock(16, 1, first), nullptr);
    buffer->unlock();
    EXPECT_EQ(first, 15u); // 240 / 16
    EXPECT_EQ(buffer->position(), 256u);

    // Exactly the bytes that remain: restarts at 0 with a discard.
    const std::uint32_t remaining = kSize - buffer->position();
    ASSERT_NE(buffer->lock(16, remaining / 16, first), nullptr);
    buffer->unlock();
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(headless(*buffer).lastLockOffset(), 0u);
    EXPECT_EQ(headless(*buffer).lastLockFlags(), d3dLock::Discard);
    EXPECT_EQ(headless(*buffer).discardCount(), 1u);
    EXPECT_EQ(buffer->position(), remaining);

    // One byte less than the rest appends.
    std::uint32_t next = 0;
    ASSERT_NE(buffer->lock(1, kSize - remaining - 1, next), nullptr);
    buffer->unlock();
    EXPECT_EQ(headless(*buffer).lastLockFlags(), d3dLock::NoOverwrite);
    EXPECT_EQ(next, remaining);
}

TEST_F(BufferPool, OversizeRequestFailsWithoutMovingTheCursor)
{
    wsDxDynamicBuffer* buffer = pool.getDynamicVertexBuffer(0);
    std::uint32_t first = 0;
    ASSERT_NE(buffer->lock(20, 3, first), nullptr);
    buffer->unlock();
    const std::uint32_t locks = headless(*buffer).lockCount();

    first = 7;
    EXPECT_EQ(buffer->lock(24, kSize / 24 + 1, first), nullptr);
    EXPECT_EQ(buffer->position(), 60u);
    EXPECT_EQ(first, 7u);
    EXPECT_FALSE(buffer->isLocked());
    EXPECT_EQ(headless(*buffer).lockCount(), locks);
}

TEST_F(BufferPool, AlignAtTheEndDiscardsAtTheNextLock)
{
    wsDxDynamicBuffer* buffer = pool.getDynamicVertexBuffer(0);
    std::uint32_t first = 0;
    ASSERT_NE(buffer->lock(1, kSize - 10, first), nullptr);
    buffer->unlock();
    buffer->align(32); // 719990 rounds to 720000: the end
    EXPECT_EQ(buffer->position(), 0u);
    EXPECT_TRUE(buffer->discardPending());
    ASSERT_NE(buffer->lock(32, 1, first), nullptr);
    buffer->unlock();
    EXPECT_EQ(headless(*buffer).lastLockFlags(), d3dLock::Discard);
    EXPECT_FALSE(buffer->discardPending());
}

TEST_F(BufferPool, UsageByRequestAndPoolMode)
{
    wsDxDynamicBuffer* readable = pool.getDynamicVertexBuffer(wsDxBufferUsage::kReadable);
    EXPECT_EQ(readable->usage(), wsDxBufferUsage::kHardware | wsDxBufferUsage::kDynamic);
    wsDxDynamicBuffer* software = pool.getDynamicVertexBuffer(wsDxBufferUsage::kForceSoftware);
    EXPECT_EQ(software->usage(), wsDxBufferUsage::kDynamic | wsDxBufferUsage::kWriteOnly);
    d3dBufferDesc desc;
    software->buffer()->describe(desc);
    EXPECT_EQ(desc.usage, d3dUsage::Dynamic | d3dUsage::WriteOnly | d3dUsage::SoftwareProcessing);
    EXPECT_EQ(desc.pool, d3dPool::Default);
    EXPECT_EQ(desc.fvf, 0u);

    wsDxDynamicIndexBuffer* wide = pool.getDynamicIndexBuffer(d3dFormat::Index32, 0);
    wsDxDynamicIndexBuffer* narrow = pool.getDynamicIndexBuffer(d3dFormat::Index16, 0);
    EXPECT_NE(wide, narrow);
    EXPECT_EQ(wide->elementSize(), 4u);
    EXPECT_EQ(narrow->capacity(), wsDxBufferPool::kDynamicIndexCount);
    wide->buffer()->describe(desc);
    EXPECT_EQ(desc.format, d3dFormat::Index32);
    EXPECT_EQ(desc.size, 4u * wsDxBufferPool::kDynamicIndexCount);
    EXPECT_EQ(pool.dynamicBufferCount(), 4u);

    pool.releaseDynamicBuffers();
    EXPECT_EQ(pool.dynamicBufferCount(), 0u);
    EXPECT_EQ(test.headless->liveResources(d3dPool::Default), 0u);

    wsDxBufferPool softwarePool(test.device.get(), false);
    EXPECT_EQ(softwarePool.getDynamicVertexBuffer(0)->usage(), wsDxBufferUsage::kDynamic | wsDxBufferUsage::kWriteOnly);
}

TEST_F(BufferPool, DynamicIndexBufferAppendsAndRestarts)
{
    wsDxDynamicIndexBuffer* buffer = pool.getDynamicIndexBuffer(d3dFormat::Index16, 0);
    auto& device = static_cast<d3dHeadlessIndexBuffer&>(*buffer->buffer());
    std::uint32_t first = 0;
    ASSERT_NE(buffer->lock(4000, first), nullptr);
    buffer->unlock();
    ASSERT_NE(buffer->lock(95, first), nullptr);
    buffer->unlock();
    EXPECT_EQ(first, 4000u);
    EXPECT_EQ(device.lastLockOffset(), 8000u);
    EXPECT_EQ(device.lastLockFlags(), d3dLock::NoOverwrite);
    ASSERT_NE(buffer->lock(1, first), nullptr) << "4096 would end exactly at the end";
    buffer->unlock();
    EXPECT_EQ(first, 0u);
    EXPECT_EQ(device.lastLockFlags(), d3dLock::Discard);
    EXPECT_EQ(buffer->lock(4097, first), nullptr);
}

TEST_F(BufferPool, SlotsShareOneBufferAndReuseBlocksAndIds)
{
    const wsDxVertexFormat effect = format(0x142); // 24 bytes
    const int a = pool.allocVertexSlot(effect, 100, false, 0);
    const int b = pool.allocVertexSlot(format(0x42), 3, false, 0); // 16 bytes: aligned after a
    ASSERT_EQ(a, 1);
    ASSERT_EQ(b, 2);
    const wsDxVertexSlot* slotA = pool.getVertexBuffer(a);
    const wsDxVertexSlot* slotB = pool.getVertexBuffer(b);
    ASSERT_NE(slotA, nullptr);
    ASSERT_NE(slotB, nullptr);
    EXPECT_EQ(slotA->buffer, slotB->buffer);
    EXPECT_EQ(slotA->firstVertex, 0u);
    EXPECT_EQ(slotB->firstVertex, 150u); // 2400 / 16
    EXPECT_EQ(slotA->stride, 24u);
    EXPECT_EQ(slotA->fvf, 0x142u);
    EXPECT_EQ(slotA->buffer->size(), wsDxBufferAllocator::kMinVertexBufferBytes);
    d3dBufferDesc desc;
    slotA->buffer->buffer()->describe(desc);
    EXPECT_EQ(desc.pool, d3dPool::Managed);
    EXPECT_EQ(desc.usage, d3dUsage::WriteOnly);

    // Index slots draw ids from the same allocator.
    const int indices = pool.allocIndexSlot(d3dFormat::Index16, 6, false, 0);
    EXPECT_EQ(indices, 3);
    EXPECT_EQ(pool.getVertexBuffer(indices), nullptr);
    ASSERT_NE(pool.getIndexBuffer(indices), nullptr);
    EXPECT_EQ(pool.getIndexBuffer(indices)->format, d3dFormat::Index16);

    // Release and allocate the same size again: same id, same place.
    pool.releaseVertexSlot(a);
    EXPECT_EQ(pool.getVertexBuffer(a), nullptr);
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(round);
        const int again = pool.allocVertexSlot(effect, 100, false, 0);
        EXPECT_EQ(again, a);
        EXPECT_EQ(pool.getVertexBuffer(again)->firstVertex, 0u);
        EXPECT_EQ(pool.getVertexBuffer(again)->buffer, slotB->buffer);
        pool.releaseVertexSlot(again);
    }
    EXPECT_EQ(pool.allocVertexSlot(effect, 0, false, 0), 0) << "no slot for no vertices";
    EXPECT_EQ(pool.allocVertexSlot(effect, 0x0AAAAAAB, false, 0), 0) << "24 x count wraps 32 bits";
    EXPECT_EQ(pool.allocIndexSlot(d3dFormat::Index32, 0x40000000, false, 0), 0);
    EXPECT_EQ(pool.allocVertexSlot(wsDxVertexFormat(), 3, false, 0), 0) << "the empty format";
}

TEST_F(BufferPool, NeighboursMergeAndTheLastReleaseFreesTheBuffer)
{
    const wsDxVertexFormat effect = format(0x142);
    const int buffersBefore = wsDxBufferAllocator::bufferCount();
    const int a = pool.allocVertexSlot(effect, 10, false, 0);
    const int b = pool.allocVertexSlot(effect, 10, false, 0);
    const int c = pool.allocVertexSlot(effect, 10, false, 0);
    EXPECT_EQ(wsDxBufferAllocator::bufferCount(), buffersBefore + 1);
    EXPECT_EQ(test.headless->liveResources(d3dPool::Managed), 1u);

    // a and b merge into one free block of 480 bytes: a slot of 20 fits at 0.
    pool.releaseVertexSlot(a);
    pool.releaseVertexSlot(b);
    const int ab = pool.allocVertexSlot(effect, 20, false, 0);
    EXPECT_EQ(pool.getVertexBuffer(ab)->firstVertex, 0u);
    EXPECT_EQ(pool.getVertexBuffer(c)->firstVertex, 20u);

    pool.releaseVertexSlot(ab);
    pool.releaseVertexSlot(c);
    EXPECT_EQ(wsDxBufferAllocator::bufferCount(), buffersBefore);
    EXPECT_EQ(test.headless->liveResources(d3dPool::Managed), 0u);
}

TEST_F(BufferPool, ExclusiveSlotsGetTheirOwnBufferOfExactSize)
{
    const int shared = pool.allocVertexSlot(format(0x142), 10, false, 0);
    const int own = pool.allocVertexSlot(format(0x142), 10, true, 0);
    ASSERT_NE(pool.getVertexBuffer(own), nullptr);
    EXPECT_NE(pool.getVertexBuffer(own)->buffer, pool.getVertexBuffer(shared)->buffer);
    EXPECT_EQ(pool.getVertexBuffer(own)->buffer->size(), 240u);

    const int wide = pool.allocIndexSlot(d3dFormat::Index32, 6, false, 0);
    const wsDxIndexSlot* slot = pool.getIndexBuffer(wide);
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->buffer->elementSize(), 4u);
    EXPECT_EQ(slot->buffer->capacity(), wsDxBufferAllocator::kMinIndexBufferBytes / 4);

    pool.releaseAll();
    EXPECT_EQ(pool.getVertexBuffer(shared), nullptr);
    EXPECT_EQ(pool.getIndexBuffer(wide), nullptr);
    EXPECT_EQ(test.headless->liveResources(d3dPool::Managed), 0u);
}

TEST_F(BufferPool, StaticSlotIsLockedWhereTheSlotLies)
{
    const int first = pool.allocVertexSlot(format(0x42), 4, false, 0);
    const int second = pool.allocVertexSlot(format(0x42), 4, false, 0);
    const wsDxVertexSlot* slot = pool.getVertexBuffer(second);
    std::uint32_t at = slot->firstVertex;
    ASSERT_NE(slot->buffer->lock(16, 4, at), nullptr);
    slot->buffer->unlock();
    EXPECT_EQ(headless(*slot->buffer).lastLockOffset(), 64u);
    EXPECT_EQ(headless(*slot->buffer).lastLockFlags(), 0u);
    EXPECT_EQ(at, 4u);
    (void)first;
}

TEST(wsDxBufferAllocator, SizeClasses)
{
    struct Case
    {
        std::uint64_t bytes;
        int cls;
    };
    const Case cases[] = {{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {1024, 9}, {1025, 10}, {65535, 15}, {1u << 20, 15}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(wsDxBufferAllocator::sizeClass(c.bytes), c.cls);
    }
}
} // namespace
