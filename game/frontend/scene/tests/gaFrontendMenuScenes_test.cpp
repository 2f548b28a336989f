// The first screens' scenes as the demo data writes them: saved through the
// scene manager and loaded back, each hatches its screen and the widgets
// it looks for, wired to the broker values it writes; the main menu's quit
// popup opens beside its button, clear of the button's caption.

#include "game/frontend/scene/gaFrontendMenuScenes.h"

#include "behaviours/ui/enUIText.h"
#include "behaviours/ui/enUITextButtonAI.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/effects/gaFEEffectsMain.h"
#include "game/frontend/menus/gaFEScreenCreditsAI.h"
#include "game/frontend/menus/gaFEScreenDemoEndAI.h"
#include "game/frontend/menus/gaFEScreenMainMenuAI.h"
#include "game/frontend/menus/gaFEScreenTitleScreenAI.h"
#include "game/frontend/popup/gaFrontendPopupAI.h"
#include "game/frontend/scene/gaFrontendScene.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

class gaFrontendMenuScenesTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        enEggListManager::instance().clear();
        enAIList& prototypes = enAIList::instance();
        prototypes.clear();
        prototypes.registerPrototype(std::make_unique<gaFEScreenTitleScreenAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenMainMenuAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenCreditsAI>());
        prototypes.registerPrototype(std::make_unique<gaFEScreenDemoEndAI>());
        prototypes.registerPrototype(std::make_unique<gaFEEffectsMain>());
        prototypes.registerPrototype(std::make_unique<gaFrontendStandardButtonAI>());
        prototypes.registerPrototype(std::make_unique<gaFrontendPopupAI>());
        prototypes.registerPrototype(std::make_unique<enUIText>());
        prototypes.registerPrototype(std::make_unique<enUITextButtonAI>());
        std::filesystem::create_directories("DataScene/FrontendScreens/ShortDemo");
    }
    void TearDown() override
    {
        enEggListManager::instance().clear();
        enAIList::instance().clear();
        gaFrontendTestWorld::TearDown();
    }

    // Written to its file, forgotten, and loaded back as a screen is.
    void saveAndLoad(const char* scene, void (*add)(enEggList&))
    {
        add(*enEggListManager::instance().createList(enName(scene)));
        enSceneManager::instance().saveScene(enName(scene), false);
        fileTest::drainFileQueue();
        ASSERT_TRUE(std::filesystem::exists(std::string("DataScene/") + scene + ".xml"));
        enEggListManager::instance().clear();
        enSceneManager::instance().loadScene(enName(scene), false, true);
        fileTest::drainFileQueue();
    }
    static const enEntity* found(const char* name) { return enEntityManager::instance().findEntity(enName(name)); }
    static std::string classIn(const enEntity* entity, int slot)
    {
        const enAI* behaviour = entity ? entity->getAI(slot) : nullptr;
        return behaviour ? behaviour->getClassName().getText() : "";
    }
};

TEST_F(gaFrontendMenuScenesTest, TheTitleHatchesItsScreenAndTheTwoPromptTexts)
{
    saveAndLoad("FrontendScreens/Title", gaFrontendMenuScenes::addTitleEggs);
    const enEntity* screen = found("TitleScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(classIn(screen, 0), "gaFEScreenTitleScreenAI");
    EXPECT_EQ(screen->getTickPriority(), 5);
    EXPECT_EQ(screen->getGroup(), 0);
    for (const char* text : {"ContinueText", "PressSpaceText"})
    {
        SCOPED_TRACE(text);
        ASSERT_NE(found(text), nullptr);
        EXPECT_EQ(classIn(found(text), 0), "enUIText");
        ASSERT_NE(found(text)->get2d(), nullptr);
    }
    // The prompt's text reaches the label bound to it.
    broker.setStringText("Frontend/TitleScreen/ContinueText", "PRESS SPACE");
    enEntity* label = enEntityManager::instance().findEntity(enName("ContinueText"));
    label->getAI(0)->update(*label);
    std::string shown;
    for (const en2dRun& run : label->get2d()->getRuns())
        shown.append(run.codes.begin(), run.codes.end());
    EXPECT_EQ(shown, "PRESS SPACE");
    // Above it the game's name and its picture, over the backdrop.
    const enEntity* name = found("GameName");
    ASSERT_NE(name, nullptr);
    const auto* face = dynamic_cast<const enUITextButtonAI*>(name->getAI(0));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->getText(), "KORLAN RALLY");
    for (const char* picture : {"TitlePicture", "Backdrop"})
    {
        ASSERT_NE(found(picture), nullptr) << picture;
        EXPECT_NE(found(picture)->get2d(), nullptr) << picture;
    }
}

