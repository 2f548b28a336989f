// The race set-up screens' scenes as the demo data writes them: each screen
// behaviour in its scene, the mode panels as groups, the popups with their
// buttons, and a slider that turns its position into the physical value.

#include "game/frontend/scene/gaFrontendSetupScenes.h"

#include "behaviours/ui/enUISliderAI.h"
#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/scene/tests/gaFrontendSceneTestWorld.h"

#include "game/frontend/scene/gaFrontendSceneEggs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using gaFrontendSetupScenesTest = gaFrontendSceneTestWorld<gaFrontendSetupScenes>;

// Builds each screen of the family into its own list and checks the egg "Screen": its behaviour in
// slot 0, its group and its tick priority.
TEST_F(gaFrontendSetupScenesTest, EveryScreenHoldsItsBehaviourTickingBeforeItsWidgets)
{
    // Two behaviours serve two screens each: the quick race one 27 and 23, the race details one 36
    // and 53. The screen id therefore can't be told from the class name alone.
    const struct
    {
        std::int32_t screen;
        const char* className;
    } cases[] = {{9, "gaFEScreenRaceSelectAI"},      {6, "gaFEScreenVehicleSelectAI"},
                 {10, "gaFEScreenLoadingAI"},        {31, "gaFEScreenCountryDetailsAI"},
                 {27, "gaFEScreenQuickRaceAI"},      {23, "gaFEScreenQuickRaceAI"},
                 {28, "gaFEScreenQuickModeSelectAI"}, {36, "gaFEScreenRaceDetailsAI"},
                 {53, "gaFEScreenRaceDetailsAI"},    {7, "gaFEScreenVehicleSetupAI"},
                 {40, "gaFEScreenVehicleSetup2AI"},  {41, "gaFEScreenVehicleSetup3AI"},
                 {47, "gaFEScreenVehicleSetup4AI"}};
    // Ties the table to the family's own list, so a screen added there without a row here fails
    // the test.
    ASSERT_EQ(gaFrontendSetupScenes::screens().size(), std::size(cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        const enEgg* screen = sceneOf(c.screen).findEgg("Screen");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(slotName(*screen, 0), c.className);
        // Group 0 is the one the screen controller kills on a change, so the behaviour goes away
        // together with its screen.
        EXPECT_EQ(screen->group, 0);
        EXPECT_EQ(screen->tickPriority, gaFrontendSetupScenes::kScreenTickPriority);
    }
    // Id 12 has a name in the screen table but is not one of this family, so its list gets no
    // "Screen" egg.
    EXPECT_EQ(sceneOf(12).findEgg("Screen"), nullptr);
}

// Slot 2 of a button's egg holds its links. Down from button 1 gives 2 and up from button 2 gives
// 1; a missing link would read as -1 and fail.
TEST_F(gaFrontendSetupScenesTest, TheQuickRaceButtonsLeadToEachOther)
{
    const enEggList& scene = sceneOf(27);
    EXPECT_EQ(intParam(*scene.findEgg("Button1"), 2, "Down Path"), 2);
    EXPECT_EQ(intParam(*scene.findEgg("Button2"), 2, "Up Path"), 1);
    EXPECT_EQ(intParam(*scene.findEgg("Button5"), 2, "Button ID"), 5);
    // The split-screen version has a button 7 as well.
    EXPECT_NE(sceneOf(23).findEgg("Button7"), nullptr);
}

// Follows the up and down links of both race details screens. Ids don't run in screen order: the
// leaving button has id 2 but stands last, so screen 53 runs 1, 3, 4, 2 from top to bottom.
TEST_F(gaFrontendSetupScenesTest, TheRaceDetailsButtonsLeadFromStartThroughEachSetUpToLeaving)
{
    // As each button reads its parameters: start (1), each player's set-up
    // (3, 4), then the leaving popup's button (2).
    struct Path
    {
        const char* egg;
        // A link of 0 marks an end of the chain: nothing above the start button and nothing below
        // the leaving one.
        std::int32_t id, up, down;
    };
    const struct
    {
        std::int32_t screen;
        std::vector<Path> paths;
    } cases[] = {
        {36, {{"Button1", 1, 0, 3}, {"Button3", 3, 1, 2}, {"SureButton", 2, 3, 0}}},
        {53, {{"Button1", 1, 0, 3}, {"Button3", 3, 1, 4}, {"Button4", 4, 3, 2}, {"SureButton", 2, 4, 0}}},
    };
    for (const auto& c : cases)
    {
        const enEggList& scene = sceneOf(c.screen);
        for (const Path& path : c.paths)
        {
            SCOPED_TRACE(std::to_string(c.screen) + " " + path.egg);
            const enEgg* egg = scene.findEgg(path.egg);
            ASSERT_NE(egg, nullptr);
            // The parameters are dereferenced below, so an egg without them must stop the test
            // here.
            ASSERT_NE(egg->slots[2].getParams(), nullptr);
            // The values are read through the button behaviour itself rather than by key, so a
            // parameter written under a key the button doesn't read would show up as a wrong id or
            // link.
            gaFrontendStandardButtonAI button;
            button.readParams(nullptr, *egg->slots[2].getParams());
            EXPECT_EQ(button.getButtonId(), path.id);
            EXPECT_EQ(button.getNavigation().up, path.up);
            EXPECT_EQ(button.getNavigation().down, path.down);
        }
    }
}

// Each mode panel is an entity group of its own, numbered from 2, which keeps it apart from group
// 0, where the screen's behaviour lives.
TEST_F(gaFrontendSetupScenesTest, TheModePanelsAreGroupsTwoToFourWithTheirModeLines)
{
    const enEggList& scene = sceneOf(28);
    // Indexed by group minus 2: group 2 expects button 1, group 3 button 4 and group 4 button 7.
    const std::int32_t ids[] = {1, 4, 7};
    for (std::int32_t group = 2; group <= 4; ++group)
    {
        SCOPED_TRACE(group);
        const enEgg* line = scene.findEgg(("Mode" + std::to_string(group)).c_str());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->group, group);
        EXPECT_EQ(slotName(*line, 2), "gaFrontendMultistateAI");
        EXPECT_EQ(intParam(*line, 2, "Button ID"), ids[group - 2]);
    }
}

