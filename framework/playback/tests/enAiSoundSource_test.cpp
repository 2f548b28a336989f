// The two engine behaviours of the sound hub's Part (the ambient sound
// source and the physics follower) and the pending-video request.

#include "framework/playback/enAiSoundSource.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/tests/enXmlTestTools.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/playback/enVideoListener.h"
#include "framework/playback/enVideoRequest.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

namespace
{

// Runs the behaviours on the base fixture's entities. The hub and the broker are single instances
// shared by all tests, so each test empties the hub before and after itself and clears the broker
// entries it wrote.
class enAiSoundSourceTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        enSoundManager::instance().reset();
        // Has to follow reset, which itself puts the handles of live records on the released
        // lists.
        enSoundManager::instance().clearReleased();
    }

    void TearDown() override
    {
        broker.clearEntry(enName("Sound/SFX/Volume"));
        EntityTest::TearDown();
        // Comes after the base teardown, so handles released by sources that die there do not
        // reach the next test.
        enSoundManager::instance().reset();
        enSoundManager::instance().clearReleased();
    }

    enBroker& broker = enBroker::instance();
};

TEST_F(enAiSoundSourceTest, WritesItsFourParametersInOrderWithTheDefaults)
{
    const enAiSoundSource source;
    EXPECT_EQ(source.getClassName(), enName("enAiSoundSource"));
    std::unique_ptr<enXmlElement> params = source.writeParams();
    ASSERT_NE(params, nullptr);
    // The text pins the order of the values as well as their names, types and five-decimal floats.
    EXPECT_EQ(describeXml(params.get()),
              "enAiSoundSource [Value Name='Sound' Type='String' Value='Environment/birds', "
              "Value Name='Min Distance' Type='Float' Value='40.00000', "
              "Value Name='Max Distance' Type='Float' Value='80.00000', "
              "Value Name='Volume' Type='Float' Value='1.00000']");
}

TEST_F(enAiSoundSourceTest, MissingKeysReadAsTheTypesDefaults)
{
    enAiSoundSource source;
    auto params = makeElement("enAiSoundSource");
    // One key is present, to show that reading it works while the other three are missing.
    enParamNode(params.get()).setFloat("Max Distance", 150.0f);
    source.readParams(nullptr, *params);
    EXPECT_EQ(source.sound.getId(), 0);
    // The member started at 40, so 0 shows that a missing key overwrites the class default instead
    // of keeping it.
    EXPECT_EQ(source.minDistance, 0.0f);
    EXPECT_EQ(source.maxDistance, 150.0f);
    EXPECT_EQ(source.volume, 0.0f);
}

TEST_F(enAiSoundSourceTest, StartMakesAPlayingLoopAttachedToTheHiddenHolder)
{
    auto* holder = new enEntity;
    auto behaviour = std::make_unique<enAiSoundSource>();
    behaviour->sound = enName("Environment/river");
    behaviour->minDistance = 25.0f;
    behaviour->maxDistance = 60.0f;
    enAiSoundSource* source = behaviour.get();
    // Setting the behaviour also starts it: the emitter exists right after this call, without a
    // tick. The holder owns the behaviour from here on, so the test keeps only a plain pointer.
    holder->setAI(0, std::move(behaviour));

    const enSoundEmitter* emitter = source->getEmitter();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->soundName, enName("Environment/river"));
    EXPECT_EQ(emitter->nearDistance, 25.0f);
    EXPECT_EQ(emitter->farDistance, 60.0f);
    EXPECT_TRUE(emitter->changed);
    EXPECT_TRUE(emitter->loop);
    EXPECT_TRUE(emitter->play);
    // An emitter is built with volume 1, so 0 shows that starting silenced it; no tick has run yet
    // to work out the real volume.
    EXPECT_EQ(emitter->volume, 0.0f);
    EXPECT_EQ(emitter->attached.get(), holder);
    EXPECT_EQ(holder->get3d().flags & en3d::kVisible, 0u);
    EXPECT_NE(holder->get3d().flags & en3d::kZBuffered, 0u);
    EXPECT_FALSE(holder->isFreezable());
    // The hub was emptied in SetUp, so the list holds this emitter and no other.
    EXPECT_EQ(enSoundManager::instance().getEmitters(), std::vector<enSoundEmitter*>{source->getEmitter()});
}

