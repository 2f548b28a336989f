// The collision holder answers with the do-nothing geometry query (no hit,
// zero vectors, tags -1) and registry until others are installed, reaches
// the installed ones afterwards, and the do-nothing ones after restoreDefaults.

#include "core/enCollisionServices.h"

#include <gtest/gtest.h>

namespace
{

// Overrides just the two answers that the test reads; tag 12 can't be mistaken for the -1 of a
// miss.
class HitEverything : public enGeometryQuery
{
public:
    bool hasHit() const override { return true; }
    std::int32_t hitTag() const override { return 12; }
};

// Resets, tests a segment and sets an option before asking, so the answers hold after use and not
// just at the start. The two getters must leave their argument alone on a miss, hence the 7, 8, 9
// that has to survive.
void expectNoHit(enGeometryQuery& query)
{
    query.reset();
    query.testSegment({0.0f, 10.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, nullptr);
    query.setOption(1);
    EXPECT_FALSE(query.hasHit());
    EXPECT_EQ(query.hitTag(), -1);
    EXPECT_EQ(query.hitSurface(), -1);
    EXPECT_EQ(*query.hitPosition(), geF3v::zero);
    EXPECT_EQ(*query.hitNormal(), geF3v::zero);
    geF3v untouched{7.0f, 8.0f, 9.0f};
    query.getHitPosition(untouched);
    query.getHitNormal(untouched);
    EXPECT_EQ(untouched, (geF3v{7.0f, 8.0f, 9.0f}));
}

// The holder is shared and keeps a pointer to a query on this test's stack, so the query must be
// out of the holder before the test ends.
TEST(enCollisionServicesTest, InstalledQueryReplacesTheDoNothingOneUntilRestored)
{
    enCollisionServices& services = enCollisionServices::instance();
    expectNoHit(services.getGeometryQuery());

    HitEverything query;
    services.installGeometryQuery(&query);
    EXPECT_EQ(&services.getGeometryQuery(), &query);
    EXPECT_TRUE(services.getGeometryQuery().hasHit());

    services.restoreDefaults();
    EXPECT_NE(&services.getGeometryQuery(), &query);
    expectNoHit(services.getGeometryQuery());

    services.installGeometryQuery(&query);
    // Installing null brings back the do-nothing query, and here it also drops the pointer to the
    // local one.
    services.installGeometryQuery(nullptr);
    expectNoHit(services.getGeometryQuery());
}

// The count shows where a clear lands: it rises to 1 while the registry is installed and stays
// there after the restore, when the same call reaches the do-nothing registry.
TEST(enCollisionServicesTest, InstalledRegistryIsClearedThroughTheHolderUntilRestored)
{
    struct CountingRegistry : enCollisionRegistry
    {
        void clear() override { ++clears; }
        int clears = 0;
    };
    enCollisionServices& services = enCollisionServices::instance();
    services.getRegistry().clear(); // the do-nothing registry

    CountingRegistry registry;
    services.installRegistry(&registry);
    services.getRegistry().clear();
    EXPECT_EQ(registry.clears, 1);

    services.restoreDefaults();
    EXPECT_NE(&services.getRegistry(), &registry);
    services.getRegistry().clear();
    EXPECT_EQ(registry.clears, 1);
}

} // namespace
