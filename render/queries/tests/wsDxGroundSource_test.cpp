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

#include <functional>

namespace
{
// The table set up by the fixture holds only the part from the dollar sign on, so these names
// resolve only if the entry is found inside the longer material name. Gravel is surface 1 and
// tarmac surface 6.
constexpr const char* kGravel = "groundSourceTest_$surfacetype(gravel)";
constexpr const char* kTarmac = "groundSourceTest_$surfacetype(tarmac)";

// One model, "stage", whose ground is gravel for x < 10 and tarmac beyond,
// over 0 <= z <= 10 (or, once the test swaps it, tarmac all over); any
// other name is unknown. Counts the models asked for; its model generation
// is what the test sets.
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
        // The tarmac lies one unit higher than the gravel, so a test can tell from a vertex's y
        // which triangles it was given.
        land->addTriangle({10, 1, 0}, {20, 1, 10}, {10, 1, 10}, enName(kTarmac));
        land->addTriangle({10, 1, 0}, {20, 1, 0}, {20, 1, 10}, enName(kTarmac));
        land->compactCells();
        m_stage.landDatabase = std::move(land);
        auto paved = std::make_unique<moLandDatabase>();
        paved->reset({0, 0, 0}, {20, 0, 10});
        paved->addTriangle({0, 0, 0}, {20, 0, 10}, {0, 0, 10}, enName(kTarmac));
        paved->addTriangle({0, 0, 0}, {20, 0, 0}, {20, 0, 10}, enName(kTarmac));
        paved->compactCells();
        m_pavedStage.landDatabase = std::move(paved);
    }

    wsDxModel* getModel(enName name) override
    {
        // Counted before the name is looked at, so questions about bare or unknown models count
        // too.
        ++asked;
        if (name == enName("stage"))
            return paved ? &m_pavedStage : &m_stage;
        if (name == enName("bare"))
            return &m_bare;
        return nullptr;
    }
    std::uint64_t modelGeneration() const override { return generation; }
    const enImageBankData* getImageBank(enName) override { return nullptr; }
    wsDxTexture* getTexture(std::uint32_t) override { return nullptr; }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

    int asked = 0;
    bool paved = false; // "stage" gives the paved one
    // By default the holder does not count its models, and the source then has to ask for the
    // model each time; a test sets a number to let it keep what it found.
    std::uint64_t generation = kUncountedModels;

private:
    wsDxModel m_stage;
    wsDxModel m_pavedStage;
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
        // The cache is given a plain pointer to a member of this fixture. What it returns is the
        // graphics root's own source, which one test puts back to work.
        m_previous = enSurfaceCache::instance().installGroundSource(&m_source);
        enEntityManager::instance().clear();
    }
    void TearDown() override
    {
        // Must happen before the fixture is destroyed, or the cache would be left pointing at a
        // dead source.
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
    // Declared after m_resources, whose address it takes, so it is also destroyed first.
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
    // The land covers 0 to 20 in x and 0 to 10 in z. The last two points miss it, one by x = 30
    // and the other by z = -4, and resolve to 0.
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
    // The point is at y = 0, below the tarmac at y = 1, and the triangle is still found. At x =
    // 15, z = 8 just one of the two tarmac triangles covers the point.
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
    // No entity at all gives the same 0 as an entity without ground.
    EXPECT_EQ(enSurfaceCache::instance().resolve(nullptr, {3, 0, 2}), 0);
}

TEST_F(GroundSource, withoutASourceThereIsNoGroundAndThatIsLoggedOnce)
{
    enSurfaceCache::instance().installGroundSource(nullptr);
    enEntity& car = entityOn("stage");
    // The capture must be in place before the first resolve, since the message is not written
    // again for the second.
    enLogCapture log;
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {3, 0, 2}), 0);
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {3, 0, 2}), 0);
    EXPECT_EQ(log.text(), "enSurfaceCache: no ground source installed, no ground is found\n");
}

