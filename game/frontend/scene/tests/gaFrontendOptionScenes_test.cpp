// The options and controller screens' scenes as the demo data writes them:
// saved through the scene manager and loaded back, each hatches its screen
// and the entities its screen reaches by name, with the buttons in the
// slots it looks in; the screens then run on them, moving between controls
// with the menu events and acting on select.

#include "game/frontend/scene/gaFrontendOptionScenes.h"

#include "behaviours/ui/enUISliderAI.h"
#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/buttons/gaFrontendArrowAI.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/controllers/gaFEScreenPCControllerOptionsAI.h"
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"
#include "game/frontend/controllers/tests/gaControllerTestWorld.h"
#include "game/frontend/options/gaFEScreenAudioOptionsAI.h"
#include "game/frontend/options/gaFEScreenGameOptionsAI.h"
#include "game/frontend/options/gaFEScreenGraphicsMainAI.h"
#include "game/frontend/options/gaFEScreenGraphicsOptionsAI.h"
#include "game/frontend/options/gaFEScreenLanguageAI.h"
#include "game/frontend/options/gaFEScreenOptionsAI.h"
#include "game/frontend/options/gaFEScreenPCGraphicsCardSetupAI.h"
#include "game/frontend/options/gaFEScreenPS2ControllerOptionsAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/text/gaLocal.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/frame/wsDxGraphics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

namespace
{
using Events = gaFrontendScreenController;

// The order matters: the card test counts button ids along it from 2, so Adapter is 2, TNL 3, Res
// 4, Depth 5 and Fullscreen 6. Each name is also the stem of three entities, such as ResButton,
// ResChooser and ResTiles.
const char* const kOptionScenesCardRows[] = {"Adapter", "TNL", "Res", "Depth", "Fullscreen"};
// Each option is an entity of this name with a second one named with "Text" behind it. SkyQuality
// stands at index 6, which is the factor in the heights the layout test expects.
const char* const kOptionScenesGraphics[] = {"ViewDistance",     "TextureQuality", "TextureDepth",
                                             "DetailPasses",     "ParticleQuality", "TyretrackQuality",
                                             "SkyQuality",       "ShadowQuality",  "Reflections"};
} // namespace

// The tests share one route: hatchScreen puts a screen into the world, step feeds it one menu
// event per tick, and the lookups read entities, slots and focus by name. Broker, settings,
// language and egg lists are singletons that outlive a test, so SetUp and TearDown both put state
// back.
class gaFrontendOptionScenesTest : public gaControllerTestWorld
{
protected:
    void SetUp() override
    {
        gaControllerTestWorld::SetUp();
        // Lists and prototypes left by another test would otherwise mix with this one's, so both
        // registries are emptied before anything is registered.
        enEggListManager::instance().clear();
        enAIList& prototypes = enAIList::instance();
        prototypes.clear();
        // The ten screen behaviours come first, one for each row of the table in the first test,
        // then the seven widget classes. A screen added to the option scenes needs its behaviour
        // here too, and so does a new widget class its scene uses.
        prototypes.registerPrototype(std::make_unique<gaFEScreenPCControllerSetupAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenPCControllerOptionsAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenOptionsAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenPS2ControllerOptionsAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenAudioOptionsAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenGameOptionsAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenGraphicsMainAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenGraphicsOptionsAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenLanguageAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenPCGraphicsCardSetupAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendStandardButtonAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendMultistateAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendArrowAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendPopupAI>());
        prototypes.registerPrototype(std::make_unique<enUISliderAI>());
        prototypes.registerPrototype(std::make_unique<enUIText>());
        prototypes.registerPrototype(std::make_unique<enUITextButtonAI>());
        makeRootEntity(true);
        // No event may be pending, or the first step of a test could move the focus before
        // anything is checked.
        setEvent(Events::kEventNone);
    }
    void TearDown() override
    {
        // Screens are closed first, while the settings, prototypes and base world they run on are
        // still there; the base class tears down last.
        closeScreens();
        // The card test ends with hardware preference switched off, so the settings go back to a
        // default-constructed value.
        wsDxGraphics::instance().displaySettings() = wsDxDisplaySettings();
        // The menu test leaves the second language chosen, and other tests compare against texts
        // of the current language.
        gaLocal::instance().setLanguage(0);
        enEggListManager::instance().clear();
        enAIList::instance().clear();
        gaControllerTestWorld::TearDown();
    }

