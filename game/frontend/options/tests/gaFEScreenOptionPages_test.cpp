// The option pages: the audio sliders and their previews, the game
// options' choosers, the graphics options' layout and application, the
// graphics menu's routes and the language page.

#include "game/frontend/options/gaFEScreenAudioOptionsAI.h"
#include "game/frontend/options/gaFEScreenGameOptionsAI.h"
#include "game/frontend/options/gaFEScreenGraphicsMainAI.h"
#include "game/frontend/options/gaFEScreenGraphicsOptionsAI.h"
#include "game/frontend/options/gaFEScreenLanguageAI.h"

#include "framework/entities/en2d.h"
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundEmitter.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/text/gaLocal.h"
#include "render/buffers/wsDxTexture.h"
#include "render/model/wsDxModel.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "resources/managers/enModelSources.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/enTextureManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace
{
// Hands the screen to the entity and returns a plain pointer for the test to call. The entity owns
// it, so the pointer is dead once the entity manager is cleared. The tests check broker values
// straight after this call, so they count on setAI having started the screen.
template <class Screen>
Screen* optionPagesStart(enEntity* entity)
{
    auto screen = std::make_unique<Screen>();
    Screen* raw = screen.get();
    entity->setAI(0, std::move(screen));
    return raw;
}

// Counts file writes still queued. A test that loops must drain the queue after each round, or the
// last round's write would be counted again.
std::size_t optionPagesWaitingWrites()
{
    return enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::writes);
}

// A compiled model as the cache hands it out: it only knows whether its
// device data, the draw tree, is there.
struct OptionPagesModel : wsDxModel
{
    bool hasDrawTree() const override { return drawTree; }
    void prepareDrawTree() override { drawTree = true; }
    void releaseDrawTree() override { drawTree = false; }
    // Starts false, so a test that finds it true knows the resource manager has prepared the
    // model.
    bool drawTree = false;
};

// A missing text becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string optionPagesText(const char* path)
{
    const char* text = enBroker::instance().getString(enName(path)).getText();
    return text != nullptr ? text : "";
}
} // namespace

class gaFEScreenOptionPagesTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        // The root entity and the enabled flag are set after the base has built its world. The
        // event is cleared as well, so that a first update sees no select or back.
        makeRootEntity(true);
        broker.setBool(enName("UI/Enabled"), true);
        setEvent(gaFrontendScreenController::kEventNone);
    }
    void TearDown() override
    {
        // The language lives in a singleton that outlasts the test, and the language test leaves
        // it at 2; without this reset later tests would read other texts.
        gaLocal::instance().setLanguage(0);
        gaFrontendTestWorld::TearDown();
    }

    void setVolumes(float music, float effects, float engine)
    {
        gaFrontendSettings& settings = gaFrontendSettings::instance();
        settings.setMusicVolume(music);
        settings.setSFXVolume(effects);
        settings.setEngineVolume(engine);
    }
};

// Covers the whole life of the sliders: start copies the volumes in, an update applies them at
// once, and back puts the opening volumes back without queuing a write.
TEST_F(gaFEScreenOptionPagesTest, AudioSlidersApplyAtOnceAndBackRestoresTheVolumesAndTheMusicLevel)
{
    setVolumes(0.5f, 0.6f, 0.7f);
    enEntity* entity = makeScreenEntity("Audio");
    gaFEScreenAudioOptionsAI* screen = optionPagesStart<gaFEScreenAudioOptionsAI>(entity);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 1);
    EXPECT_FLOAT_EQ(broker.getFloat(enName("Frontend/AudioOptions/SFXVolume")), 0.6f);
    EXPECT_EQ(optionPagesText("Frontend/AudioOptions/MusicVolumeText"), "50%");

    broker.setFloat(enName("Frontend/AudioOptions/MusicVolume"), 0.2f);
    broker.setFloat(enName("Frontend/AudioOptions/EngineVolume"), 0.1f);
    screen->update(*entity);
    // The music volume also acts as the fader's ceiling, so both the change to 0.2 and the return
    // to 0.5 are checked there.
    EXPECT_FLOAT_EQ(enFader::instance().ceiling, 0.2f);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getEngineVolume(), 0.1f);
    EXPECT_TRUE(broker.getBool(enName("Frontend/AudioOptions/MusicFader")));
    // The engine slider moved too, but control 1 is still the active one, so only the music flag
    // is raised.
    EXPECT_FALSE(broker.getBool(enName("Frontend/AudioOptions/EngineFader")));

    setEvent(gaFrontendScreenController::kEventBack);
    screen->update(*entity);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getSFXVolume(), 0.6f);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getEngineVolume(), 0.7f);
    EXPECT_FLOAT_EQ(broker.getFloat(enName("Frontend/AudioOptions/MusicVolume")), 0.2f) << "the slider keeps it";
    EXPECT_FLOAT_EQ(enFader::instance().ceiling, 0.5f);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(12));
    EXPECT_EQ(optionPagesWaitingWrites(), 0u);

    // Done: a later update applies no slider.
    broker.setFloat(enName("Frontend/AudioOptions/MusicVolume"), 0.9f);
    screen->update(*entity);
    EXPECT_FLOAT_EQ(gaFrontendSettings::instance().getMusicVolume(), 0.5f);
}

