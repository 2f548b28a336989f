#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// A bump pool of 409,600-byte heap buckets for records that live as long as
// the pool: pieces come only from the last bucket, nothing is freed singly,
// and the free tail of a full bucket is never used again. Taking a bucket
// logs "meBuckets::alloc(409600)". A piece never moves.
class meBuckets
{
public:
    static constexpr std::size_t kBucketSize = 409600;

    meBuckets(); // takes its first bucket

    // A piece of count bytes; a new bucket when the last one cannot grant it
    // with at least one byte to spare. Null for a piece no bucket can hold.
    void* alloc(std::size_t count);

    std::size_t getBucketCount() const { return m_buckets.size(); }

private:
    void addBucket();

    std::vector<std::unique_ptr<std::byte[]>> m_buckets;
    std::byte* m_next = nullptr; // next free byte of the last bucket
    std::byte* m_end = nullptr;  // end of the last bucket
};
