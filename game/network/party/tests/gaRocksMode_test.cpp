// The rocks party mode: the mode manager's values and rotators, the rocks'
// circle, readiness and throws, hits, and the thrown rock's body and end.

#include "game/network/party/gaAiMultiPlayerManager.h"
#include "game/network/party/gaAiRock.h"
#include "game/network/party/gaAiRockRotator.h"

#include "core/broker/enBroker.h"
#include "core/sim/enRandom.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntityManager.h"
#include "physics/contacts/gaContactSet.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaCarScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Drives the behaviours by calling their update directly. No test steps the scene's physics, so
// cars and rocks keep the velocities they were given and each test controls the number of steps
// exactly. The entity manager, broker, tyre table, throw count and random source are shared by the
// whole process, hence the resets around each test.
class gaRocksModeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        gaTyreTable::resetForTests();
        gaAiRock::resetThrowCount();
        // Makes the drawn spins and the size jitter repeat from one run to the next.
        enRandom::instance().reset();
    }
    void TearDown() override
    {
        enEntityManager::instance().clear(); // the manager in its slot goes before the scene
        scene.reset();
        enBroker::instance().clear();
        gaTyreTable::resetForTests();
        gaAiRock::resetThrowCount();
    }

    void makeScene(int cars)
    {
        scene = std::make_unique<gaCarScene>(cars, gaCarScene::kRestHeight, 1, gaCarScene::kLocalPlayer,
            gaTyreParams::makeDefault(), true);
        ASSERT_EQ(scene->carCount(), cars);
    }
    enEntity& makeModeManager()
    {
        modeHolder = new enEntity;
        // Setting the behaviour also starts it, so the entity may already be killed when this
        // returns, as in the inactive mode's test.
        modeHolder->setAI(0, std::make_unique<gaAiMultiPlayerManager>());
        return *modeHolder;
    }
    static enEntity* rotatorEntity(int i)
    {
        return enEntityManager::instance().findEntity(enName(gaAiRockRotator::entityName(i).c_str()));
    }
    // Needs the rotator to exist already, since neither the entity nor the type is checked; call
    // rotatorsFor first.
    static gaAiRockRotator& rotator(int i) { return *static_cast<gaAiRockRotator*>(rotatorEntity(i)->getAI(0)); }
    static void step(int i) { rotator(i).update(*rotatorEntity(i)); }
    // Steps rotator 0 until a rock is ready; false after a whole orbit.
    bool stepUntilReady()
    {
        // The orbit turns 1/30 rad a step, so a whole turn takes about 189 steps and 200 covers
        // it.
        for (int s = 0; s < 200; ++s)
        {
            step(0);
            if (rotator(0).isReady())
                return true;
        }
        return false;
    }
    void rotatorsFor(int cars)
    {
        makeScene(cars);
        makeModeManager();
        // This one update makes the rotators, and it needs the physics manager, so the scene is
        // made before it.
        modeHolder->getAI(0)->update(*modeHolder);
    }
    static void spendCooldown(gaAiRockRotator& r)
    {
        // While the cooldown runs a hit only counts it down, so this loop ends at zero without
        // taking a rock.
        while (r.hitCooldown() > 0)
            r.hit();
    }

    std::unique_ptr<gaCarScene> scene;
    enEntity* modeHolder = nullptr;
};

TEST_F(gaRocksModeTest, TheMultiPlayerValuesAreDeclaredOnlyWhenUndefined)
{
    enBroker& broker = enBroker::instance();
    broker.setInt(enName("MultiPlayer/tagButcherTime"), 30);
    // Constructing the manager is enough to declare the values; it has no entity and is never
    // started. The 30 set beforehand must survive.
    gaAiMultiPlayerManager manager;
    EXPECT_TRUE(broker.getBool(enName("MultiPlayer/active")));
    EXPECT_STREQ(broker.getStringText("MultiPlayer/type").getText(), "Tag");
    EXPECT_EQ(broker.getInt(enName("MultiPlayer/tagButcherTime")), 30);
    EXPECT_TRUE(broker.getBool(enName("MultiPlayer/tagConfirmed")));
    EXPECT_EQ(broker.getInt(enName("MultiPlayer/newTag")), -1);
}