// The popup (slot 1 of "SureChooser", where the screens look for it) stands
// right of its button, so its rows never cover the button's caption.
TEST_F(gaFrontendSetupScenesTest, ConfirmationPopupsStandRightOfTheirButtonOfTheirId)
{
    // The leaving button has id 2 on both race details screens but id 4 on screen 47, so the id is
    // paired with each screen.
    for (const auto& [screen, id] : {std::pair{36, 2}, std::pair{53, 2}, std::pair{47, 4}})
    {
        SCOPED_TRACE(screen);
        const enEggList& scene = sceneOf(screen);
        ASSERT_NE(scene.findEgg("SureText"), nullptr);
        const enEgg* chooser = scene.findEgg("SureChooser");
        const enEgg* button = scene.findEgg("SureButton");
        ASSERT_NE(chooser, nullptr);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(slotName(*chooser, 1), "gaFrontendPopupAI");
        // The popup and its button carry the same id, which is what links the two; both are
        // checked against the pair's value.
        EXPECT_EQ(intParam(*chooser, 1, "Button ID"), id);
        EXPECT_EQ(slotName(*button, 0), "enUITextButtonAI");
        EXPECT_EQ(slotName(*button, 2), "gaFrontendStandardButtonAI");
        EXPECT_EQ(intParam(*button, 2, "Button ID"), id);
        // The popup's x must be at least the button's x plus the full button width. Moving or
        // widening the buttons means moving the popup too.
        EXPECT_GE(chooser->matrix2d.position().x, button->matrix2d.position().x + gaFrontendSceneEggs::kButtonWidth)
            << "the rows would lie over the caption";
        EXPECT_GT(chooser->tickPriority, button->tickPriority) << "the open popup takes the keys first";
    }
}

// Runs a slider with the parameters the scene writes, to show that its value, minimum and maximum
// paths belong together and lead to the "Real" path.
TEST_F(gaFrontendSetupScenesTest, ASetUpSliderWritesThePhysicalValueOfItsPosition)
{
    const enEggList& scene = sceneOf(7);
    const enEgg* egg = scene.findEgg("Slider2");
    ASSERT_NE(egg, nullptr);
    EXPECT_EQ(slotName(*egg, 0), "enUISliderAI");
    EXPECT_EQ(intParam(*egg, 0, "Button ID"), 2);
    // Its row's caption is the button, which shows the focus.
    const enEgg* caption = scene.findEgg("SliderCaption2");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(slotName(*caption, 0), "enUITextButtonAI");
    // The caption has the same id as the slider, so the focus on control 2 shows on the row's
    // text.
    EXPECT_EQ(intParam(*caption, 2, "Button ID"), 2);
    // The position is a fraction of the range: 20000 + 0.5 * (60000 - 20000) = 40000, the value
    // expected at the end.
    broker.setFloat(enName("Frontend/VehicleSetup/FrontSuspension/SpringStiffness"), 0.5f);
    broker.setFloat(enName("Frontend/VehicleSetup/FrontSuspension/SpringStiffnessMin"), 20000.0f);
    broker.setFloat(enName("Frontend/VehicleSetup/FrontSuspension/SpringStiffnessMax"), 60000.0f);
    enEntity* entity = makeScreenEntity("Slider2");
    entity->set2d(std::make_unique<en2d>());
    enUISliderAI slider;
    // The parameters come first, since they name the paths; then the slider is started, and one
    // update is enough to write the result.
    slider.readParams(entity, *egg->slots[0].getParams());
    slider.start(*entity);
    slider.update(*entity);
    EXPECT_FLOAT_EQ(broker.getFloat(enName("Frontend/VehicleSetup/FrontSuspension/SpringStiffnessReal")), 40000.0f);
}
