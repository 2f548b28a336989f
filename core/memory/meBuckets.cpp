#include "core/memory/meBuckets.h"

#include "core/text/enLog.h"

meBuckets::meBuckets()
{
    addBucket();
}

void* meBuckets::alloc(std::size_t count)
{
    // A fresh bucket refuses it too; taking one would only waste it.
    if (count >= kBucketSize)
        return nullptr;

    // Strictly below the end: a piece that would fill the bucket to its last
    // byte is refused.
    if (count >= static_cast<std::size_t>(m_end - m_next))
        addBucket();

    std::byte* piece = m_next;
    m_next += count;
    return piece;
}

void meBuckets::addBucket()
{
    m_buckets.push_back(std::make_unique_for_overwrite<std::byte[]>(kBucketSize));
    logPrintf("meBuckets::alloc(%d)\n", static_cast<int>(kBucketSize));
    m_next = m_buckets.back().get();
    m_end = m_next + kBucketSize;
}
