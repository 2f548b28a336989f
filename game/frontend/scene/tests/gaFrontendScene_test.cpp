// The scene "Frontend" as the demo data writes it: saved through the scene
// manager and loaded back, it hatches the root entity outside the screens'
// groups, ticking first, whose root opens the title screen.

#include "game/frontend/scene/gaFrontendScene.h"

#include "behaviours/ui/enUIPCDualShockInputs.h"
#include "behaviours/ui/enUIPCKeyboardInputs.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "game/frontend/root/gaFrontendAI.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>

// Both the egg lists and the registered behaviours live in process-wide singletons, so the fixture
// empties them before and after its test. A list or prototype left over from elsewhere could
// otherwise stand in for what the saved file should supply.
class gaFrontendSceneTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        enEggListManager::instance().clear();
        enAIList::instance().clear();
    }

    void TearDown() override
    {
        enEggListManager::instance().clear();
        enAIList::instance().clear();
        gaFrontendTestWorld::TearDown();
    }
};

TEST_F(gaFrontendSceneTest, SavedAndLoadedItHatchesTheRootThatOpensTheTitle)
{
    std::filesystem::create_directories("DataScene");
    gaFrontendScene::addRootEgg(*enEggListManager::instance().createList(enName("Frontend")));
    enSceneManager::instance().saveScene(enName(gaFrontendScene::kSceneName), false);
    // The save passes through the file queue, so the file is looked for only after the queue has
    // been drained.
    fileTest::drainFileQueue();
    ASSERT_TRUE(std::filesystem::exists("DataScene/Frontend.xml"));
    // With the lists emptied, the root found below can only come from the saved file.
    enEggListManager::instance().clear();

    enAIList& prototypes = enAIList::instance();
    // The three behaviour classes are registered before the load, so that they are known when the
    // egg hatches.
    prototypes.registerPrototype(std::make_unique<gaFrontendAI>());
    prototypes.registerPrototype(std::make_unique<enUIPCKeyboardInputs>());
    prototypes.registerPrototype(std::make_unique<enUIPCDualShockInputs>());
    enSceneManager::instance().loadScene(enName(gaFrontendScene::kSceneName), false, true);
    fileTest::drainFileQueue();

    const enEntity* root = enEntityManager::instance().findEntity(enName("Frontend"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getGroup(), gaFrontendScene::kGroup);
    // A change of screen kills group 0, and the root has to outlive it to let the next scene load.
    EXPECT_GT(root->getGroup(), 5);
    EXPECT_EQ(root->getTickPriority(), 6);
    const char* classes[] = {"gaFrontendAI", "enUIPCKeyboardInputs", "enUIPCDualShockInputs"};
    for (int slot = 0; slot < 3; ++slot)
    {
        // A missing behaviour ends the test here, before the next line reads its class name.
        ASSERT_NE(root->getAI(slot), nullptr) << slot;
        EXPECT_STREQ(root->getAI(slot)->getClassName().getText(), classes[slot]);
    }
    EXPECT_EQ(requestedScene(), "FrontendScreens/Title") << "the root's start opened the title";
}
