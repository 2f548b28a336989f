// Hay bales: a free body of the physics manager, or gone without one.

#include "game/race/effects/gaAiHayBale.h"

#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/tests/gaPhysicsTest.h"

namespace
{
class gaAiHayBaleTest : public gaPhysicsTest
{
protected:
    void SetUp() override
    {
        gaPhysicsTest::SetUp();
        gaAiHayBale::resetBaleCount();
    }
    void TearDown() override
    {
        gaPhysicsTest::TearDown();
        gaAiHayBale::resetBaleCount();
    }

    gaPhysicsManager& addManager()
    {
        auto* host = new enEntity;
        host->setName(enName(gaPhysicsManager::kClassName));
        host->setAI(0, std::make_unique<gaPhysicsManager>());
        return *dynamic_cast<gaPhysicsManager*>(host->getAI(0));
    }
    // A bale egg at the position, its behaviour in slot 0.
    enEntity& addBale(const geF3v& position = {})
    {
        auto* bale = new enEntity;
        bale->setName(enName("bale"));
        bale->get3d().transform.setPosition(position);
        bale->setAI(0, std::make_unique<gaAiHayBale>());
        return *bale;
    }
};

TEST_F(gaAiHayBaleTest, WithoutAPhysicsManagerABaleRemovesItself)
{
    enEntity& bale = addBale();
    EXPECT_TRUE(bale.isKilled());
    EXPECT_EQ(gaAiHayBale::getBaleCount(), 0);
}

TEST_F(gaAiHayBaleTest, ABaleBecomesAFreeBodyOfHayThatItsEntityFollows)
{
    auto parser = std::make_unique<enSurfaceTypeParser>();
    parser->setSurface(3, enName("$surfacetype(hay)"), 1, 0.7f, 0.1f, enName(), true);
    enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
    gaPhysicsManager& manager = addManager();
    enEntity& bale = addBale({3.0f, 1.0f, -2.0f});
    EXPECT_FALSE(bale.isKilled());
    EXPECT_EQ(bale.getName(), enName("HayBale0"));
    EXPECT_EQ(bale.getTickPriority(), 2);
    EXPECT_EQ(bale.getDrawPriority(), 3);
    enName model;
    model.setFromPath(gaAiHayBale::kModel);
    EXPECT_EQ(bale.get3d().getModelName(), model);
    ASSERT_NE(bale.getAI(1), nullptr);
    EXPECT_EQ(bale.getAI(1)->getClassName(), enName(AISimulateeTransform::kClassName));

    ASSERT_EQ(manager.freeBodies().size(), 1u);
    const gaRigidBody& body = *manager.freeBodies()[0];
    EXPECT_EQ(body.entityName, enName("HayBale0"));
    EXPECT_EQ(body.position, geF3v(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(body.mass, 350.0f);
    EXPECT_EQ(body.inverseMass, 1.0f / 350.0f);
    EXPECT_EQ(body.bodyInertia.m[1][1], 2200.0f);
    EXPECT_FLOAT_EQ(body.inverseBodyInertia.m[0][0], 1.0f / 800.0f);
    EXPECT_EQ(body.velocity, geF3v());
    EXPECT_EQ(body.angularVelocity, geF3v());
    EXPECT_EQ(body.gravity, 9.81f);
    EXPECT_EQ(body.restitution, 0.1f);
    EXPECT_EQ(body.slidingFriction, 0.7f);
}

TEST_F(gaAiHayBaleTest, The257thBaleIsNamedLikeTheFirst)
{
    addManager();
    enEntity* first = &addBale();
    enEntity* last = nullptr;
    for (int i = 1; i < 257; ++i)
        last = &addBale();
    EXPECT_EQ(first->getName(), enName("HayBale0"));
    EXPECT_EQ(last->getName(), enName("HayBale0"));
    EXPECT_EQ(gaAiHayBale::getBaleCount(), 257);
}
}
