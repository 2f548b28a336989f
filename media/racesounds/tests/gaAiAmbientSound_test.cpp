/*
 * Checks the looping ambient sounds: which sample each one plays, how far it carries, how its
 * volume follows the effects setting, and whether its parameters survive being written and read
 * back. The fixture starts each test from emptied broker, entity and sound singletons with the
 * effects volume at 0.75. place() hands a behaviour to a new entity and remembers that entity, so
 * a test can call update() by hand and then look at the emitter it drives.
 */
#include "media/racesounds/gaAiBirdSound.h"
#include "media/racesounds/gaAiRiverSound.h"
#include "media/racesounds/gaAiTunnelSound.h"
#include "media/racesounds/gaAiValleySound.h"
#include "media/racesounds/gaAiWaterfallSound.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enSoundManager.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
const enName kSfx("Sound/SFX/Volume");

class AmbientSoundTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        enBroker::instance().clear();
        enEntityManager::instance().clear();
        enSoundManager::instance().reset();
        enBroker::instance().setFloat(kSfx, 0.75f);
    }
    void TearDown() override
    {
        enEntityManager::instance().clear();
        enSoundManager::instance().reset();
        enBroker::instance().clear();
    }

    // Puts the behaviour on a fresh marker entity, as an egg does.
    gaAiAmbientSound& place(std::unique_ptr<gaAiAmbientSound> sound, const enXmlElement* params = nullptr)
    {
        entity = new enEntity;
        // Switched on beforehand, so that a later isFreezable() of false shows the behaviour
        // cleared it and is not just a default.
        entity->setFreezable(true);
        if (params != nullptr)
            sound->readParams(entity, *params);
        // Parameters are read above because `sound` gives up its object here and is empty
        // afterwards.
        entity->setAI(0, std::move(sound));
        return static_cast<gaAiAmbientSound&>(*entity->getAI(0));
    }

    // Entity of the latest place() call. Another call only replaces the pointer; the earlier
    // entity is not deleted here.
    enEntity* entity = nullptr;
};

TEST_F(AmbientSoundTest, EachSoundLoopsOnAHiddenMarkerAtTheEffectsVolume)
{
    struct Case
    {
        // A factory rather than an object, since place() takes ownership of what it is given.
        std::function<std::unique_ptr<gaAiAmbientSound>()> make;
        const char* sound;
    };
    const Case cases[] = {
        {[] { return std::make_unique<gaAiBirdSound>(); }, "Environment/birds"},
        {[] { return std::make_unique<gaAiRiverSound>(); }, "Environment/river"},
        {[] { return std::make_unique<gaAiTunnelSound>(); }, "Environment/tunnel"},
        {[] { return std::make_unique<gaAiValleySound>(); }, "Environment/valley"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sound);
        gaAiAmbientSound& sound = place(c.make());
        const enSoundEmitter* emitter = sound.getEmitter(0);
        ASSERT_NE(emitter, nullptr);
        EXPECT_EQ(emitter->soundName, enName(c.sound));
        EXPECT_FLOAT_EQ(emitter->nearDistance, 40.0f);
        EXPECT_FLOAT_EQ(emitter->farDistance, 80.0f);
        EXPECT_TRUE(emitter->loop);
        EXPECT_TRUE(emitter->play);
        EXPECT_EQ(emitter->attached.get(), entity);
        // Silent until the first update(), which brings in the effects setting.
        EXPECT_FLOAT_EQ(emitter->volume, 0.0f);
        EXPECT_EQ(entity->get3d().flags & en3d::kVisible, 0u);
        EXPECT_FALSE(entity->isFreezable());

        sound.update(*entity);
        EXPECT_FLOAT_EQ(emitter->volume, 0.75f);
        // The setting is read again on update, so a single step takes the emitter from 0.75 to 0.
        enBroker::instance().setFloat(kSfx, 0.0f);
        sound.update(*entity);
        EXPECT_FLOAT_EQ(emitter->volume, 0.0f);
        EXPECT_TRUE(emitter->play) << "silenced, still looping";
        EXPECT_TRUE(emitter->changed);
        // Restored for the next case, whose first update() expects 0.75 again.
        enBroker::instance().setFloat(kSfx, 0.75f);
    }
}

TEST_F(AmbientSoundTest, MissingKeysKeepTheirValuesAndWrittenParametersReadBack)
{
    enXmlElement params(enName("gaAiBirdSound"));
    // Only the volume is given, so the distances stay at 40 and 80 and the emitter ends at 0.75 *
    // 0.5 = 0.375.
    enParamNode(&params).setFloat("Bird Volume", 0.5f);
    gaAiAmbientSound& sound = place(std::make_unique<gaAiBirdSound>(), &params);
    EXPECT_FLOAT_EQ(sound.getEmitter(0)->nearDistance, 40.0f);
    EXPECT_FLOAT_EQ(sound.getEmitter(0)->farDistance, 80.0f);
    sound.update(*entity);
    EXPECT_FLOAT_EQ(sound.getEmitter(0)->volume, 0.75f * 0.5f);

    gaAiWaterfallSound written;
    // All six values differ, so a mix-up between layers or fields shows on reading back.
    written.settings(0) = {11.0f, 222.0f, 0.25f};
    written.settings(1) = {33.0f, 44.0f, 0.5f};
    const auto element = written.writeParams();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getTag(), enName("gaAiWaterfallSound"));
    gaAiWaterfallSound read;
    // No entity is passed, so filling the settings must not depend on one.
    read.readParams(nullptr, *element);
    for (int layer = 0; layer < 2; ++layer)
    {
        SCOPED_TRACE(layer);
        EXPECT_FLOAT_EQ(read.settings(layer).minDistance, written.settings(layer).minDistance);
        EXPECT_FLOAT_EQ(read.settings(layer).maxDistance, written.settings(layer).maxDistance);
        EXPECT_FLOAT_EQ(read.settings(layer).volume, written.settings(layer).volume);
    }
}

TEST_F(AmbientSoundTest, WaterfallMakesItsRumbleBeforeItsWater)
{
    gaAiAmbientSound& sound = place(std::make_unique<gaAiWaterfallSound>());
    const auto& emitters = enSoundManager::instance().getEmitters();
    // One behaviour makes both emitters, and their place in the list matches the layer number:
    // rumble is 0, water is 1.
    ASSERT_EQ(emitters.size(), 2u);
    EXPECT_EQ(emitters[0]->soundName, enName("Environment/rumble"));
    EXPECT_FLOAT_EQ(emitters[0]->nearDistance, 20.0f);
    EXPECT_FLOAT_EQ(emitters[0]->farDistance, 180.0f);
    EXPECT_EQ(emitters[1]->soundName, enName("Environment/water"));
    EXPECT_EQ(emitters[1], sound.getEmitter(1));
}
}