TEST_F(gaFEScreenOptionPagesTest, AudioVolumesFromADamagedFileShowWithinTheirRange)
{
    // Not-a-number compares false with everything, so a simple range check can let it through. The
    // other two values lie above and below the range and must show as its ends.
    setVolumes(std::numeric_limits<float>::quiet_NaN(), 1.0e30f, -3.0f);
    enEntity* entity = makeScreenEntity("Audio");
    optionPagesStart<gaFEScreenAudioOptionsAI>(entity);
    EXPECT_EQ(optionPagesText("Frontend/AudioOptions/MusicVolumeText"), "0%");
    EXPECT_EQ(optionPagesText("Frontend/AudioOptions/SFXVolumeText"), "100%");
    EXPECT_EQ(optionPagesText("Frontend/AudioOptions/EngineVolumeText"), "0%");
}

// Control 2 goes with the effects sound and control 3 with the engine voice. The preview of the
// active slider plays at its volume, and the other is silent or fading.
TEST_F(gaFEScreenOptionPagesTest, AudioPreviewsPlayWhileTheirSliderIsActiveAndFadeOtherwise)
{
    setVolumes(0.5f, 0.6f, 0.7f);
    enEntity* entity = makeScreenEntity("Audio");
    gaFEScreenAudioOptionsAI* screen = optionPagesStart<gaFEScreenAudioOptionsAI>(entity);
    EXPECT_FLOAT_EQ(screen->previewVoice()->volume, 0.0f);
    EXPECT_TRUE(screen->previewSound()->play);

    enUIBrokerAccess::instance().setActive(2);
    screen->update(*entity);
    EXPECT_FLOAT_EQ(screen->previewSound()->volume, 0.6f);
    EXPECT_FLOAT_EQ(screen->previewVoice()->volume, 0.0f);

    enUIBrokerAccess::instance().setActive(3);
    screen->update(*entity);
    // The fade multiplies the volume once per update instead of cutting it: from 0.6 it is 0.6
    // times the factor after one update and 0.6 times its square after two.
    EXPECT_FLOAT_EQ(screen->previewSound()->volume, 0.6f * gaFEScreenAudioOptionsAI::kPreviewFade);
    EXPECT_FLOAT_EQ(screen->previewVoice()->volume, 0.7f);
    screen->update(*entity);
    EXPECT_FLOAT_EQ(screen->previewSound()->volume,
                    0.6f * gaFEScreenAudioOptionsAI::kPreviewFade * gaFEScreenAudioOptionsAI::kPreviewFade);
    EXPECT_TRUE(broker.getBool(enName("Frontend/AudioOptions/EngineFader")));
}

TEST_F(gaFEScreenOptionPagesTest, AudioSelectOnASliderSavesTheOptions)
{
    setVolumes(0.5f, 0.6f, 0.7f);
    for (const std::int32_t slider : {1, 2, 3})
    {
        SCOPED_TRACE(slider);
        enEntity* entity = makeScreenEntity("Audio");
        gaFEScreenAudioOptionsAI* screen = optionPagesStart<gaFEScreenAudioOptionsAI>(entity);
        setEvent(gaFrontendScreenController::kEventNone);
        // An update with no event comes first, so the select below is the only input that can
        // cause the write.
        screen->update(*entity);
        enUIBrokerAccess::instance().setActive(slider);
        setEvent(gaFrontendScreenController::kEventSelect);
        screen->update(*entity);
        EXPECT_EQ(optionPagesWaitingWrites(), 1u);
        EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(12));
        // Each round ends with an empty queue and a fresh root entity. The count of one write
        // therefore belongs to the current slider alone.
        fileTest::drainFileQueue();
        enEntityManager::instance().clear();
        makeRootEntity(true);
    }
}