    // The screen's scene written to its file, forgotten, and loaded back as
    // a change of screen loads it.
    void hatchScreen(std::int32_t screen)
    {
        const std::string scene = gaFrontendScreenNames::scenePath(screen);
        // The scene path may hold folders of its own, so the parent of the whole path is made,
        // relative to the working directory.
        std::filesystem::create_directories(std::filesystem::path("DataScene/" + scene).parent_path());
        gaFrontendOptionScenes::addScreen(*enEggListManager::instance().createList(enName(scene.c_str())), screen);
        enSceneManager::instance().saveScene(enName(scene.c_str()), false);
        // Saving goes through the file queue, so the file can only be looked for once the queue
        // has been drained.
        fileTest::drainFileQueue();
        // A fatal assertion in a helper leaves only the helper. Callers therefore wrap hatchScreen
        // in ASSERT_NO_FATAL_FAILURE, which ends the test as well.
        ASSERT_TRUE(std::filesystem::exists("DataScene/" + scene + ".xml"));
        // With the written list dropped from memory, whatever hatches next has to come from the
        // file, so a value lost in saving shows up in the tests.
        enEggListManager::instance().clear();
        enSceneManager::instance().loadScene(enName(scene.c_str()), false, true);
        fileTest::drainFileQueue();
        // Each option scene names its screen entity "Screen" and keeps the behaviour in slot 0;
        // without both, later checks would have nothing to run on.
        const enEntity* behaviour = found("Screen");
        ASSERT_NE(behaviour, nullptr);
        ASSERT_NE(behaviour->getAI(0), nullptr);
    }

    // One step of the world with this menu event.
    static void step(std::int32_t event = Events::kEventNone)
    {
        // The event is set anew before every tick, with none as the default, so one call is one
        // key press: two calls with Down are two moves, and a plain step() lets the world settle
        // without input.
        setEvent(event);
        enEntityManager::instance().tick();
    }

    // Gives null when no entity has the name; one test relies on that to see that a killed screen
    // is gone.
    static enEntity* found(const std::string& name)
    {
        return enEntityManager::instance().findEntity(enName(name.c_str()));
    }
    // A missing entity and an empty slot both give an empty string, so a comparison with a class
    // name fails with a readable message instead of dereferencing null.
    static std::string classIn(const std::string& name, int slot)
    {
        const enEntity* entity = found(name);
        const enAI* behaviour = entity ? entity->getAI(slot) : nullptr;
        return behaviour ? behaviour->getClassName().getText() : "";
    }
    // Null stands for a missing entity, an empty slot or a behaviour that is not a standard
    // button, so callers assert on the result before asking for its id.
    static const gaFrontendStandardButtonAI* buttonIn(const std::string& name, int slot)
    {
        const enEntity* entity = found(name);
        return entity ? dynamic_cast<const gaFrontendStandardButtonAI*>(entity->getAI(slot)) : nullptr;
    }
    static std::int32_t active() { return enUIBrokerAccess::instance().getActive(); }
    // Position is the translation row of the 2D matrix, x in column 0 and y in column 1. Neither
    // helper checks for null, so the entity must have hatched with a 2D part.
    static float x(const std::string& name) { return found(name)->get2d()->matrix.m[3][0]; }
    static float y(const std::string& name) { return found(name)->get2d()->matrix.m[3][1]; }
};

