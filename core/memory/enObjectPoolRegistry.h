#pragma once
// The list of every object pool, in registration order. Nothing walks it
// while the program runs; it only records which pools exist. Grows by 64
// entries at a time; removal is a linear search.

#include <vector>

class enObjectPool;

class enObjectPoolRegistry
{
public:
    static constexpr int kGrowth = 64;

    // The global registry, made on the first registration and never destroyed,
    // so pools torn down at program exit can still leave it.
    static enObjectPoolRegistry& instance();

    void add(enObjectPool* pool);
    // Removes the first entry equal to the pool, keeping the others' order;
    // nothing happens when it is not listed.
    void remove(enObjectPool* pool);

    int count() const { return static_cast<int>(m_pools.size()); }
    int capacity() const { return static_cast<int>(m_pools.capacity()); }
    enObjectPool* at(int i) const { return m_pools[static_cast<unsigned>(i)]; }

private:
    std::vector<enObjectPool*> m_pools;
};

void registerObjectPool(enObjectPool* pool);
void unregisterObjectPool(enObjectPool* pool);