TEST_F(gaFEScreenOptionPagesTest, GameOptionsFillTheChoosersAndFollowTheValues)
{
    // Control 4 is made active before the start, so finding 1 afterwards shows that this page
    // resets the control even when one was already active.
    enUIBrokerAccess::instance().setActive(4);
    broker.setInt(enName("Settings/Gearbox1"), 1);
    enEntity* entity = makeScreenEntity("Game");
    gaFEScreenGameOptionsAI* screen = optionPagesStart<gaFEScreenGameOptionsAI>(entity);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 1) << "always the first control";
    EXPECT_EQ(broker.getInt(enName("Frontend/GameOptions/GearType")), 1);
    gaLocal& local = gaLocal::instance();
    // The text is the gearbox wording followed by the player's number, so the two lines differ
    // only in their ending.
    EXPECT_EQ(optionPagesText("Frontend/GameOptions/Gearbox1Text"), std::string(local.textVariant(7, 13)) + " 1");
    EXPECT_EQ(optionPagesText("Frontend/GameOptions/Gearbox2Text"), std::string(local.textVariant(7, 13)) + " 2");
    const enStringList* units = broker.getStringList(enName("Frontend/GameOptions/SpeedUnitsList"));
    ASSERT_NE(units, nullptr);
    ASSERT_EQ(units->size(), 2u);
    EXPECT_STREQ((*units)[1].getText(), local.textVariant(14, 6));

    screen->update(*entity);
    // Arrows point to where a chooser can still go. Gear type stands at 1, the end of its choices,
    // and shows only the left arrow; speed units stand at 0 and show only the right one.
    EXPECT_EQ(broker.getInt(enName("Frontend/GameOptions/GearLeftArrow")), 1);
    EXPECT_EQ(broker.getInt(enName("Frontend/GameOptions/GearRightArrow")), 0);
    EXPECT_EQ(broker.getInt(enName("Frontend/GameOptions/SpeedLeftArrow")), 0);
    EXPECT_EQ(broker.getInt(enName("Frontend/GameOptions/SpeedRightArrow")), 1);
}

// Selecting on any of the six controls stores the choosers, but controls 4 and 5 lead on to screen
// 3 and leave the path of the player name to edit in Frontend/Name. Back stores nothing.
TEST_F(gaFEScreenOptionPagesTest, GameOptionsStoreOnConfirmationAndDropOnBack)
{
    const struct
    {
        std::int32_t event;
        std::int32_t active;
        std::int32_t screen;
        bool stored;
        const char* name;
    } cases[] = {{gaFrontendScreenController::kEventSelect, 1, 12, true, ""},
                 {gaFrontendScreenController::kEventSelect, 2, 12, true, ""},
                 {gaFrontendScreenController::kEventSelect, 3, 12, true, ""},
                 {gaFrontendScreenController::kEventSelect, 6, 12, true, ""},
                 {gaFrontendScreenController::kEventSelect, 4, 3, true, "Settings/Player1Name"},
                 {gaFrontendScreenController::kEventSelect, 5, 3, true, "Settings/Player2Name"},
                 {gaFrontendScreenController::kEventBack, 2, 12, false, ""}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.active);
        // Both values are reset in each round, since the previous one may have stored a 1 or left
        // a name path behind.
        broker.setInt(enName("Settings/SpeedUnits"), 0);
        broker.setStringText("Frontend/Name", "");
        enEntity* entity = makeScreenEntity("Game");
        gaFEScreenGameOptionsAI* screen = optionPagesStart<gaFEScreenGameOptionsAI>(entity);
        setEvent(gaFrontendScreenController::kEventNone);
        screen->update(*entity);
        // The page's own copy is changed, not the setting. The setting must follow only when the
        // round confirms.
        broker.setInt(enName("Frontend/GameOptions/SpeedUnits"), 1);
        enUIBrokerAccess::instance().setActive(c.active);
        setEvent(c.event);
        screen->update(*entity);
        EXPECT_EQ(broker.getInt(enName("Settings/SpeedUnits")), c.stored ? 1 : 0);
        EXPECT_EQ(optionPagesWaitingWrites(), c.stored ? 1u : 0u);
        EXPECT_EQ(optionPagesText("Frontend/Name"), c.name);
        // With the event cleared, one more update lets the change go through without a second
        // select or back being handled.
        setEvent(gaFrontendScreenController::kEventNone);
        screen->update(*entity);
        EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(c.screen));
        fileTest::drainFileQueue();
        enEntityManager::instance().clear();
        makeRootEntity(true);
    }
}