// Works on freshly written egg lists, with no saving or hatching, because slots and priorities can
// be read straight from the eggs.
TEST_F(gaFrontendOptionScenesTest, EveryScreenHoldsItsBehaviourTickingBeforeItsWidgets)
{
    const struct
    {
        std::int32_t screen;
        const char* className;
    } cases[] = {{38, "gaFEScreenPCControllerSetupAI"},  {37, "gaFEScreenPCControllerOptionsAI"},
                 {12, "gaFEScreenOptionsAI"},            {13, "gaFEScreenPS2ControllerOptionsAI"},
                 {15, "gaFEScreenAudioOptionsAI"},       {14, "gaFEScreenGameOptionsAI"},
                 {51, "gaFEScreenGraphicsMainAI"},       {45, "gaFEScreenGraphicsOptionsAI"},
                 {16, "gaFEScreenLanguageAI"},           {46, "gaFEScreenPCGraphicsCardSetupAI"}};
    // Ties the table to the scenes' own list of screens: adding a screen there without a row here
    // fails at once rather than going untested.
    ASSERT_EQ(gaFrontendOptionScenes::screens().size(), std::size(cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        // Each screen gets a list of its own name, such as Scene38, so the eggs of one case are
        // not counted in the next.
        enEggList& list = *enEggListManager::instance().createList(enName(("Scene" + std::to_string(c.screen)).c_str()));
        gaFrontendOptionScenes::addScreen(list, c.screen);
        const enEgg* screen = list.findEgg("Screen");
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->slots[0].name.getText(), c.className);
        EXPECT_EQ(screen->tickPriority, gaFrontendOptionScenes::kScreenTickPriority);
        for (int i = 0; i < list.getCount(); ++i)
        {
            EXPECT_EQ(list.getEgg(i)->group, 0);
            // This also fixes the screen as egg 0. At any other index its priority would be
            // compared with itself and fail, while at index 0 it only has to stay below 6. All
            // other eggs must have a lower number than the screen, since the higher number ticks
            // first.
            EXPECT_LT(list.getEgg(i)->tickPriority, i == 0 ? 6 : gaFrontendOptionScenes::kScreenTickPriority);
        }
    }
    enEggList& none = *enEggListManager::instance().createList(enName("SceneNone"));
    // 9 is not in the table of option screens, and asking for such a screen must leave the list
    // empty.
    gaFrontendOptionScenes::addScreen(none, 9);
    EXPECT_EQ(none.getCount(), 0);
}

TEST_F(gaFrontendOptionScenesTest, TheControllerSetUpRunsOnItsRowsAndPutsDefaultsBetweenPauseAndAccel)
{
    broker.setInt(enName("Frontend/ControllerSetup/Controller"), -2);
    startInput();
    ASSERT_NO_FATAL_FAILURE(hatchScreen(38));
    // Ids run from 1 in the order of kActions, so reordering the actions without the scene's
    // buttons, or the reverse, breaks this count.
    std::int32_t id = 1;
    for (const char* action : gaFEScreenPCControllerSetupAI::kActions)
    {
        SCOPED_TRACE(action);
        const gaFrontendStandardButtonAI* row = buttonIn(std::string("CS_") + action, 2);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getButtonId(), id++);
        EXPECT_EQ(classIn(std::string("CS_") + action + "Text", 0), "enUIText");
    }
    EXPECT_EQ(classIn("CS_Type", 2), "gaFrontendMultistateAI");
    ASSERT_NE(found("CS_TypeText"), nullptr);
    ASSERT_NE(buttonIn("CS_Defaults", 2), nullptr);
    EXPECT_EQ(buttonIn("CS_Defaults", 2)->getButtonId(), 14);

    step(); // laid out, the subtitle and the binding texts written
    // Row and text are placed by the screen when it runs, so positions are read only after the
    // first step.
    EXPECT_FLOAT_EQ(x("CS_Brake"), 35.0f);
    EXPECT_FLOAT_EQ(y("CS_Brake"), 345.0f);
    EXPECT_FLOAT_EQ(x("CS_BrakeText"), 515.0f);
    EXPECT_FALSE(shown(found("CS_Type")));
    EXPECT_EQ(stringOf("Frontend/ControllerSetup/Subtitle"), gaLocal::instance().textVariant(86, 1));

    // Focus is put on row 12 directly instead of walking there. Down then gives 14 and 1, and Up
    // gives 14 and 12 again, so id 13 is passed over in both directions; the button with id 14
    // closes the ring.
    enUIBrokerAccess::instance().setActive(12);
    step(Events::kEventDown);
    EXPECT_EQ(active(), 14) << "from Pause to the defaults";
    step(Events::kEventDown);
    EXPECT_EQ(active(), 1) << "and on to Accel";
    step(Events::kEventUp);
    EXPECT_EQ(active(), 14);
    step(Events::kEventUp);
    EXPECT_EQ(active(), 12);

    step(Events::kEventUp);
    EXPECT_EQ(active(), 11);
    // Select is pressed on row 11, and the binding text kept for Reset must then read entry 87,
    // variant 14.
    step(Events::kEventSelect);
    EXPECT_EQ(stringOf("Frontend/ControllerSetup/Text/Reset"), gaLocal::instance().textVariant(87, 14));
}

