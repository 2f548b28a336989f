/*
 * Tests how a material name id is turned into a surface index and remembered, and the ground
 * queries built on that. The fixture clears the broker's surface table around each test, and a
 * test installs the two-surface table when it wants one. The first lookup of a name fixes its
 * answer, so the order of lookup and installation matters, and tagged names carry a run number to
 * keep earlier answers out. Ground comes from doubles: GroundCache supplies triangles to resolve,
 * ListedGround supplies only a list of materials.
 */
#include "core/collision/enSurfaceCache.h"

#include "core/broker/enBroker.h"
#include "core/collision/enGroundSource.h"
#include "core/collision/enSurfaceTypeParser.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
// A cache with a given ground, standing in for the land database.
class GroundCache : public enSurfaceCache
{
public:
    // Appends and never clears, which is what lets resolveAll keep the records a caller already
    // has. The point is noted even when the ground is empty, so a test can see that the query was
    // made.
    void trianglesUnder(enEntity*, const geF3v& point, std::vector<enGroundTriangle>& triangles) override
    {
        lastPoint = point;
        triangles.insert(triangles.end(), ground.begin(), ground.end());
    }

    std::vector<enGroundTriangle> ground;
    geF3v lastPoint;
};

// Leaves the surface field at its initial value, so that a surface seen later was put there by the
// cache. The vertex (1, 0, 0) is a marker by which a test can tell that the geometry came through
// too.
enGroundTriangle triangleOf(const char* material)
{
    enGroundTriangle triangle;
    triangle.material = enName(material).getId();
    triangle.vertices[1] = geF3v(1, 0, 0);
    return triangle;
}

class enSurfaceCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must change before the test builds its first name, or a repeated test would meet the
        // answers cached by its previous run.
        ++s_run;
        enBroker::instance().clearEntry(path());
    }
    void TearDown() override { enBroker::instance().clearEntry(path()); }

    // Surface 1 gravel, surface 6 tarmac.
    static void installTable()
    {
        auto table = std::make_unique<enSurfaceTypeParser>();
        table->setSurface(1, enName("$surfacetype(gravel)"), 1, 1, 1, enName(), true);
        table->setSurface(6, enName("$surfacetype(tarmac)"), 1, 1, 1, enName(), true);
        enBroker::instance().setXmlData(path(), std::move(table));
    }
    static enName path() { return enName(enSurfaceTypeParser::kBrokerPath); }

    // Material names unique to this test program and to this run of a test, so
    // the shared cache, which never forgets, is fresh for them even when tests repeat.
    static std::string material(const char* tag, int n)
    {
        // In run 2, material("tarmac", 3) gives "cacheTest2_3_$surfacetype(tarmac)". The number n
        // keeps names with the same tag apart within a run.
        return "cacheTest" + std::to_string(s_run) + "_" + std::to_string(n) + "_$surfacetype(" + tag + ")";
    }

    // Static because GoogleTest builds a new fixture object for each test; a plain member would
    // start again at 0 each time.
    static inline int s_run = 0;
};
}

TEST_F(enSurfaceCacheTest, LookupRemembersEachAnswerEvenWhenTheTableChangesLater)
{
    enSurfaceCache& cache = enSurfaceCache::instance();
    const enName beforeTable(material("gravel", 1).c_str());
    // This miss is itself remembered, which the check after the table is installed relies on.
    EXPECT_EQ(cache.lookup(beforeTable.getId()), -1) << "no table in the broker";

    installTable();
    const enName tarmac(material("tarmac", 2).c_str());
    // Taken after the first name was cached, so the rise by one belongs to tarmac alone.
    const int cached = cache.getCachedCount();
    EXPECT_EQ(cache.lookup(tarmac.getId()), 6);
    EXPECT_EQ(cache.getCachedCount(), cached + 1);
    EXPECT_EQ(cache.lookup(beforeTable.getId()), -1) << "the answer given without a table stays";

    enBroker::instance().clearEntry(path());
    EXPECT_EQ(cache.lookup(tarmac.getId()), 6) << "answers outlive the table";
    // The repeated lookups of both names added no entries.
    EXPECT_EQ(cache.getCachedCount(), cached + 1);
}

TEST_F(enSurfaceCacheTest, ResolveGivesTheFirstTrianglesSurfaceAndZeroWhereThereIsNoGround)
{
    installTable();
    GroundCache cache;
    EXPECT_EQ(cache.resolve(nullptr, geF3v(1, 2, 3)), 0) << "no ground: surface 0, not -1";
    EXPECT_EQ(cache.lastPoint, geF3v(1, 2, 3));

    cache.ground = {triangleOf(material("tarmac", 3).c_str()), triangleOf(material("gravel", 3).c_str())};
    EXPECT_EQ(cache.resolve(nullptr, geF3v()), 6);

    // The first triangle decides even when it has no surface: the result is -1, not the 1 that the
    // gravel behind it would give. An untagged name needs no run number, since it gives -1 with or
    // without a table.
    cache.ground = {triangleOf("cacheTest3_untagged"), triangleOf(material("gravel", 4).c_str())};
    EXPECT_EQ(cache.resolve(nullptr, geF3v()), -1);
}

