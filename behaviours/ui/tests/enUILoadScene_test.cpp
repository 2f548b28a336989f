/*
 * Checks an action that, when its UI element is accepted, loads scenes, removes groups of entities
 * and passes the focus on. The fixture replaces the loader with a function that records the
 * requests in a global list instead of loading. readAction() feeds the parameters, and accept()
 * sets the focus and code 4 before one update, which is the order the action depends on.
 */
#include "behaviours/ui/enUILoadScene.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enSceneManager.h"
#include "uiTestTools.h"

namespace
{
struct Load
{
    std::string scene;
    bool reset;
    bool hatch;
    bool operator==(const Load&) const = default;
};

// Global because the loader is a plain function pointer and carries no state; SetUp empties it for
// each test.
std::vector<Load> g_loads;

void recordLoad(enName scene, bool reset, bool hatch)
{
    g_loads.push_back({scene.getText(), reset, hatch});
}

class enUILoadSceneTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        g_loads.clear();
        enUILoadScene::setLoader(&recordLoad);
        entity = makeEntity(false);
    }

    void TearDown() override
    {
        enUILoadScene::setLoader(nullptr);
        UITest::TearDown();
    }

    void readAction(const std::function<void(enParamNode&)>& keys)
    {
        enXmlElement element{enName(enUILoadScene::kClassName)};
        enParamNode node(&element);
        node.setInt("UiNo", 3);
        // Runs after the default UiNo, so a test can overwrite it, as the case table does.
        keys(node);
        action.readParams(entity, element);
    }

    void accept(std::int32_t active)
    {
        enUIBrokerAccess::instance().setActive(active);
        enUIBrokerAccess::instance().setControl(4);
        action.update(*entity);
    }

    enEntity* entity = nullptr;
    enUILoadScene action;
};

TEST_F(enUILoadSceneTest, OnlyTheFirstSceneResetsTheWorld)
{
    readAction([](enParamNode& node) {
        node.setString("Scene1", enName("Menus/Options"));
        node.setString("Scene3", enName("Menus/Help"));
        node.setInt("UiNext", 9);
    });
    enLogCapture log;
    accept(3);
    // Scene2 is not given and the gap is passed over. The reset flag stays false here and is true
    // below for Scene0.
    EXPECT_EQ(g_loads, (std::vector<Load>{{"Menus/Options", false, true}, {"Menus/Help", false, true}}));
    EXPECT_EQ(log.text(), "enUILoadScene: Loading [Menus/Options]\nenUILoadScene: Loading [Menus/Help]\n");
    EXPECT_EQ(enUIBrokerAccess::instance().getControl(), 0) << "consumed";
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 9);

    g_loads.clear();
    readAction([](enParamNode& node) { node.setString("Scene0", enName("Frontend")); });
    accept(3);
    EXPECT_EQ(g_loads, (std::vector<Load>{{"Frontend", true, true}}));
}

TEST_F(enUILoadSceneTest, ActsOnlyOnAcceptOnItsOwnNonZeroElement)
{
    struct Case
    {
        const char* name;
        std::int32_t id, active, code;
    };
    // In the last case id 0 equals the active element 0 and the code is accept, yet nothing loads:
    // 0 switches the action off. In all three cases the code must stay, so that other elements can
    // use it.
    const Case cases[] = {
        {"other element", 3, 4, 4},
        {"not accept", 3, 3, 5},
        {"switched off", 0, 0, 4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        readAction([&](enParamNode& node) {
            node.setInt("UiNo", c.id);
            node.setString("Scene0", enName("Frontend"));
        });
        enUIBrokerAccess::instance().setActive(c.active);
        enUIBrokerAccess::instance().setControl(c.code);
        action.update(*entity);
        EXPECT_TRUE(g_loads.empty());
        EXPECT_EQ(enUIBrokerAccess::instance().getControl(), c.code);
    }
}

TEST_F(enUILoadSceneTest, GroupsAreRemoved)
{
    enEntity* keep = makeEntity(false);
    keep->setGroup(1);
    enEntity* other = makeEntity(false);
    other->setGroup(2);
    enEntity* doomed = makeEntity(false);
    doomed->setGroup(1);
    enEntityManager::instance().tick();
    readAction([](enParamNode& node) { node.setInt("KillAllExcept", 1); });
    // Puts the action's own entity into the spared group, so the removal does not include it.
    entity->setGroup(1);
    accept(3);
    EXPECT_FALSE(keep->isKilled());
    EXPECT_TRUE(other->isKilled());

    readAction([](enParamNode& node) { node.setInt("KillGroup", 1); });
    accept(3);
    EXPECT_TRUE(doomed->isKilled());
}

TEST_F(enUILoadSceneTest, UnsafeSceneNameLoadsNothing)
{
    // With the recorder out, the name goes through the real loading path. The no-draw count serves
    // as the sign of a request, and the log line appears even though nothing loads.
    enUILoadScene::setLoader(nullptr);
    enSceneManager::instance().setNoDrawCount(0);
    readAction([](enParamNode& node) { node.setString("Scene1", enName("../../etc/passwd")); });
    enLogCapture log;
    accept(3);
    EXPECT_EQ(enSceneManager::instance().getNoDrawCount(), 0) << "no load was requested";
    EXPECT_NE(log.text().find("enUILoadScene: Loading [../../etc/passwd]\n"), std::string::npos);
}
}