TEST_F(gaFrontendOptionScenesTest, TheControllerOptionsRunWithoutJoysticksThroughStrengthAndTheDeviceLists)
{
    // A strength of one half gives the later checks their figures: the knob at 440 and the text
    // "50%". It also leaves room for the move to the right to raise it.
    broker.setFloat(enName("Controller/ForceFeedback/Strength"), 0.5f);
    startInput();
    ASSERT_NO_FATAL_FAILURE(hatchScreen(37));
    // All four controller buttons exist in the scene with ids 1 to 4, whatever is plugged in;
    // which of them show is decided when the screen runs.
    for (int k = 1; k <= 4; ++k)
    {
        SCOPED_TRACE(k);
        const gaFrontendStandardButtonAI* button = buttonIn("COP_Controller" + std::to_string(k), 2);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getButtonId(), k);
    }
    EXPECT_EQ(classIn("ForceFeedbackSlider", 0), "enUISliderAI");
    // Slider and button carry the same id, 9, so the focus reaches both together and they count as
    // one stop in the walk below.
    for (const char* strength : {"ForceFeedbackSlider", "ForceFeedbackButton"})
    {
        SCOPED_TRACE(strength);
        ASSERT_NE(buttonIn(strength, 1), nullptr);
        EXPECT_EQ(buttonIn(strength, 1)->getButtonId(), 9);
    }
    EXPECT_EQ(classIn("COP_Player1", 2), "gaFrontendMultistateAI");
    EXPECT_EQ(classIn("COP_Player2", 2), "gaFrontendMultistateAI");

    step();
    // With no joysticks, controllers 3 and 4 are hidden, the one checked through its button and
    // the other through its entity.
    EXPECT_FALSE(buttonIn("COP_Controller3", 2)->isVisible());
    EXPECT_FALSE(shown(found("COP_Controller4")));
    EXPECT_FLOAT_EQ(x("ForceFeedbackSlider"), 440.0f) << "the knob at half its run";
    EXPECT_EQ(stringOf("Controller/ForceFeedback/StrengthText"), "50%");

    enUIBrokerAccess::instance().setActive(1);
    // From 1 the focus goes to 2, jumps the hidden 3 and 4 to the strength at 9, passes the two
    // player lists at 10 and 11, and wraps to 1. Going back up must jump the same gap, from 9 to
    // 2.
    for (const std::int32_t next : {2, 9, 10, 11, 1})
    {
        step(Events::kEventDown);
        EXPECT_EQ(active(), next);
    }
    step(Events::kEventUp);
    EXPECT_EQ(active(), 11);
    step(Events::kEventUp);
    EXPECT_EQ(active(), 10);
    // Right acts on the focused control without moving the focus: here on the list at 10, and
    // further down on the strength at 9.
    step(Events::kEventRight);
    EXPECT_EQ(intOf("Controller/DeviceMapCopy/Player1"), 1) << "player 1 drives with the second layout";
    step(Events::kEventUp);
    EXPECT_EQ(active(), 9);
    step(Events::kEventRight);
    EXPECT_GT(broker.getFloat(enName("Controller/ForceFeedback/Strength")), 0.5f);
    step(Events::kEventUp);
    EXPECT_EQ(active(), 2);
    // Choosing controller 2 first stores -1 as the controller to set up; the change to screen 38
    // is checked after one more step.
    step(Events::kEventSelect);
    EXPECT_EQ(intOf("Frontend/ControllerSetup/Controller"), -1);
    step();
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(38));
    step(); // the killed screen goes
    EXPECT_EQ(found("Screen"), nullptr);
    // The options file is written through the queue as well, so it is drained before asking
    // whether the write took place.
    fileTest::drainFileQueue();
    EXPECT_TRUE(optionsWritten()) << "the map and the strength changed";
}

