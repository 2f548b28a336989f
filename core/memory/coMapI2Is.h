#pragma once
// Map from a bucket index in [0, n) to a growable list of 32-bit integers,
// used by the model compiler. n is fixed by init; buckets are made on the
// first add. -1 answers a missing value, so -1 cannot be stored usefully.

#include <cstdint>
#include <memory>
#include <vector>

class coMapI2Is
{
public:
    static constexpr int32_t kMissing = -1;

    // n absent buckets; the bucket table is allocated here once.
    void init(int n);
    // Appends to the bucket, making it when absent; an index outside [0, n)
    // does nothing.
    void add(int bucket, int32_t value);
    // The value at the position, or kMissing for a bucket index outside
    // [0, n), an absent bucket or a position outside the bucket.
    int32_t get(int bucket, int position) const;
    // Frees every bucket and marks it absent; n and the table stay.
    void clear();
    int bucketCount() const { return static_cast<int>(m_buckets.size()); }
    // "coMapI2Is:" and one line per bucket to the debug log; a stored -1
    // ends its bucket's line, as the end marker of the lists it mirrors.
    void dump() const;

private:
    std::vector<std::unique_ptr<std::vector<int32_t>>> m_buckets;
};
