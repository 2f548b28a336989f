// The collision holder answers with the do-nothing geometry query (no hit,
// zero vectors, tags -1) until one is installed, reaches the installed one
// afterwards, and the do-nothing one again after restoreDefaults.

#include "core/enCollisionServices.h"

#include <gtest/gtest.h>

namespace
{

class HitEverything : public enGeometryQuery
{
public:
    bool hasHit() const override { return true; }
    std::int32_t hitTag() const override { return 12; }
};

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
    services.installGeometryQuery(nullptr);
    expectNoHit(services.getGeometryQuery());
}

} // namespace