TEST_F(gaFrontendOptionScenesTest, MenuScreensMoveDownTheirButtonsAndSelect)
{
    // Each row is the screen, the presses of Down from button 1, and the screen that select must
    // lead to. {12, 2, 51} presses Down twice, lands on button 3 and opens screen 51; {13, 0, 12}
    // selects button 1 straight away.
    const struct
    {
        std::int32_t screen;
        int downs;
        std::int32_t next;
    } cases[] = {{12, 2, 51}, {12, 4, 44}, {13, 0, 12}, {51, 1, 46}, {16, 1, 52}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        ASSERT_NO_FATAL_FAILURE(hatchScreen(c.screen));
        // The broker keeps the focus of the previous case, so it is put back to 1 for the count of
        // presses to hold.
        enUIBrokerAccess::instance().setActive(1);
        step();
        for (int i = 0; i < c.downs; ++i)
            step(Events::kEventDown);
        EXPECT_EQ(active(), 1 + c.downs);
        step(Events::kEventSelect);
        // The request for the next scene is read one step after the select, which gives the screen
        // time to act on it.
        step();
        EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(c.next));
        closeScreens(); // a scene written by an earlier case may hatch here
        // Clearing the entities takes the root with it, so a new one is made before the next case
        // hatches.
        enEntityManager::instance().clear();
        enEggListManager::instance().clear();
        makeRootEntity(true);
    }
    // The last case selected button 2 of the language screen, and languages count from 0, so the
    // second one is 1.
    EXPECT_EQ(gaLocal::instance().getLanguage(), 1) << "the second language chosen";
}

TEST_F(gaFrontendOptionScenesTest, TheAudioSlidersMoveTheVolumesAndTheirButtonsMoveBetweenThem)
{
    // Starting from the middle leaves room for Right to raise the volume; a slider already at its
    // top could not show the move.
    gaFrontendSettings::instance().setMusicVolume(0.5f);
    ASSERT_NO_FATAL_FAILURE(hatchScreen(15));
    const char* const rows[] = {"Music", "SFX", "Engine"};
    // The order of the names is the order of the ids: Music 1, SFX 2, Engine 3.
    for (int id = 1; id <= 3; ++id)
    {
        const std::string row = rows[id - 1];
        SCOPED_TRACE(row);
        EXPECT_EQ(classIn(row + "Slider", 0), "enUISliderAI");
        // The row's button holds its caption, so its look shows the focus.
        ASSERT_NE(buttonIn(row + "Button", 2), nullptr);
        EXPECT_EQ(buttonIn(row + "Button", 2)->getButtonId(), id);
        EXPECT_EQ(classIn(row + "Button", 0), "enUITextButtonAI");
    }
    step();
    EXPECT_EQ(active(), 1);
    step(Events::kEventRight);
    // One idle step follows the key, so the value moved by the slider has reached the settings
    // before it is compared.
    step();
    EXPECT_GT(gaFrontendSettings::instance().getMusicVolume(), 0.5f);
    // The fader's ceiling has to follow the music volume, or the music would fade in to the old
    // loudness.
    EXPECT_FLOAT_EQ(enFader::instance().ceiling, gaFrontendSettings::instance().getMusicVolume());
    step(Events::kEventDown);
    step();
    EXPECT_EQ(active(), 2);
    EXPECT_TRUE(broker.getBool(enName("Frontend/AudioOptions/SFXFader")));
    // Two presses from 2: the first reaches 3 and the second must change nothing, since this
    // column does not wrap as the controller screens do.
    step(Events::kEventDown);
    step(Events::kEventDown);
    EXPECT_EQ(active(), 3) << "the last slider leads nowhere further";
}