// Select on control 1 or 2 opens screen 45 or 46, and back leads to the options menu, screen 12.
TEST_F(gaFEScreenOptionPagesTest, GraphicsMenuLeadsToItsTwoPagesAndBack)
{
    const struct
    {
        std::int32_t event;
        std::int32_t active;
        std::int32_t screen;
    } cases[] = {{gaFrontendScreenController::kEventSelect, 1, 45},
                 {gaFrontendScreenController::kEventSelect, 2, 46},
                 {gaFrontendScreenController::kEventBack, 1, 12}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        enEntity* entity = makeScreenEntity("GraphicsMain");
        gaFEScreenGraphicsMainAI* screen = optionPagesStart<gaFEScreenGraphicsMainAI>(entity);
        screen->update(*entity);
        enUIBrokerAccess::instance().setActive(c.active);
        setEvent(c.event);
        screen->update(*entity);
        EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(c.screen));
        // The queue is drained and the entities are cleared before the next round, so the
        // requested scene it finds is its own.
        fileTest::drainFileQueue();
        enEntityManager::instance().clear();
        makeRootEntity(true);
        setEvent(gaFrontendScreenController::kEventNone);
    }
}

TEST_F(gaFEScreenOptionPagesTest, GraphicsOptionsLayOutTheRowsOnceAndSkipMissingEntities)
{
    enEntity* sky = makeScreenEntity("SkyQuality");
    sky->set2d(std::make_unique<en2d>());
    enEntity* view = makeScreenEntity("ViewDistanceText");
    view->set2d(std::make_unique<en2d>());
    makeScreenEntity("TextureDepth"); // no 2D part: left alone
    enEntity* entity = makeScreenEntity("Graphics");
    gaFEScreenGraphicsOptionsAI* screen = optionPagesStart<gaFEScreenGraphicsOptionsAI>(entity);
    screen->update(*entity);
    EXPECT_FLOAT_EQ(sky->get2d()->matrix.m[3][0], 60.0f);
    // Sky quality is row 6, counted from 0, so its label stands at 320 - 210 = 110.
    EXPECT_FLOAT_EQ(sky->get2d()->matrix.m[3][1], 320.0f - 35.0f * 6);
    EXPECT_FLOAT_EQ(view->get2d()->matrix.m[3][0], 440.0f);
    EXPECT_FLOAT_EQ(view->get2d()->matrix.m[3][1], 332.0f);

    // The label is moved by hand; a second layout would put it back at 60.
    sky->get2d()->matrix.m[3][0] = 5.0f;
    screen->update(*entity);
    EXPECT_FLOAT_EQ(sky->get2d()->matrix.m[3][0], 5.0f) << "laid out once";
}

TEST_F(gaFEScreenOptionPagesTest, GraphicsOptionsApplyGloballyAndSaveOnlyOnSelect)
{
    broker.setInt(enName("DirectX/Options/SkyQuality"), 0);
    // The option starts at level 3 so that the later check for level 0 proves the page made it
    // global, not that it was so already.
    broker.setLevel(enName("DirectX/Options/SkyQuality"), 3);
    enEntity* entity = makeScreenEntity("Graphics");
    gaFEScreenGraphicsOptionsAI* screen = optionPagesStart<gaFEScreenGraphicsOptionsAI>(entity);
    const enStringList* depth = broker.getStringList(enName("Frontend/GraphicsOptions/TextureDepthList"));
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->size(), 2u);
    screen->update(*entity);
    // Only the page's copy changes here; the option itself must stay as it is until the select.
    broker.setInt(enName("Frontend/GraphicsOptions/SkyQualityValue"), 1);
    enUIBrokerAccess::instance().setActive(1);
    setEvent(gaFrontendScreenController::kEventSelect);
    screen->update(*entity);
    EXPECT_EQ(broker.getInt(enName("DirectX/Options/SkyQuality")), 1);
    EXPECT_EQ(broker.getLevel(enName("DirectX/Options/SkyQuality")), 0);
    EXPECT_EQ(optionPagesWaitingWrites(), 1u);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(51));
}

TEST_F(gaFEScreenOptionPagesTest, GraphicsOptionsBackAppliesNothing)
{
    enEntity* entity = makeScreenEntity("Graphics");
    gaFEScreenGraphicsOptionsAI* screen = optionPagesStart<gaFEScreenGraphicsOptionsAI>(entity);
    screen->update(*entity);
    // The chooser is left at 1 while the option remains 0, so an apply on back would show in the
    // check below.
    broker.setInt(enName("Frontend/GraphicsOptions/ReflectionsValue"), 1);
    setEvent(gaFrontendScreenController::kEventBack);
    screen->update(*entity);
    EXPECT_EQ(broker.getInt(enName("DirectX/Options/Reflections")), 0);
    EXPECT_EQ(optionPagesWaitingWrites(), 0u);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(51));
}

