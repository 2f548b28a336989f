#include "render/queries/wsDxGroundSource.h"

#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "render/queries/moLandDatabase.h"
#include "render/frame/wsDxGraphics.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"

#include <gtest/gtest.h>

namespace
{
constexpr const char* kGravel = "groundSourceTest_$surfacetype(gravel)";
constexpr const char* kTarmac = "groundSourceTest_$surfacetype(tarmac)";

// One model, "stage", whose ground is gravel for x < 10 and tarmac beyond,
// over 0 <= z <= 10; any other name is unknown.
class StageResources : public wsDxResources
{
public:
    StageResources()
    {
        auto land = std::make_unique<moLandDatabase>();
        land->reset({0, 0, 0}, {20, 0, 10});
        // Wound so that the stored normals point up.
        land->addTriangle({0, 0, 0}, {10, 0, 10}, {0, 0, 10}, enName(kGravel));
        land->addTriangle({0, 0, 0}, {10, 0, 0}, {10, 0, 10}, enName(kGravel));
        land->addTriangle({10, 1, 0}, {20, 1, 10}, {10, 1, 10}, enName(kTarmac));
        land->addTriangle({10, 1, 0}, {20, 1, 0}, {20, 1, 10}, enName(kTarmac));
        land->compactCells();
        m_stage.landDatabase = std::move(land);
    }

    wsDxModel* getModel(enName name) override
    {
        if (name == enName("stage"))
            return &m_stage;
        if (name == enName("bare"))
            return &m_bare;
        return nullptr;
    }
    const enImageBankData* getImageBank(enName) override { return nullptr; }
    wsDxTexture* getTexture(std::uint32_t) override { return nullptr; }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

private:
    wsDxModel m_stage;
    wsDxModel m_bare; // a model without ground
};

class GroundSource : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto table = std::make_unique<enSurfaceTypeParser>();
        table->setSurface(1, enName("$surfacetype(gravel)"), 1, 1, 1, enName(), true);
        table->setSurface(6, enName("$surfacetype(tarmac)"), 1, 1, 1, enName(), true);
        enBroker::instance().setXmlData(path(), std::move(table));
        wsDxGraphics::instance(); // the root's source is installed when the root is made
        m_previous = enSurfaceCache::instance().installGroundSource(&m_source);
        enEntityManager::instance().clear();
    }
    void TearDown() override
    {
        enSurfaceCache::instance().installGroundSource(m_previous);
        enEntityManager::instance().clear();
        enBroker::instance().clearEntry(path());
    }
    // An entity of the manager's, placed on the named model.
    static enEntity& entityOn(const char* model)
    {
        enEntity* entity = new enEntity;
        entity->get3d().setModelName(enName(model));
        return *entity;
    }
    static enName path() { return enName(enSurfaceTypeParser::kBrokerPath); }

    StageResources m_resources;
    wsDxGroundSource m_source{&m_resources};
    enGroundSource* m_previous = nullptr;
};
} // namespace

TEST_F(GroundSource, resolveGivesTheSurfaceOfTheTriangleUnderThePoint)
{
    enEntity& car = entityOn("stage");
    struct Case
    {
        const char* what;
        geF3v point;
        std::int32_t surface;
    };
    const Case cases[] = {
        {"gravel", {3, 5, 2}, 1},
        {"tarmac", {15, 5, 8}, 6},
        {"beyond the ground", {30, 0, 5}, 0},
        {"before the ground", {5, 0, -4}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(enSurfaceCache::instance().resolve(&car, c.point), c.surface);
    }

    std::vector<enGroundTriangle> triangles;
    enSurfaceCache::instance().resolveAll(&car, {15, 0, 8}, triangles);
    ASSERT_EQ(triangles.size(), 1u);
    EXPECT_EQ(triangles[0].material, enName(kTarmac).getId());
    EXPECT_EQ(triangles[0].surface, 6);
    EXPECT_EQ(triangles[0].vertices[0].y, 1.0f);
}

TEST_F(GroundSource, entitiesWithoutAGroundModelFindNone)
{
    for (const char* model : {"bare", "unknown"})
    {
        SCOPED_TRACE(model);
        enEntity& thing = entityOn(model);
        EXPECT_EQ(enSurfaceCache::instance().resolve(&thing, {3, 0, 2}), 0);
    }
    EXPECT_EQ(enSurfaceCache::instance().resolve(nullptr, {3, 0, 2}), 0);
}

TEST_F(GroundSource, withoutASourceThereIsNoGroundAndThatIsLoggedOnce)
{
    enSurfaceCache::instance().installGroundSource(nullptr);
    enEntity& car = entityOn("stage");
    enLogCapture log;
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {3, 0, 2}), 0);
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {3, 0, 2}), 0);
    EXPECT_EQ(log.text(), "enSurfaceCache: no ground source installed, no ground is found\n");
}

TEST_F(GroundSource, theGraphicsRootInstallsASourceOverItsResources)
{
    const wsDxResources::Maker previousMaker =
        wsDxResources::installMaker([] { return std::make_unique<StageResources>(); });
    wsDxGraphics::instance().remakeResources();
    // The root's own source answers once ours steps aside.
    enSurfaceCache::instance().installGroundSource(m_previous);
    enEntity& car = entityOn("stage");
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {15, 0, 8}), 6);

    wsDxResources::installMaker(previousMaker);
    wsDxGraphics::instance().remakeResources();
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {15, 0, 8}), 0);
}
