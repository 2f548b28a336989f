// Hay bales: a free body of the physics manager, or gone without one.

#include "game/race/effects/gaAiHayBale.h"

#include "core/broker/enBroker.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/tests/gaPhysicsTest.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaLandscapeScene.h"

#include <algorithm>
#include <cmath>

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

// A bale as the stages stand them: its box over its origin on the ground,
// 1.2 m wide, 1.1 m high and 2 m long, a little before the face of a
// roadside wall 1 m high; a car driven into it at racing speed. (Standing
// with its corners at the wall's foot, a bale pushed at it went into the
// wall and stayed there, in the way of the cars that came after.)
struct BaleHitCase
{
    float speed; // m/s
    float angle; // degrees between the car's course and the wall's face
};

struct BaleHitOutcome
{
    bool met = false;         // the bale was moved
    bool finite = true;
    float carHighest = 0.0f;  // m, the car's centre over its rest height
    bool carPassed = false;   // the car's centre beyond the wall's far face
    float baleLowest = 0.0f;  // m, the bale's origin (its bottom) over the ground
    bool baleInWall = false;  // it came to rest inside the wall
};

const geF3v kBaleLow(-0.6f, 0.0f, -1.0f), kBaleHigh(0.6f, 1.1f, 1.0f);
constexpr float kBaleX = 22.3f;          // m, along the wall
constexpr float kBaleRoadside = 1.0f;    // m, the wall's height
constexpr float kBaleGap = 0.3f;         // m between the bale and the wall
constexpr float kBaleApproach = 12.0f;   // m the car runs before it meets the bale
constexpr int kBaleHitUpdates = 120;     // four seconds
constexpr float kBaleCarLift = 1.5f;     // m, the most the car's centre may rise: never over the wall
constexpr float kBaleSink = 0.3f;        // m, the most the bale may go into the ground
constexpr float kBaleWallEnd = 3.0f;     // m at either end of the wall, where a body may go round it
constexpr float kBalePi = 3.14159265f;

class gaHayBaleHitTest : public gaPhysicsTest
{
protected:
    void SetUp() override
    {
        gaPhysicsTest::SetUp();
        gaTyreTable::resetForTests();
        gaAiHayBale::resetBaleCount();
    }
    void TearDown() override
    {
        scene.reset();
        gaTyreTable::resetForTests();
        gaAiHayBale::resetBaleCount();
        gaPhysicsTest::TearDown();
    }

    BaleHitOutcome hit(const BaleHitCase& c)
    {
        using L = gaLandscapeLayout;
        const float a = c.angle * kBalePi / 180.0f;
        // Towards the wall (+z), turned by the angle from running along it
        // (+x, away from the ramp: open ground lies beyond the wall's end).
        const geF3v course{std::cos(a), 0.0f, std::sin(a)};
        const geF3v baleAt{kBaleX, 0.0f, L::kWallZ0 - kBaleHigh.z - kBaleGap};
        const geF3v target = baleAt + geF3v(0.0f, gaLandscapeScene::kRestHeight, -kBaleHigh.z);
        scene.reset();
        resetWorld();
        gaTyreTable::resetForTests();
        scene = std::make_unique<gaLandscapeScene>(
            std::vector<gaLandscapeScene::Start>{{target - course * kBaleApproach, std::atan2(-course.x, course.z)}},
            1.0f, &gaCarModel::instance(), kBaleRoadside);
        enName model;
        model.setFromPath(gaAiHayBale::kModel);
        scene->addBoxModel(model, kBaleLow, kBaleHigh);
        auto* egg = new enEntity;
        egg->get3d().transform.setPosition(baleAt);
        egg->setAI(0, std::make_unique<gaAiHayBale>());
        EXPECT_EQ(scene->manager().freeBodies().size(), 1u);
        gaCar& car = *scene->car(0);
        gaRigidBody& body = car.body();
        body.velocity = course * c.speed;
        body.linearMomentum = body.velocity * body.mass;
        for (gaVehicleWheel& w : car.wheelSet())
            w.spinRate = c.speed / gaVehicleDescription::makeDefault("").dimensions.WheelRadiusFront;
        BaleHitOutcome outcome;
        for (int update = 0; update < kBaleHitUpdates; ++update)
        {
            gaLandscapeScene::drive(car, 0.0f, 0.0f, 0.0f);
            scene->update();
            const gaRigidBody& bale = *scene->manager().freeBodies().front();
            outcome.finite = outcome.finite && std::isfinite(body.position.y) && std::isfinite(bale.position.y) &&
                             std::isfinite(bale.position.x) && std::isfinite(bale.position.z);
            outcome.met = outcome.met || (bale.position - baleAt).length() > 0.05f;
            outcome.carHighest = std::max(outcome.carHighest, body.position.y - gaLandscapeScene::kRestHeight);
            // Beyond the wall only where no way round its ends leads.
            const auto alongTheWall = [](const geF3v& p) {
                return p.x > L::kWallX0 + kBaleWallEnd && p.x < L::kWallX1 - kBaleWallEnd;
            };
            outcome.carPassed = outcome.carPassed || (alongTheWall(body.position) && body.position.z > L::kWallZ1);
            outcome.baleLowest = std::min(outcome.baleLowest, bale.position.y);
            // Where it ends: its middle, half its height up its own axis,
            // inside the wall's block when it went into the wall. One
            // thrown over the wall's top may clip its edge on the way.
            const geF3v middle = bale.position + bale.worldYAxis * (kBaleHigh.y * 0.5f);
            outcome.baleInWall = alongTheWall(middle) && middle.z > L::kWallZ0 && middle.z < L::kWallZ1 &&
                                 middle.y < kBaleRoadside;
        }
        return outcome;
    }

    std::unique_ptr<gaLandscapeScene> scene;
};

TEST_F(gaHayBaleHitTest, ACarDrivenIntoABaleAtTheWallPushesItAlongAndNeitherLeavesTheWorld)
{
    for (float speed : {10.0f, 20.0f, 30.0f})
        for (float angle : {10.0f, 30.0f, 60.0f})
        {
            SCOPED_TRACE(testing::Message() << speed << " m/s at " << angle << " degrees");
            const BaleHitOutcome outcome = hit({speed, angle});
            ASSERT_TRUE(outcome.finite);
            EXPECT_TRUE(outcome.met) << "the car never moved the bale";
            EXPECT_LT(outcome.carHighest, kBaleCarLift) << "the bale launched the car";
            EXPECT_FALSE(outcome.carPassed) << "the car passed through or over the wall";
            EXPECT_GT(outcome.baleLowest, -kBaleSink) << "the bale went into the ground";
            EXPECT_FALSE(outcome.baleInWall) << "the bale was left inside the wall";
        }
}
}