TEST_F(gaRocksModeTest, AnInactiveModeEndsItsEntityAndMakesNoRotators)
{
    // Set before the manager is constructed, so that its own declaration finds the value defined
    // and leaves it alone.
    enBroker::instance().setBool(enName("MultiPlayer/active"), false);
    makeScene(2);
    makeModeManager();
    // No update has run: the start made by setAI has already ended the entity.
    EXPECT_TRUE(modeHolder->isKilled());
    EXPECT_EQ(static_cast<gaAiMultiPlayerManager*>(modeHolder->getAI(0))->mode(), gaAiMultiPlayerManager::kNoMode);
    EXPECT_EQ(rotatorEntity(0), nullptr);
}

TEST_F(gaRocksModeTest, RotatorsComeOnceTheFirstTimeAPhysicsManagerIsThere)
{
    makeModeManager();
    EXPECT_EQ(modeHolder->getTickPriority(), 5);
    modeHolder->getAI(0)->update(*modeHolder);
    EXPECT_EQ(rotatorEntity(0), nullptr) << "no physics manager yet";
    makeScene(4);
    modeHolder->getAI(0)->update(*modeHolder);
    // A second update with the physics manager present must not make a second set.
    modeHolder->getAI(0)->update(*modeHolder);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        ASSERT_NE(rotatorEntity(i), nullptr);
        EXPECT_EQ(rotatorEntity(i)->getAI(0)->getClassName(), enName(gaAiRockRotator::kClassName));
        EXPECT_EQ(rotatorEntity(i)->getTickPriority(), 5);
    }
    EXPECT_EQ(rotatorEntity(4), nullptr);
    // A lookup by name would not reveal duplicates, so the make list is counted instead; it is
    // circular, and the walk ends on returning to its head.
    std::size_t rotators = 0;
    const enEntityLink& made = enEntityManager::instance().getMakeList();
    for (const enEntityLink* link = made.getNext(); link != &made; link = link->getNext())
    {
        const enAI* behaviour = link->getOwner()->getAI(0);
        rotators += behaviour != nullptr && behaviour->getClassName() == enName(gaAiRockRotator::kClassName);
    }
    EXPECT_EQ(rotators, 4u) << "made once";
}

TEST_F(gaRocksModeTest, RocksCircleTheCarSpacedByWhatIsLeft)
{
    rotatorsFor(1);
    gaAiRockRotator& r = rotator(0);
    step(0);
    const gaCar& car = *scene->car(0);
    // Works out the car's origin separately from the rotator, by taking the turned centre-of-mass
    // offset from the body position.
    geF3v offset;
    car.body().orientationMatrix.transform(offset, car.body().centreOfMassOffset);
    const geF3v origin = car.body().position - offset;
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        const float theta = r.rock(i).orbitAngle;
        // The orbit phase cancels in the difference, leaving i x 4 x 0.125 pi, a quarter turn for
        // each slot.
        EXPECT_NEAR(theta - r.rock(0).orbitAngle, static_cast<float>(i) * std::numbers::pi_v<float> / 2.0f, 1e-5f);
        const geF3v at = r.rock(i).entity->get3d().transform.position();
        const geF3v expected = origin + (-car.body().worldXAxis * std::sin(theta) + car.body().worldZAxis * std::cos(theta)) * 3.0f +
                               geF3v(0.0f, 1.0f, 0.0f);
        EXPECT_NEAR((at - expected).length(), 0.0f, 1e-4f);
    }
    r.hit();
    // The first hit left three rocks and a cooldown of 90; without spending it the next hit would
    // not count.
    spendCooldown(r);
    r.hit();
    ASSERT_EQ(r.rocksLeft(), 2);
    step(0);
    // With two left the spacing is 2 x 0.125 pi, an eighth of a turn, and slots 2 and 3 are
    // hidden.
    EXPECT_NEAR(r.rock(1).orbitAngle - r.rock(0).orbitAngle, std::numbers::pi_v<float> / 4.0f, 1e-5f);
    EXPECT_EQ(r.rock(2).entity->get3d().flags & en3d::kVisible, 0u);
    EXPECT_EQ(r.rock(3).entity->get3d().flags & en3d::kVisible, 0u);
}