TEST_F(GroundSource, theGraphicsRootInstallsASourceOverItsResources)
{
    const wsDxResources::Maker previousMaker =
        wsDxResources::installMaker([] { return std::make_unique<StageResources>(); });
    // The new maker takes effect only when the resources are made again.
    wsDxGraphics::instance().remakeResources();
    // The root's own source answers once ours steps aside.
    enSurfaceCache::instance().installGroundSource(m_previous);
    enEntity& car = entityOn("stage");
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {15, 0, 8}), 6);

    wsDxResources::installMaker(previousMaker);
    wsDxGraphics::instance().remakeResources();
    // The same source is still installed, but the remade resources do not know "stage". The 0
    // shows that the source follows the root's present resources and keeps no land from the former
    // ones.
    EXPECT_EQ(enSurfaceCache::instance().resolve(&car, {15, 0, 8}), 0);
}

TEST_F(GroundSource, theLandsFoundAreKeptWhileTheHoldersGenerationStays)
{
    enEntity& car = entityOn("stage");
    m_resources.generation = 5;
    // The material under x = 3, or 0 where there is no ground.
    auto material = [&] {
        // Asks the source itself and not the cache, so that the count of models asked for reflects
        // what the source alone remembers.
        std::vector<enGroundTriangle> triangles;
        m_source.trianglesUnder(&car, {3, 5, 2}, triangles);
        return triangles.empty() ? 0 : triangles[0].material;
    };
    const std::int32_t gravel = enName(kGravel).getId();
    const std::int32_t tarmac = enName(kTarmac).getId();
    struct Case
    {
        const char* what;
        std::function<void()> change;
        bool asks;
        std::int32_t material;
    };
    // The cases build on each other and must run in this order. The generation goes 5, 5, 6, 6, 7,
    // 7, 7, then uncounted twice, then 6 for the last two. Tarmac was found at the first 6, so
    // gravel at the later 6 shows that a value seen before does not bring back an old land. The
    // last case asks again although the generation is unchanged, because the resources were set
    // anew.
    const Case cases[] = {
        {"the first question", [] {}, true, gravel},
        {"asked again", [] {}, false, gravel},
        {"the stage made again, counted",
         [&] {
             m_resources.paved = true;
             ++m_resources.generation;
         },
         true, tarmac},
        // A holder that counts must count: the land found is kept.
        {"made again, not counted", [&] { m_resources.paved = false; }, false, tarmac},
        {"counted", [&] { ++m_resources.generation; }, true, gravel},
        {"another model name", [&] { car.get3d().setModelName(enName("bare")); }, true, 0},
        {"the stage again: both names kept", [&] { car.get3d().setModelName(enName("stage")); }, false, gravel},
        {"a holder that does not count", [&] { m_resources.generation = wsDxResources::kUncountedModels; }, true, gravel},
        {"and is asked again", [] {}, true, gravel},
        {"counting again, the same value as before", [&] { m_resources.generation = 6; }, true, gravel},
        {"then set anew", [&] { m_source.setResources(&m_resources); }, true, gravel},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // Taken after the change and before the question, so only models asked for by the question
        // itself count.
        const int asked = m_resources.asked;
        EXPECT_EQ(material(), c.material);
        EXPECT_EQ(m_resources.asked > asked, c.asks);
    }
}

TEST_F(GroundSource, materialsAreThoseOfTheEntitysLandAndChangeWithIt)
{
    enEntity& car = entityOn("stage");
    const std::int32_t gravel = enName(kGravel).getId();
    const std::int32_t tarmac = enName(kTarmac).getId();
    enGroundMaterials stage;
    ASSERT_TRUE(m_source.materialsOf(&car, stage));
    ASSERT_NE(stage.ids, nullptr);
    // The land has four triangles but each material is listed once, in the order in which it was
    // first added.
    EXPECT_EQ(*stage.ids, (std::vector<std::int32_t>{gravel, tarmac}));

    m_resources.paved = true; // uncounted: asked every time
    enGroundMaterials paved;
    ASSERT_TRUE(m_source.materialsOf(&car, paved));
    EXPECT_EQ(*paved.ids, std::vector<std::int32_t>{tarmac});
    // The stamp lets a caller notice that the materials belong to another land without comparing
    // the lists.
    EXPECT_NE(paved.stamp, stage.stamp);

    for (const char* model : {"bare", "unknown"})
    {
        SCOPED_TRACE(model);
        enGroundMaterials none;
        EXPECT_FALSE(m_source.materialsOf(&entityOn(model), none));
        EXPECT_EQ(none.ids, nullptr);
    }
    enGroundMaterials none;
    EXPECT_FALSE(m_source.materialsOf(nullptr, none));
}