TEST_F(enSurfaceCacheTest, ResolveAllAppendsEveryTriangleWithItsSurface)
{
    installTable();
    GroundCache cache;
    cache.ground = {triangleOf(material("gravel", 5).c_str()), triangleOf("cacheTest5_none"),
                    triangleOf(material("tarmac", 5).c_str())};
    std::vector<enGroundTriangle> triangles(1); // a record already there is left alone
    triangles[0].surface = 42;

    cache.resolveAll(nullptr, geF3v(), triangles);
    // One record from before plus three from the ground; the new ones follow in ground order, as
    // surfaces 1, -1 and 6.
    ASSERT_EQ(triangles.size(), 4u);
    EXPECT_EQ(triangles[0].surface, 42);
    EXPECT_EQ(triangles[1].surface, 1);
    EXPECT_EQ(triangles[2].surface, -1);
    EXPECT_EQ(triangles[3].surface, 6);
    EXPECT_EQ(triangles[1].vertices[1], geF3v(1, 0, 0));
}

TEST_F(enSurfaceCacheTest, WhereThereIsNoGroundResolveAllAddsNothingAndLeavesTheRecordsAlone)
{
    installTable();
    GroundCache cache;
    std::vector<enGroundTriangle> triangles(2);
    // This material would give 6 if it were looked up, so a surface still at -1 afterwards shows
    // that the old record was passed over.
    triangles[0].material = enName(material("tarmac", 6).c_str()).getId();
    triangles[1].surface = 42;
    const int cached = cache.getCachedCount();

    cache.resolveAll(nullptr, geF3v(4, 5, 6), triangles);
    ASSERT_EQ(triangles.size(), 2u);
    EXPECT_EQ(triangles[0].surface, -1) << "a record already there is not resolved again";
    EXPECT_EQ(triangles[1].surface, 42);
    EXPECT_EQ(cache.lastPoint, geF3v(4, 5, 6));
    EXPECT_EQ(cache.getCachedCount(), cached) << "nothing looked up";
}

namespace
{
// A ground that tells its materials, or says it cannot; the stamp is the
// test's to change with the list.
class ListedGround : public enGroundSource
{
public:
    void trianglesUnder(enEntity*, const geF3v&, std::vector<enGroundTriangle>&) override {}
    // Hands out a pointer to the member list, not a copy, so this object must outlive the use of
    // the result. On false, out is left untouched.
    bool materialsOf(enEntity*, enGroundMaterials& out) override
    {
        if (!tells)
            return false;
        out.ids = &materials;
        out.stamp = stamp;
        return true;
    }

    bool tells = true;
    std::vector<std::int32_t> materials;
    // Has to be renewed whenever materials changes after the cache has asked, since the stamp is
    // what marks the list as a different one.
    std::uint64_t stamp = enGroundMaterials::newStamp();
};
} // namespace

TEST_F(enSurfaceCacheTest, GroundMayHaveASurfaceOnlyWhereOneOfItsMaterialsGivesIt)
{
    installTable();
    GroundCache cache;
    EXPECT_TRUE(cache.groundMayHave(nullptr, 6)) << "no source: it cannot tell";
    ListedGround ground;
    cache.installGroundSource(&ground);
    const std::int32_t gravel = enName(material("gravel", 7).c_str()).getId();
    const std::int32_t tarmac = enName(material("tarmac", 7).c_str()).getId();
    const std::int32_t untagged = enName("cacheTest7_untagged").getId();
    // Each step changes one input; the answer must be what a scan of the list
    // gives then.
    struct Case
    {
        const char* what;
        std::function<void()> change;
        std::int32_t surface;
    };
    // The steps run in order on the same ground and cache, each starting from the state the last
    // one left. An empty change therefore asks a new question of an unchanged list under an
    // unchanged stamp.
    const Case cases[] = {
        {"gravel asked of a gravel ground", [&] { ground.materials = {gravel}; }, 1},
        {"tarmac asked of it", [] {}, 6},
        {"tarmac laid, a new stamp",
         [&] {
             ground.materials = {untagged, gravel, tarmac};
             ground.stamp = enGroundMaterials::newStamp();
         },
         6},
        {"none asked", [] {}, -1},
        {"tarmac taken away, a new stamp",
         [&] {
             ground.materials = {gravel};
             ground.stamp = enGroundMaterials::newStamp();
         },
         6},
        {"another ground, another stamp",
         [&] {
             ground.materials = {tarmac};
             ground.stamp = enGroundMaterials::newStamp();
         },
         6},
        {"gravel asked of it", [] {}, 1},
        {"the source cannot tell", [&] { ground.tells = false; }, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // The expected answer is worked out without the stamp: true if the source cannot tell, or
        // if some listed material looks up to the surface asked for. With untagged, gravel and
        // tarmac the lookups give -1, 1 and 6, so asking for -1 is true as well; with gravel
        // alone, asking for 6 is false.
        bool fresh = !ground.tells;
        for (const std::int32_t id : ground.materials)
            fresh = fresh || cache.lookup(id) == c.surface;
        EXPECT_EQ(cache.groundMayHave(nullptr, c.surface), fresh);
        // List and stamp are the same as in the call before, so a remembered answer has to agree
        // with the first.
        EXPECT_EQ(cache.groundMayHave(nullptr, c.surface), fresh) << "asked again";
    }
}