TEST_F(gaFEScreenOptionPagesTest, LanguageTextFollowsTheActiveControlAndSelectSwitches)
{
    enEntity* entity = makeScreenEntity("Language");
    gaFEScreenLanguageAI* screen = optionPagesStart<gaFEScreenLanguageAI>(entity);
    // Control 3 is French: it picks variant 3 of text 16 and raises only the French flag of the
    // two checked.
    enUIBrokerAccess::instance().setActive(3);
    screen->update(*entity);
    EXPECT_EQ(optionPagesText("Frontend/LanguageScreen/LanguageText"), gaLocal::instance().textVariant(16, 3));
    EXPECT_TRUE(broker.getBool(enName("Frontend/Language/French")));
    EXPECT_FALSE(broker.getBool(enName("Frontend/Language/English")));

    setEvent(gaFrontendScreenController::kEventBack);
    screen->update(*entity);
    // This page ticks before it handles input, so a change wrongly requested by back would start a
    // load only in the second update. One update would not be enough to see it.
    screen->update(*entity);
    EXPECT_EQ(waitingLoads(), 0u) << "back does nothing here";

    setEvent(gaFrontendScreenController::kEventSelect);
    screen->update(*entity);
    // Control 3 stores language 2, at once; the scene request needs the further update below.
    EXPECT_EQ(gaLocal::instance().getLanguage(), 2);
    screen->update(*entity);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(52));
}

TEST_F(gaFEScreenOptionPagesTest, GraphicsOptionsReleaseOnlyTheDeviceDataTheirChangeMakesStale)
{
    wsDxStartedRoot graphics;
    ASSERT_NO_FATAL_FAILURE(graphics.start());
    enModelSources& sources = enModelSources::installed();
    // sources refers to the installed functions themselves, so this copy is needed to put them
    // back at the end.
    const enModelSources savedSources = sources;
    sources.checkCache = [](const char*) { return true; };
    sources.readCache = [](const char*) -> std::unique_ptr<wsDxModel> { return std::make_unique<OptionPagesModel>(); };
    const wsDxResources::Maker previousMaker =
        wsDxResources::installMaker([] { return std::make_unique<enResourceManager>(); });
    // The new maker is used only when the resources are made again, so they are remade here and
    // once more after the old maker is put back.
    wsDxGraphics::instance().remakeResources();
    enResourceManager* resources = enResourceManager::instance();
    ASSERT_NE(resources, nullptr);

    const struct
    {
        const char* option;
        bool textures;
        // Three kinds of change are tried: sky quality leaves the device data alone, texture depth
        // drops textures, and reflections drop the models' draw trees.
        bool models;
    } cases[] = {{"SkyQuality", false, false}, {"TextureDepth", true, false}, {"Reflections", false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        makeRootEntity(true);
        broker.setBool(enName("UI/Enabled"), true);
        // Both in use on the device: asking again makes what a release took.
        wsDxTexture* texture = resources->textures().getDefaultTexture(0);
        // The cast holds because the replaced readCache makes every model an OptionPagesModel.
        auto* model = static_cast<OptionPagesModel*>(resources->getModel(enName("optionpages/car")));
        ASSERT_NE(model, nullptr);
        ASSERT_NE(texture->deviceTexture(), nullptr);
        // Both kinds of data must be present beforehand, or their absence after the select would
        // prove nothing.
        ASSERT_TRUE(model->drawTree);

        enEntity* entity = makeScreenEntity("Graphics");
        gaFEScreenGraphicsOptionsAI* screen = optionPagesStart<gaFEScreenGraphicsOptionsAI>(entity);
        setEvent(gaFrontendScreenController::kEventNone);
        screen->update(*entity);
        const enName value(("Frontend/GraphicsOptions/" + std::string(c.option) + "Value").c_str());
        // Flips 0 to 1 or 1 to 0, so the select meets a real change whatever value the page read.
        broker.setInt(value, 1 - broker.getInt(value));
        enUIBrokerAccess::instance().setActive(1);
        setEvent(gaFrontendScreenController::kEventSelect);
        screen->update(*entity);
        // The pointers are read directly, without asking the manager again, since that would make
        // the released data anew and hide the release.
        EXPECT_EQ(texture->deviceTexture() == nullptr, c.textures);
        EXPECT_EQ(!model->drawTree, c.models);
        fileTest::drainFileQueue();
        enEntityManager::instance().clear();
    }

    wsDxResources::installMaker(previousMaker);
    // The resources are remade with the restored maker while the graphics are still running; the
    // stop comes last.
    wsDxGraphics::instance().remakeResources();
    sources = savedSources;
    graphics.stop();
}
