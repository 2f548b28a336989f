// The game select's family of scenes as the demo data writes them: each
// screen behaviour in its scene, the unlockers of the locked choices, the
// cup row's grid and the progress pages' list widget.

#include "game/frontend/scene/gaFrontendGameSelectScenes.h"

#include "core/broker/enParamNode.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/scene/tests/gaFrontendSceneTestWorld.h"

#include <gtest/gtest.h>

#include <string>

using gaFrontendGameSelectScenesTest = gaFrontendSceneTestWorld<gaFrontendGameSelectScenes>;

// Walks a table of screens and checks each scene's Screen egg and its numbered buttons. A failed
// ASSERT ends the whole test, so the rows after it go unchecked, while a failed EXPECT lets the
// loop carry on.
TEST_F(gaFrontendGameSelectScenesTest, EveryScreenHoldsItsBehaviourTickingBeforeItsWidgets)
{
    const struct
    {
        std::int32_t screen;
        const char* className;
        // The last number is how many eggs named Button1, Button2 and so on the scene must have.
        // Screens with 0 may still hold widgets under other names, as the cup select does with
        // ClassChooser and CupRow.
        std::int32_t buttons;
    } cases[] = {{2, "gaFEScreenGameSelectAI", 5},  {29, "gaFEScreenKorlanStartAI", 2}, {39, "gaFEScreenChallengeAI", 1},
                 {30, "gaFEScreenKorlanLevelAI", 3}, {17, "gaFEScreenCupSelectAI", 0},   {8, "gaFEScreenProgressAI", 0},
                 {48, "gaFEScreenProgress2AI", 0},   {49, "gaFEScreenProgress3AI", 0},   {50, "gaFEScreenProgress4AI", 0},
                 {3, "gaFEScreenNameAI", 0}};
    // Ties the table to the list of screens: a screen added to one but not the other stops the
    // test here. Only the counts are compared; the ids are exercised by the lookups below.
    ASSERT_EQ(gaFrontendGameSelectScenes::screens().size(), std::size(cases));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.screen);
        const enEggList& scene = sceneOf(c.screen);
        const enEgg* screen = scene.findEgg("Screen");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(slotName(*screen, 0), c.className);
        EXPECT_EQ(screen->group, 0);
        EXPECT_EQ(screen->tickPriority, gaFrontendGameSelectScenes::kScreenTickPriority);
        for (std::int32_t id = 1; id <= 5; ++id)
        {
            const enEgg* button = scene.findEgg(("Button" + std::to_string(id)).c_str());
            // Checks presence and absence together. For screen 29, with 2 buttons, Button1 and
            // Button2 must exist and Button3 to Button5 must not.
            ASSERT_EQ(button != nullptr, id <= c.buttons) << id;
            if (button != nullptr)
                EXPECT_EQ(intParam(*button, 2, "Button ID"), id);
        }
    }
    // 12 is not in the table, so its list must come back without a Screen egg.
    EXPECT_EQ(sceneOf(12).findEgg("Screen"), nullptr);
}

TEST_F(gaFrontendGameSelectScenesTest, LockedChoicesAreEnabledByUnlockersOverTheirFlags)
{
    const struct
    {
        std::int32_t screen;
        std::int32_t button;
        // Expected broker paths for Unlock 1* and Unlock 3*; a null third means the parameter must
        // be absent, not merely different.
        const char* first;
        const char* third;
    } cases[] = {{2, 3, "Progress/OpenedModes/T1Korlan", "Progress/Cheats/UnlockKorlans"},
                 {2, 4, "Progress/OpenedModes/Invitation", "Progress/Cheats/UnlockInvitation"},
                 {30, 2, "Frontend/KorlanLevel/Won_T1Korlan", nullptr},
                 {30, 3, "Frontend/KorlanLevel/Won_T2Korlan", nullptr}};
    // Only gives getString somewhere to write; the check below reads the returned bool.
    enName unset;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.screen << " " << c.button);
        const enEgg* button = sceneOf(c.screen).findEgg(("Button" + std::to_string(c.button)).c_str());
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(slotName(*button, 3), "gaFrontendButtonUnlockerAI");
        EXPECT_EQ(stringParam(*button, 3, "Unlock 1*"), c.first);
        if (c.third != nullptr)
            EXPECT_EQ(stringParam(*button, 3, "Unlock 3*"), c.third);
        else
            EXPECT_FALSE(enParamNode(button->slots[3].getParams()).getString("Unlock 3*", unset)) << "no third flag";
        // 2 is the slot from which the first test reads Button ID, so the unlocker in slot 3
        // points at the button behaviour on its own egg.
        EXPECT_EQ(intParam(*button, 3, "Control AI ID"), 2);
    }
    const enEggList& levels = sceneOf(30);
    // Slot 3 is where the locked buttons carry their unlocker; here it must still have the default
    // name.
    EXPECT_EQ(levels.findEgg("Button1")->slots[3].name, enName()) << "T1 is always open";
}

TEST_F(gaFrontendGameSelectScenesTest, TheCupSelectHasAClassChooserAndAGridOfFiveCups)
{
    const enEggList& scene = sceneOf(17);
    const enEgg* chooser = scene.findEgg("ClassChooser");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(slotName(*chooser, 2), "gaFrontendMultistateAI");
    EXPECT_EQ(intParam(*chooser, 2, "Button ID"), 1);
    EXPECT_EQ(stringParam(*chooser, 2, "StringList*"), "Frontend/CupSelect/ClassList");
    const enEgg* row = scene.findEgg("CupRow");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(intParam(*row, 2, "Button ID"), 2);
    // Cells count from 0, unlike the numbered buttons: Cup3 has X ID 3, Y ID 0 and reads its
    // position from Frontend/CupSelect/Button3XPos.
    for (std::int32_t cup = 0; cup < 5; ++cup)
    {
        SCOPED_TRACE(cup);
        const enEgg* cell = scene.findEgg(("Cup" + std::to_string(cup)).c_str());
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(slotName(*cell, 0), "gaFrontendXYButtonAI");
        EXPECT_EQ(intParam(*cell, 0, "X ID"), cup);
        EXPECT_EQ(intParam(*cell, 0, "Y ID"), 0);
        EXPECT_EQ(stringParam(*cell, 0, "XPos*"), "Frontend/CupSelect/Button" + std::to_string(cup) + "XPos");
    }
}

TEST_F(gaFrontendGameSelectScenesTest, EveryProgressPageHasAListWidgetOverThePagesClass)
{
    for (const std::int32_t screen : {8, 48, 49, 50})
    {
        SCOPED_TRACE(screen);
        const enEgg* chooser = sceneOf(screen).findEgg("ClassChooser");
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(slotName(*chooser, 2), "gaFrontendMultistateAI");
        // All four pages bind the same value and list paths, so a path changed for one page has to
        // change for the others too.
        EXPECT_EQ(stringParam(*chooser, 2, "Value*"), "Frontend/Progress/Class");
        EXPECT_EQ(stringParam(*chooser, 2, "StringList*"), "Frontend/Progress/ClassList");
    }
}