TEST_F(gaRocksModeTest, AThrownRocksSlotIsReadyAgainNoSoonerThan171Steps)
{
    rotatorsFor(1);
    ASSERT_TRUE(stepUntilReady());
    const int thrown = rotator(0).readyRock();
    scene->car(0)->controls().fire = true;
    step(0);
    scene->car(0)->controls().fire = false;
    ASSERT_EQ(gaAiRock::getThrowCount(), 1);
    // Exactly zero, because the throw comes after that step's regrowth.
    ASSERT_EQ(rotator(0).rock(thrown).scale, 0.0f);
    int steps = 0;
    while (rotator(0).rock(thrown).scale <= gaAiRockRotator::kReadySize && steps < 400)
    {
        step(0);
        ++steps;
        // Readiness is tested before the rock grows, so even the step that takes it past 0.85 must
        // not report it ready.
        EXPECT_FALSE(rotator(0).isReady() && rotator(0).readyRock() == thrown) << steps;
    }
    // 170 steps of 0.005 come to 0.85, and the size must be past that, so step 171 is the
    // earliest.
    EXPECT_GE(steps, 171);
}

TEST_F(gaRocksModeTest, HoldingFireThrowsTheReadyRockThenWaitsForAnother)
{
    rotatorsFor(1);
    ASSERT_TRUE(stepUntilReady());
    const int first = rotator(0).readyRock();
    scene->car(0)->controls().fire = true;
    int second = -1;
    // 60 steps turn the orbit about 115 degrees. Slot 0 is thrown at once; slot 3, a quarter turn
    // behind, enters the window after about 60 degrees; slot 2 would need about 150, so two throws
    // are expected.
    for (int s = 0; s < 60; ++s)
    {
        const int before = gaAiRock::getThrowCount();
        step(0);
        if (gaAiRock::getThrowCount() > before && before == 1)
            second = rotator(0).readyRock(); // the rock this step readied and threw
    }
    EXPECT_EQ(gaAiRock::getThrowCount(), 2) << "a new rock came in front once";
    EXPECT_NE(second, first);
}

TEST_F(gaRocksModeTest, HitsTakeRocksWithACooldownAndTheLastOneIsLogged)
{
    rotatorsFor(3);
    gaAiRockRotator& r = rotator(2);
    enLogCapture log;
    r.hit();
    EXPECT_EQ(r.rocksLeft(), 3);
    EXPECT_EQ(r.hitCooldown(), 90);
    // The first hit set the cooldown to 90, so these 90 reports bring it to zero and the next one
    // counts.
    for (int report = 0; report < 90; ++report)
        r.hit();
    EXPECT_EQ(r.rocksLeft(), 3) << "the cooldown took 90 reports";
    for (int rocks = 2; rocks >= 1; --rocks)
    {
        r.hit();
        spendCooldown(r);
        EXPECT_EQ(r.rocksLeft(), rocks);
    }
    // The counts before these hits were 4, 3 and 2, and only a hit that finds one rock or none is
    // logged.
    EXPECT_EQ(log.text(), "");
    r.hit();
    EXPECT_EQ(r.rocksLeft(), 0);
    EXPECT_EQ(log.text(), "Rotator 00000002 hit\n");
    r.hit();
    EXPECT_EQ(log.text(), "Rotator 00000002 hit\n") << "within the cooldown";
    spendCooldown(r);
    // A counted hit with no rocks left keeps the count at zero but is logged again.
    r.hit();
    EXPECT_EQ(r.rocksLeft(), 0);
    EXPECT_EQ(log.text(), "Rotator 00000002 hit\nRotator 00000002 hit\n");
}

TEST_F(gaRocksModeTest, WithoutAPhysicsManagerAThrownRockRemovesItself)
{
    auto* rock = new enEntity;
    rock->setAI(0, std::make_unique<gaAiRock>(enName("Car0"), geF3v::unitZ, geF3v(), geF3v(), geF3v()));
    EXPECT_TRUE(rock->isKilled());
    // The rock gave up before taking a name, so the throw count has not moved.
    EXPECT_EQ(gaAiRock::getThrowCount(), 0);
}