TEST_F(enAiSoundSourceTest, VolumeIsTheProductOfItsGains)
{
    auto* holder = new enEntity;
    auto behaviour = std::make_unique<enAiSoundSource>();
    behaviour->volume = 0.5f;
    enAiSoundSource* source = behaviour.get();
    holder->setAI(0, std::move(behaviour));
    broker.setFloat(enName("Sound/SFX/Volume"), 0.8f);

    // The tick runs the behaviour's update, which reads the setting written just above: 0.5 * 0.8
    // = 0.4.
    manager.tick();

    EXPECT_FLOAT_EQ(source->getEmitter()->volume, 0.4f);
    EXPECT_TRUE(source->getEmitter()->changed);
}

TEST_F(enAiSoundSourceTest, DestroyingTheBehaviourReleasesItsEmitter)
{
    auto* holder = new enEntity;
    auto behaviour = std::make_unique<enAiSoundSource>();
    enAiSoundSource* source = behaviour.get();
    holder->setAI(2, std::move(behaviour));
    // Taken now, because the source and its emitter are gone after the slot is cleared.
    const enSoundHandle handle = source->getEmitter()->getHandle();

    // Putting nothing in the slot destroys the behaviour, and with it the emitter it owns, whose
    // destructor reports the handle to the hub.
    holder->setAI(2, nullptr);

    EXPECT_TRUE(enSoundManager::instance().getEmitters().empty());
    EXPECT_EQ(enSoundManager::instance().getReleasedEmitters(), std::vector<enSoundHandle>{handle});
}

TEST_F(enAiSoundSourceTest, SimulateeTransformKeepsAnExistingValueAndFollowsIt)
{
    auto* car = new enEntity;
    car->setName(enName("Car3"));
    const enName key = AISimulateeTransform::physicsTransformKey(*car);
    EXPECT_STREQ(key.getText(), "Physics/Car3/Transform");
    geF44m pose = geF44m::identity;
    pose.setPosition({5.0f, 6.0f, 7.0f});
    // Written before the behaviour starts, so the start finds the key already defined.
    broker.setMatrix(key, pose);

    car->setAI(0, std::make_unique<AISimulateeTransform>());
    EXPECT_EQ(broker.getMatrix(key), pose) << "start keeps the physics manager's value";
    EXPECT_EQ(car->get3d().transform, geF44m::identity) << "nothing copied before the first update";

    manager.tick();
    EXPECT_EQ(car->get3d().transform, pose);

    // Changes an entry outside the position, so copying the position alone would fail the next
    // comparison.
    pose.m[0][0] = -1.0f;
    broker.setMatrix(key, pose);
    manager.tick();
    EXPECT_EQ(car->get3d().transform, pose) << "all 16 values";
    broker.clearEntry(key);
}

TEST_F(enAiSoundSourceTest, SimulateeTransformGivesAMissingKeyTheIdentity)
{
    auto* car = new enEntity;
    car->setName(enName("GhostCar"));
    // Moved off the origin, so the identity expected below cannot have come from the entity's own
    // transform.
    car->get3d().transform.setPosition({1.0f, 1.0f, 1.0f});
    const enName key = AISimulateeTransform::physicsTransformKey(*car);
    // Removes a value that may be left from elsewhere, so the key really is missing at the start.
    broker.clearEntry(key);

    car->setAI(1, std::make_unique<AISimulateeTransform>());
    EXPECT_TRUE(broker.isDefined(key));
    EXPECT_EQ(broker.getEntry(key)->getType(), enXmlData::kMatrix);
    EXPECT_EQ(broker.getMatrix(key), geF44m::identity);
    EXPECT_EQ(AISimulateeTransform().writeParams(), nullptr) << "no parameters";
    broker.clearEntry(key);
}

TEST_F(enAiSoundSourceTest, VideoRequestIsSetAndClearedByItsUsers)
{
    // Overrides nothing: the base class gives each callback an empty body.
    class Listener : public enVideoListener
    {
    } listener;
    enVideoRequest& video = enVideoRequest::instance();
    video.videoName = enName("intro");
    video.listener = &listener;
    // Setting the name and the listener is not yet a request; only the flag counts.
    EXPECT_FALSE(video.isRequested());
    video.request();
    EXPECT_EQ(video.play, 1);
    video.clear();
    EXPECT_EQ(video.play, 0);
    // The request outlives this test while the listener is a local, so the pointer must not stay
    // behind.
    video.listener = nullptr;
}

} // namespace