TEST_F(gaFrontendOptionScenesTest, TheGameOptionsChoosersFollowTheirArrowsAndDoneStores)
{
    ASSERT_NO_FATAL_FAILURE(hatchScreen(14));
    step();
    EXPECT_EQ(active(), 1);
    // The arrow entries in the broker say whether a move is possible. At the start the speed can
    // go right; after one move the value is 1, the last choice, so the right arrow goes to 0 and
    // the left one to 1.
    EXPECT_EQ(intOf("Frontend/GameOptions/SpeedRightArrow"), 1);
    step(Events::kEventRight);
    step();
    EXPECT_EQ(intOf("Frontend/GameOptions/SpeedUnits"), 1);
    EXPECT_EQ(intOf("Frontend/GameOptions/SpeedLeftArrow"), 1);
    EXPECT_EQ(intOf("Frontend/GameOptions/SpeedRightArrow"), 0);
    // The arrows read those entries in their own ticks, so they get one more step before their
    // looks are checked.
    step();
    // Each arrow shows its own picture (the left arrow's usable frame 1,
    // the right arrow's 4) only while its move is possible.
    const auto arrow = [](const char* name) {
        const enEntity* entity = found(name);
        // An arrow without a text button in slot 0 reports picture -1, which matches no expected
        // frame, so a wrong slot fails the comparison instead of crashing.
        const auto* face = entity ? dynamic_cast<const enUITextButtonAI*>(entity->getAI(0)) : nullptr;
        const bool shown = entity && entity->get2d() && (entity->get2d()->flags & en2d::kVisible) != 0;
        return std::pair{shown, face ? face->getImageIndex() : -1};
    };
    EXPECT_EQ(arrow("SpeedLeftArrow"), std::pair(true, 1));
    EXPECT_FALSE(arrow("SpeedRightArrow").first);
    EXPECT_EQ(arrow("GearRightArrow"), std::pair(true, 4)) << "the gearbox can still move right";
    EXPECT_FALSE(arrow("GearLeftArrow").first);
    EXPECT_EQ(stringOf("Frontend/GameOptions/SpeedUnitsText"), gaLocal::instance().textVariant(14, 6));
    // Five presses walk from 1 to 6, the button that stores the choices.
    for (const std::int32_t next : {2, 3, 4, 5, 6})
    {
        step(Events::kEventDown);
        EXPECT_EQ(active(), next);
    }
    step(Events::kEventSelect);
    // Until now the choice was checked under Frontend/GameOptions; selecting the last button must
    // leave it under Settings, where it outlasts the screen.
    EXPECT_EQ(intOf("Settings/SpeedUnits"), 1);
    step();
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(12));
}

TEST_F(gaFrontendOptionScenesTest, TheGraphicsOptionsAreLaidOutAndApplyFromTheirButton)
{
    ASSERT_NO_FATAL_FAILURE(hatchScreen(45));
    for (const char* option : kOptionScenesGraphics)
    {
        SCOPED_TRACE(option);
        ASSERT_NE(found(option), nullptr);
        ASSERT_NE(found(std::string(option) + "Text"), nullptr);
    }
    step();
    EXPECT_FLOAT_EQ(x("SkyQuality"), 60.0f);
    // Rows are 35 apart and count down from the first option at 320. SkyQuality has index 6, so
    // its button is at 320 - 210 = 110 and its text, 12 higher in value, at 122.
    EXPECT_FLOAT_EQ(y("SkyQuality"), 320.0f - 35.0f * 6);
    EXPECT_FLOAT_EQ(x("SkyQualityText"), 440.0f);
    EXPECT_FLOAT_EQ(y("SkyQualityText"), 332.0f - 35.0f * 6);
    EXPECT_EQ(active(), 1);
    step(Events::kEventDown);
    EXPECT_EQ(active(), 2);
    step(Events::kEventRight);
    EXPECT_EQ(intOf("Frontend/GraphicsOptions/ViewDistanceValue"), 1);
    // Up returns from the option at 2 to the apply button at 1. Only the select there is expected
    // to carry the chosen value 1 over to the DirectX options and ask for screen 51.
    step(Events::kEventUp);
    step(Events::kEventSelect);
    EXPECT_EQ(intOf("DirectX/Options/ViewDist"), 1);
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(51));
}