TEST_F(gaFrontendMenuScenesTest, TheMainMenuHatchesFiveButtonsAndTheQuitPopupWithItsButton)
{
    saveAndLoad("FrontendScreens/ShortDemo/MainMenu", gaFrontendMenuScenes::addMainMenuEggs);
    EXPECT_EQ(classIn(found("MainMenuScreen"), 0), "gaFEScreenMainMenuAI");
    // The column from the top, each button's up and down its neighbours', the quit button last.
    const struct
    {
        const char* name;
        std::int32_t id, up, down;
    } column[] = {{"QuickRace", 1, 0, 2},
                  {"Multiplayer", 2, 1, 3},
                  {"Options", 3, 2, 4},
                  {"Progress", 4, 3, 6},
                  {"GameSelect", 6, 4, 5}};
    for (const auto& row : column)
    {
        SCOPED_TRACE(row.name);
        const enEntity* entity = found(row.name);
        const auto* button =
            entity != nullptr ? dynamic_cast<const gaFrontendStandardButtonAI*>(entity->getAI(2)) : nullptr;
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getButtonId(), row.id);
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->getNavigation().up, row.up);
        EXPECT_EQ(button->getNavigation().down, row.down);
    }
    // The popup ticks before the quit button, so it takes the keys first while open.
    const enEntity* chooser = found("SureChooser");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->getTickPriority(), 4);
    EXPECT_EQ(classIn(chooser, 1), "gaFrontendPopupAI");
    const enEntity* quitButton = found(gaFrontendMenuScenes::kQuitButtonEgg);
    ASSERT_NE(quitButton, nullptr);
    EXPECT_LT(quitButton->getTickPriority(), chooser->getTickPriority());
    EXPECT_EQ(classIn(quitButton, 0), "enUITextButtonAI");
    const auto* quit = dynamic_cast<const gaFrontendStandardButtonAI*>(quitButton->getAI(2));
    ASSERT_NE(quit, nullptr);
    EXPECT_EQ(quit->getButtonId(), 5);
    EXPECT_EQ(quit->getNavigation().up, 6);
    ASSERT_NE(found("SureText"), nullptr);
    ASSERT_NE(found("SureTiles"), nullptr);

    // Opened by select on button 5, the popup writes its open flag and choice where the screen reads them.
    enEntityManager::instance().tick();
    enUIBrokerAccess::instance().setActive(5);
    for (const std::int32_t event : {0, 4, 0, 7, 0})
    {
        setEvent(event);
        enEntityManager::instance().tick();
    }
    EXPECT_TRUE(broker.getBool(enName("Frontend/MainMenu/SurePopup")));
    EXPECT_EQ(broker.getInt(enName("Frontend/MainMenu/SureIndex")), 0);
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 5) << "up on the open popup left it";

    // Its rows and its selection arrow stand right of the quit button's frame, clear of its caption.
    const auto* popup = dynamic_cast<const gaFrontendPopupAI*>(chooser->getAI(1));
    ASSERT_NE(popup, nullptr);
    const float buttonRight = quitButton->get2d()->matrix.position().x + gaFrontendMenuScenes::kButtonWidth;
    ASSERT_NE(popup->getMenu(), nullptr);
    ASSERT_NE(popup->getSelectionArrow(), nullptr);
    EXPECT_GT(popup->getMenu()->get2d()->matrix.position().x, buttonRight);
    // The arrow is turned a quarter: its frame reaches left of its place by its height (8 or so).
    EXPECT_GT(popup->getSelectionArrow()->get2d()->matrix.position().x, buttonRight + 8.0f);
    EXPECT_NE(popup->getSelectionArrow()->get2d()->flags & en2d::kVisible, 0) << "shown while open";
    setEvent(4);
    enEntityManager::instance().tick();
    EXPECT_TRUE(broker.getBool(enName("Game/Quit")));
}

TEST_F(gaFrontendMenuScenesTest, CreditsAndDemoEndHatchTheirScreens)
{
    saveAndLoad("FrontendScreens/Credits", gaFrontendMenuScenes::addCreditsEggs);
    EXPECT_EQ(classIn(found("CreditsScreen"), 0), "gaFEScreenCreditsAI");
    saveAndLoad("FrontendScreens/DemoEnd", gaFrontendMenuScenes::addDemoEndEggs);
    EXPECT_EQ(classIn(found("DemoEndScreen"), 0), "gaFEScreenDemoEndAI");
}

TEST_F(gaFrontendMenuScenesTest, TheFrontendSceneHoldsTheEffectsBesideTheRoot)
{
    saveAndLoad(gaFrontendScene::kSceneName, gaFrontendScene::addEffectsEgg);
    const enEntity* effects = found(gaFrontendScene::kEffectsEntity);
    ASSERT_NE(effects, nullptr);
    EXPECT_EQ(classIn(effects, 0), "gaFEEffectsMain");
    EXPECT_EQ(effects->getGroup(), gaFrontendScene::kGroup);
}
