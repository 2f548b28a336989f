// The network screens' scenes as the demo data writes them: each screen
// behaviour in its scene, the browser's and the lobby's named buttons with
// their ids, and the network options' mode pages as groups 2 to 5.

#include "game/frontend/network/gaNetworkScenes.h"

#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/scene/tests/gaFrontendSceneFonts.h"
#include "game/frontend/scene/tests/gaFrontendSceneTestWorld.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>

using gaNetworkScenesTest = gaFrontendSceneTestWorld<gaNetworkScenes>;

TEST_F(gaNetworkScenesTest, EveryScreenHoldsItsBehaviourInGroupZero)
{
    const struct
    {
        std::int32_t screen;
        const char* className;
    } cases[] = {{18, "gaFEScreenMultiplayerSelectAI"}, {19, "gaFEScreenLANOptionsAI"},
                 {20, "gaFEScreenInternetOptionsAI"},   {21, "gaFEScreenNetworkGamesAI"},
                 {22, "gaFEScreenNetworkWaitAI"},       {34, "gaFEScreenNetworkHostAI"},
                 {35, "gaFEScreenNetworkOptionsAI"}};
    // Ties the table to the scene data: a screen added to gaNetworkScenes without a row here fails
    // at once instead of going unchecked.
    ASSERT_EQ(gaNetworkScenes::screens().size(), std::size(cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        const enEgg* screen = sceneOf(c.screen).findEgg(gaNetworkScenes::kScreenEntity);
        ASSERT_NE(screen, nullptr);
        // The behaviour has to sit in slot 0 of the screen entity; the same class in another slot
        // would fail.
        EXPECT_EQ(slotName(*screen, 0), c.className);
        EXPECT_EQ(screen->group, 0);
        EXPECT_EQ(screen->tickPriority, gaNetworkScenes::kScreenTickPriority);
    }
    // Scene 12 is not one of the network screens, so it must not have been given a screen entity.
    EXPECT_EQ(sceneOf(12).findEgg(gaNetworkScenes::kScreenEntity), nullptr);
}

TEST_F(gaNetworkScenesTest, EveryTextIsDrawnInAFontThatExists)
{
    int texts = 0;
    for (const std::int32_t screen : gaNetworkScenes::screens())
    {
        SCOPED_TRACE(screen);
        texts += expectDrawnInFontsThatExist(sceneOf(screen));
    }
    // Scenes without a single text would otherwise pass, since the loop would have found nothing
    // to check.
    EXPECT_GT(texts, 0);
}

// Finds each button by its entity name and checks the id in slot 2. Ids are unique only within a
// scene: 2 is NG_HostGame in scene 21, ChangeVehicle in 34 and SplitScreen in 18. In the browser
// NG_JoinGame1 to NG_JoinGame4 have the ids 3 to 6, the game's number plus 2.
TEST_F(gaNetworkScenesTest, TheBrowserAndTheLobbyHoldTheirNamedButtons)
{
    const struct
    {
        std::int32_t screen;
        const char* entity;
        std::int32_t id;
    } cases[] = {{21, "NG_HostGame", 2},  {21, "NG_JoinGame1", 3},  {21, "NG_JoinGame2", 4},
                 {21, "NG_JoinGame3", 5}, {21, "NG_JoinGame4", 6},  {34, "StartRace", 1},
                 {34, "ChangeVehicle", 2}, {34, "ChangeRace", 3},   {34, "ChangeMode", 4},
                 {18, "Network", 1},      {18, "SplitScreen", 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entity);
        const enEgg* egg = sceneOf(c.screen).findEgg(c.entity);
        ASSERT_NE(egg, nullptr);
        EXPECT_EQ(slotName(*egg, 2), "gaFrontendStandardButtonAI");
        EXPECT_EQ(intParam(*egg, 2, "Button ID"), c.id);
        EXPECT_EQ(egg->group, 0);
    }
    const enEggList& browser = sceneOf(21);
    const enEgg* panel = browser.findEgg("GameBrowser");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->use2d, 1);
    // Needs no null check of its own, because the loop above has already asserted that scene 21
    // holds this entity.
    const enEgg* join = browser.findEgg("NG_JoinGame1");
    const enXmlElement* face = join->slots[0].getParams();
    ASSERT_NE(face, nullptr);
    // The join button's text is given as a name under "Text*", while the lobby button below has
    // its words directly under "Text String", so the two are read with different keys.
    enName caption;
    enParamNode(face).getString("Text*", caption);
    EXPECT_STREQ(caption.getText(), "Frontend/NG_JoinGame1");
    // The lobby's buttons say what they do in words, not by their entity's name.
    enName start;
    enParamNode(sceneOf(34).findEgg("StartRace")->slots[0].getParams()).getString("Text String", start);
    EXPECT_STREQ(start.getText(), "START GAME");
    for (const std::int32_t screen : {21, 22})
    {
        // The flag gathers over all entities of the scene, so one enUIText in slot 0 is enough and
        // it does not matter which entity has it.
        bool bound = false;
        for (const auto& egg : sceneOf(screen).getEggs())
            bound = bound || slotName(*egg, 0) == "enUIText";
        EXPECT_TRUE(bound) << screen;
    }
}

// The page number is both the group and the end of the line's name, and group - 2 turns 2 to 5
// into the indices 0 to 3. Group 4, for example, expects the entity Mode4 with id 7.
TEST_F(gaNetworkScenesTest, TheModePagesAreGroupsTwoToFiveWithTheirModeLines)
{
    const enEggList& scene = sceneOf(35);
    const std::int32_t ids[] = {2, 4, 7, 11};
    for (std::int32_t group = 2; group <= 5; ++group)
    {
        SCOPED_TRACE(group);
        const enEgg* line = scene.findEgg(("Mode" + std::to_string(group)).c_str());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->group, group);
        EXPECT_EQ(slotName(*line, 2), "gaFrontendMultistateAI");
        EXPECT_EQ(intParam(*line, 2, "Button ID"), ids[group - 2]);
    }
    // Page 3 holds more than its mode line: these two must share group 3 with Mode3 but keep ids
    // of their own, 5 and 30.
    for (const auto& [name, id] : {std::pair{"Checkpoint", 5}, std::pair{"CountdownDifficulty", 30}})
    {
        const enEgg* line = scene.findEgg(name);
        ASSERT_NE(line, nullptr) << name;
        EXPECT_EQ(line->group, 3);
        EXPECT_EQ(intParam(*line, 2, "Button ID"), id);
    }
}