TEST_F(gaFrontendOptionScenesTest, TheCardRowsOpenTheirPopupsAndAChoiceAppliesWhileOneIsOpen)
{
    ASSERT_NO_FATAL_FAILURE(hatchScreen(46));
    // Counting starts at 2 because the apply button, checked after the loop, holds id 1.
    std::int32_t id = 2;
    for (const char* row : kOptionScenesCardRows)
    {
        SCOPED_TRACE(row);
        EXPECT_EQ(classIn(std::string(row) + "Chooser", 1), "gaFrontendPopupAI");
        ASSERT_NE(found(std::string(row) + "Tiles"), nullptr);
        const gaFrontendStandardButtonAI* button = buttonIn(std::string(row) + "Button", 2);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getButtonId(), id++);
        // The popup needs the higher number so that it ticks before its row's button. An open
        // popup can then take a menu event before the button sees it, which the moves below depend
        // on.
        EXPECT_LT(found(std::string(row) + "Button")->getTickPriority(),
                  found(std::string(row) + "Chooser")->getTickPriority());
    }
    ASSERT_NE(buttonIn("APPLY", 2), nullptr);
    EXPECT_EQ(buttonIn("APPLY", 2)->getButtonId(), 1);

    // A stale false must not lock the menu: the check after the two moves expects the focused row
    // to have set it to true again.
    broker.setBool(enName("UI/Enabled"), false); // as an earlier screen left it
    step();
    EXPECT_FLOAT_EQ(x("ResButton"), 20.0f);
    EXPECT_FLOAT_EQ(y("ResButton"), 180.0f);
    EXPECT_FLOAT_EQ(x("ResTiles"), 270.0f);
    EXPECT_EQ(active(), 1);
    step(Events::kEventDown);
    step(Events::kEventDown);
    EXPECT_EQ(active(), 3);
    EXPECT_TRUE(broker.getBool(enName("UI/Enabled"))) << "the row's button reports its popup enabled";
    // Hardware must be preferred to begin with, or the switch to false further down would prove
    // nothing. It is an assertion for that reason.
    ASSERT_TRUE(wsDxGraphics::instance().displaySettings().preferHardware());

    // The focus is on 3, the TNL row. The first select only opens the popup, Down then moves the
    // popup's index to 1 while the focus stays on 3, and the second select applies the index and
    // closes the popup.
    step(Events::kEventSelect);
    EXPECT_TRUE(broker.getBool(enName("Frontend/GraphicsCardOptions/TNLPopup")));
    EXPECT_TRUE(wsDxGraphics::instance().displaySettings().preferHardware()) << "opening chooses nothing";
    step(Events::kEventDown);
    EXPECT_EQ(intOf("Frontend/GraphicsCardOptions/TNLIndex"), 1);
    EXPECT_EQ(active(), 3) << "the open popup takes the move";
    step(Events::kEventSelect);
    EXPECT_FALSE(wsDxGraphics::instance().displaySettings().preferHardware());
    EXPECT_FALSE(broker.getBool(enName("Frontend/GraphicsCardOptions/TNLPopup")));
    EXPECT_EQ(intOf("Frontend/GraphicsCardOptions/TNLIndex"), 1);
    // The row's flash was raised and taken up by its popup, which blinks.
    EXPECT_FALSE(broker.getBool(enName("Frontend/GraphicsCardOptions/TNLFlash")));

    // With the popup closed, Back belongs to the screen again and leads to screen 51.
    step(Events::kEventBack);
    step();
    EXPECT_EQ(requestedScene(), gaFrontendScreenNames::scenePath(51));
}
