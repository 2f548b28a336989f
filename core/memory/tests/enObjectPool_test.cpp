// Pools hand out, recycle and finally destroy records of a small probe type
// that counts its live instances; the registry tracks the pools.

#include "core/memory/enObjectPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{

// A plane-like record whose reuse reset only puts the index back, as the
// collision planes do, so anything else a caller wrote survives recycling.
struct Probe
{
    static inline int live = 0;
    float distance = 0.0f;
    int index = -1;
    Probe() { ++live; }
    Probe(const Probe& o) : distance(o.distance), index(o.index) { ++live; }
    Probe& operator=(const Probe&) = default;
    ~Probe() { --live; }
};

struct ResetIndexOnly
{
    void operator()(Probe& probe) const { probe.index = -1; }
};

using ProbePool = enObjectPoolOf<Probe, ResetIndexOnly>;
using FullResetPool = enObjectPoolOf<Probe>;

class enObjectPoolTest : public testing::Test
{
protected:
    void SetUp() override { Probe::live = 0; }
};

TEST_F(enObjectPoolTest, AcquireOnAnEmptyPoolMakesDefaultRecords)
{
    ProbePool pool;
    Probe* first = pool.acquire();
    Probe* second = pool.acquire();
    EXPECT_NE(first, second);
    EXPECT_EQ(-1, first->index);
    EXPECT_EQ(0.0f, first->distance);
    EXPECT_EQ(2, Probe::live);
    EXPECT_EQ(2u, pool.inUseCount());
    EXPECT_EQ(0u, pool.freeCount());
}

TEST_F(enObjectPoolTest, RecycledRecordsComeBackInTheOrderOfThePreviousPass)
{
    ProbePool pool;
    Probe* handedOut[3];
    for (int i = 0; i < 3; ++i)
    {
        handedOut[i] = pool.acquire();
        handedOut[i]->index = i;
        handedOut[i]->distance = 10.0f + static_cast<float>(i);
    }
    pool.recycleAll();
    EXPECT_EQ(0u, pool.inUseCount());
    EXPECT_EQ(3u, pool.freeCount());
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        Probe* again = pool.acquire();
        EXPECT_EQ(handedOut[i], again);
        EXPECT_EQ(-1, again->index); // reset by the recycling
        // acquire itself resets nothing: what the reset left alone is still there.
        EXPECT_EQ(10.0f + static_cast<float>(i), again->distance);
    }
    EXPECT_EQ(3, Probe::live); // no new allocation
}

// Passes of different lengths: the k-th record of any pass is always the
// same one, and a longer pass adds new records after those of the longest
// before; records a teardown of the in-use ones spares keep their order.
TEST_F(enObjectPoolTest, TheKthRecordOfEveryPassIsTheSameWhateverThePassesLengths)
{
    ProbePool pool;
    std::vector<Probe*> order; // the k-th record handed out, once seen
    for (const int length : {3, 5, 2, 6, 1, 6})
    {
        SCOPED_TRACE(length);
        for (int k = 0; k < length; ++k)
        {
            Probe* record = pool.acquire();
            if (static_cast<std::size_t>(k) == order.size())
            {
                EXPECT_EQ(std::find(order.begin(), order.end(), record), order.end()) << "a new record";
                order.push_back(record);
            }
            EXPECT_EQ(order[static_cast<std::size_t>(k)], record) << "record " << k;
        }
        EXPECT_EQ(static_cast<std::size_t>(length), pool.inUseCount());
        EXPECT_EQ(order.size() - static_cast<std::size_t>(length), pool.freeCount());
        pool.recycleAll();
    }
    EXPECT_EQ(6, Probe::live);

    // Two in use destroyed: the four free ones come next, in their order.
    pool.acquire();
    pool.acquire();
    pool.purgeInUse();
    EXPECT_EQ(4, Probe::live);
    EXPECT_EQ(0u, pool.inUseCount());
    for (std::size_t k = 2; k < order.size(); ++k)
        EXPECT_EQ(order[k], pool.acquire()) << "record " << k;
    pool.recycleAll();
    pool.purgeFree();
    EXPECT_EQ(0, Probe::live);
    EXPECT_EQ(0u, pool.freeCount());
}