TEST_F(gaRocksModeTest, AThrownRockIsAHeavyBodyLeavingAtTheCarsVelocityPlusTheThrow)
{
    rotatorsFor(1);
    scene->car(0)->body().velocity = {1.0f, 0.5f, 2.0f};
    auto* holder = new enEntity;
    // Of unit length, so 10 m/s along it adds exactly 6 in x and 8 in z.
    const geF3v direction(0.6f, 0.0f, 0.8f);
    const geF3v spin(0.01f, 0.02f, 0.03f);
    holder->setAI(0, std::make_unique<gaAiRock>(enName("Car0"), direction, geF3v(), spin, geF3v(5.0f, 0.0f, 7.0f)));
    const auto& rock = static_cast<const gaAiRock&>(*holder->getAI(0));
    // The throw count was reset in SetUp, so the first rock is number 0.
    EXPECT_EQ(holder->getName(), enName("Rock0"));
    EXPECT_EQ(holder->getTickPriority(), 4);
    ASSERT_NE(holder->getAI(1), nullptr);
    EXPECT_EQ(holder->getAI(1)->getClassName(), enName(AISimulateeTransform::kClassName));
    ASSERT_NE(rock.body(), nullptr);
    const gaRigidBody& body = *rock.body();
    EXPECT_EQ(body.mass, 5000.0f);
    EXPECT_EQ(body.inverseMass, 0.0002f);
    EXPECT_EQ(body.bodyInertia.m[1][1], 2500.0f);
    // The body starts 1 m above the position it was given.
    EXPECT_EQ(body.position, geF3v(5.0f, 1.0f, 7.0f));
    EXPECT_NEAR((body.velocity - geF3v(1.0f + 6.0f, 0.5f + 4.0f, 2.0f + 8.0f)).length(), 0.0f, 1e-5f);
    // The momentum reaches 50000 in z, where floats are about 0.004 apart, hence the wider
    // tolerance.
    EXPECT_NEAR((body.linearMomentum - body.velocity * 5000.0f).length(), 0.0f, 1e-2f);
    EXPECT_NEAR((body.angularVelocity - spin * 2.0f).length(), 0.0f, 1e-6f);
    EXPECT_EQ(body.gravity, 9.81f);
}

TEST_F(gaRocksModeTest, ARockGoesWhenSlowOrAfterFiveMinutes)
{
    rotatorsFor(1);
    auto* slow = new enEntity;
    slow->setAI(0, std::make_unique<gaAiRock>(enName("Car0"), geF3v::unitZ, geF3v(), geF3v(), geF3v()));
    // The accessor is read-only; the test casts that away to set the speed by hand.
    auto* body = const_cast<gaRigidBody*>(static_cast<const gaAiRock&>(*slow->getAI(0)).body());
    // Exactly 3 m/s must keep the rock, since only a speed below the limit ends it.
    body->velocity = {0.0f, 3.0f, 0.0f};
    slow->getAI(0)->update(*slow);
    EXPECT_FALSE(slow->isKilled());
    body->velocity = {0.0f, 2.99f, 0.0f};
    slow->getAI(0)->update(*slow);
    EXPECT_TRUE(slow->isKilled()) << "in the step its speed fell below 3";

    auto* flying = new enEntity;
    flying->setAI(0, std::make_unique<gaAiRock>(enName("Car0"), geF3v::unitZ, geF3v(), geF3v(), geF3v()));
    auto& rock = static_cast<gaAiRock&>(*flying->getAI(0));
    int steps = 0;
    // With the physics not stepped, the launch speed of at least the throw never decays, so only
    // age can end this rock; the cap stops the loop if it does not.
    while (!flying->isKilled() && steps < 10000)
    {
        ++steps;
        rock.update(*flying);
    }
    // 300 s x 30 steps is 9000; the allowance of one covers rounding in the summed age.
    EXPECT_NEAR(steps, 9000, 1) << "300 s of 1/30 s steps";
}

TEST_F(gaRocksModeTest, ARockTouchingACarTakesOneOfThatCarsRocks)
{
    rotatorsFor(2);
    auto* holder = new enEntity;
    holder->setAI(0, std::make_unique<gaAiRock>(enName("Car0"), geF3v::unitZ, geF3v(), geF3v(), geF3v()));
    auto& rock = static_cast<gaAiRock&>(*holder->getAI(0));
    auto* body = const_cast<gaRigidBody*>(rock.body());
    gaContactSet& contacts = scene->manager().contactSet();
    contacts.update(gaPhysicsManager::kSubStep);
    // The rock is the second body in this contact and the first in the next, and car 1's contact
    // is added first.
    contacts.contacts().addContact(&scene->car(1)->body(), body, geF3v::zero, geF3v::unitX, 0.0f, 0.0f, 0.5f, 0.5f, 0,
        geF3v::zero, geF3v::zero, -1, -1);
    contacts.contacts().addContact(body, &scene->car(0)->body(), geF3v::zero, geF3v::unitX, 0.0f, 0.0f, 0.5f, 0.5f, 0,
        geF3v::zero, geF3v::zero, -1, -1);
    rock.update(*holder);
    EXPECT_EQ(rotator(1).rocksLeft(), 3) << "the first contact with a car";
    // The second contact, with the thrower's own car, must not count in the same step.
    EXPECT_EQ(rotator(0).rocksLeft(), 4);
}
} // namespace