TEST_F(enObjectPoolTest, DefaultResetRestoresEveryField)
{
    FullResetPool pool;
    Probe* probe = pool.acquire();
    probe->index = 4;
    probe->distance = 2.5f;
    pool.recycleAll();
    Probe* again = pool.acquire();
    ASSERT_EQ(probe, again);
    EXPECT_EQ(-1, again->index);
    EXPECT_EQ(0.0f, again->distance);
}

TEST_F(enObjectPoolTest, RecycleAllWithNothingInUseChangesNothing)
{
    ProbePool pool;
    Probe* a = pool.acquire();
    Probe* b = pool.acquire();
    pool.recycleAll();
    pool.recycleAll();
    EXPECT_EQ(2u, pool.freeCount());
    EXPECT_EQ(a, pool.acquire());
    EXPECT_EQ(b, pool.acquire());
}

TEST_F(enObjectPoolTest, TeardownDestroysEveryRecordOnceWhicheverListHoldsIt)
{
    {
        ProbePool pool;
        for (int i = 0; i < 4; ++i)
            pool.acquire();
        pool.recycleAll();
        for (int i = 0; i < 6; ++i)
            pool.acquire(); // four reused, two new
        EXPECT_EQ(6, Probe::live);
        pool.recycleAll();
        pool.acquire();
        pool.teardown();
        EXPECT_EQ(0, Probe::live);
        EXPECT_EQ(0u, pool.freeCount());
        EXPECT_EQ(0u, pool.inUseCount());
        pool.teardown(); // guarded: a second teardown does nothing
    }                    // and the destructor's teardown neither
    EXPECT_EQ(0, Probe::live);
}

TEST_F(enObjectPoolTest, PoolsEnterTheGlobalRegistryAndLeaveItAtTeardown)
{
    enObjectPoolRegistry& registry = enObjectPoolRegistry::instance();
    const int before = registry.count();
    auto pool = std::make_unique<ProbePool>();
    ASSERT_EQ(before + 1, registry.count());
    EXPECT_EQ(pool.get(), registry.at(before));
    pool->teardown();
    EXPECT_EQ(before, registry.count());
    pool.reset();
    EXPECT_EQ(before, registry.count());
}

// A registry of the test's own. It only stores and compares pointers, so
// addresses of plain words serve as its entries.
class enObjectPoolRegistryTest : public testing::Test
{
protected:
    enObjectPool* entry(int i) { return reinterpret_cast<enObjectPool*>(&storage[i]); }
    enObjectPoolRegistry registry;
    long storage[70] = {};
};

TEST_F(enObjectPoolRegistryTest, GrowsBy64Entries)
{
    EXPECT_EQ(0, registry.capacity());
    registry.add(entry(0));
    EXPECT_EQ(64, registry.capacity());
    for (int i = 1; i < 64; ++i)
        registry.add(entry(i));
    EXPECT_EQ(64, registry.capacity());
    registry.add(entry(64));
    EXPECT_EQ(128, registry.capacity());
    EXPECT_EQ(65, registry.count());
    for (int i = 0; i < 65; ++i)
        EXPECT_EQ(entry(i), registry.at(i));
}

TEST_F(enObjectPoolRegistryTest, RemovesTheFirstEqualEntryKeepingTheOrder)
{
    for (int i : {0, 1, 2, 1, 3})
        registry.add(entry(i));
    registry.remove(entry(1));
    ASSERT_EQ(4, registry.count());
    const int expected[] = {0, 2, 1, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(entry(expected[i]), registry.at(i));
    registry.remove(entry(9)); // never registered
    EXPECT_EQ(4, registry.count());
    EXPECT_EQ(64, registry.capacity());
}

} // namespace
