/*
 * Builds the tool tree in a real Tree Editor and reads it back from the tree control, both as
 * nested text and as the records its items carry. Tests that need entities make them, tick the
 * entity manager and only then fill the tree, because the Entities node is built from the
 * manager's tick lists. The registry tests at the end need no window: they follow tools from
 * creation through release to destruction. The entity manager and the registry are shared by the
 * whole process, so the fixture clears the first and the registry test measures the second against
 * a starting count.
 */
#include "editor/tools/wsEditTool.h"
#include "editor/tools/wsEditToolEntity.h"
#include "editor/tools/wsEditToolGame.h"
#include "editor/tools/wsEditToolItem.h"
#include "editor/tools/wsEditToolRegistry.h"
#include "editor/tree/wsTreeEditor.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "platform/win32/Controls.h"

#include <string>

namespace
{

// The tree below the item as text: "text(child,child)", children in order.
std::string toolTreeText(win32::WindowHandle tree, win32::TreeItem parent)
{
    std::string text;
    for (win32::TreeItem item = win32::treeFirstChild(tree, parent); item != 0;
         item = win32::treeNextSibling(tree, item))
    {
        if (!text.empty())
            text += ",";
        // An item whose text can't be read shows as "?", so it still appears in the compared
        // string.
        text += win32::treeItemText(tree, item).value_or("?");
        // Only items with children get brackets, so a leaf is its bare text: Game above a
        // childless Entities gives "Game(Entities)".
        if (win32::treeFirstChild(tree, item) != 0)
            text += "(" + toolTreeText(tree, item) + ")";
    }
    return text;
}

// Tool nodes store the address of their record as the item value. A missing value and a value of 0
// both come back as null.
const wsEditToolItem* toolTreeRecord(win32::WindowHandle tree, win32::TreeItem item)
{
    return reinterpret_cast<const wsEditToolItem*>(win32::treeItemParam(tree, item).value_or(0));
}

class wsEditToolTreeTest : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        // Entities left by an earlier test would otherwise show up as extra nodes.
        enEntityManager::instance().clear();
        ASSERT_TRUE(editor.open(nullptr, nullptr));
    }
    void TearDown() override
    {
        editor.close();
        enEntityManager::instance().clear();
        wsEditorWindowTest::TearDown();
    }

    static void makeEntity(const char* name, std::int8_t priority)
    {
        auto* entity = new enEntity; // the entity manager's
        // A null name leaves the entity with the name it was constructed with.
        if (name != nullptr)
            entity->setName(enName(name));
        entity->setTickPriority(priority);
    }
    // As the first EditTool window's tree is filled.
    void fillTree()
    {
        wsEditTool* game = wsEditToolRegistry::instance().create(wsEditToolGame::kClassName);
        ASSERT_NE(game, nullptr);
        // Has to come before addToTree(), which adds nothing for a node tool without an owner.
        game->setOwner(&editor);
        game->addToTree(0);
        // The tool is still on the live list here, so this instance() call destroys only tools
        // released earlier.
        wsEditToolRegistry::instance().release(game);
    }
    win32::WindowHandle tree() { return editor.tree().handle(); }
    std::string treeText() { return toolTreeText(tree(), win32::treeRoot); }

    wsTreeEditor editor;
};

TEST_F(wsEditToolTreeTest, WithoutEntitiesTheGameHoldsOnlyAnEmptyEntitiesNode)
{
    fillTree();
    EXPECT_EQ(treeText(), "Game(Entities)");
    const win32::TreeItem game = win32::treeFirstRoot(tree());
    const win32::TreeItem entities = win32::treeFirstChild(tree(), game);
    const wsEditToolItem* gameRecord = toolTreeRecord(tree(), game);
    const wsEditToolItem* entitiesRecord = toolTreeRecord(tree(), entities);
    ASSERT_NE(gameRecord, nullptr);
    ASSERT_NE(entitiesRecord, nullptr);
    EXPECT_EQ(gameRecord->parent, nullptr) << "the root position of an empty tree carries nothing";
    EXPECT_EQ(gameRecord->className, enName("Game"));
    EXPECT_EQ(entitiesRecord->parent, gameRecord);
    EXPECT_EQ(entitiesRecord->className, enName("Entities"));
    EXPECT_EQ(editor.tree().depth(), 1) << "every node popped again";
}

TEST_F(wsEditToolTreeTest, EntitiesComeByTickPriorityHighestFirstEachWithFourBehaviourSlots)
{
    // B and C share priority 3 and must keep the order they were made in, while A with 6 moves
    // ahead of B although it was made later.
    makeEntity("B", 3);
    makeEntity("A", 6);
    makeEntity("C", 3);
    enEntityManager::instance().tick();
    fillTree();
    EXPECT_EQ(treeText(), "Game(Entities(A(AIs(0,1,2,3)),B(AIs(0,1,2,3)),C(AIs(0,1,2,3))))");

    const win32::TreeItem entities = win32::treeFirstChild(tree(), win32::treeFirstRoot(tree()));
    const win32::TreeItem a = win32::treeFirstChild(tree(), entities);
    const wsEditToolItem* record = toolTreeRecord(tree(), a);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->className, enName("Entity"));
    // The value is the id of the entity's name, from which the node text is looked up.
    EXPECT_EQ(record->param, enName("A").getId());
    EXPECT_EQ(record->parent, toolTreeRecord(tree(), entities));
    const win32::TreeItem slots = win32::treeFirstChild(tree(), a);
    EXPECT_EQ(toolTreeRecord(tree(), slots), nullptr) << "the slots carry no record";
    // Only nodes with a record count, 1 + 1 + 3 = 5; the "AIs" nodes and their slots are left out.
    EXPECT_EQ(editor.itemCount(), 5) << "Game, Entities and three entities";
}

TEST_F(wsEditToolTreeTest, AnEntityWithoutANameShowsNull)
{
    makeEntity(nullptr, 2);
    enEntityManager::instance().tick();
    fillTree();
    EXPECT_EQ(treeText(), "Game(Entities(Null(AIs(0,1,2,3))))");
}

TEST_F(wsEditToolTreeTest, ClosingTheTreeFreesItsRecords)
{
    makeEntity("A", 6);
    enEntityManager::instance().tick();
    fillTree();
    EXPECT_EQ(editor.itemCount(), 3);
    editor.close();
    EXPECT_EQ(editor.itemCount(), 0);
    EXPECT_FALSE(win32::isWindow(tree()));
}

TEST(wsEditToolRegistryTest, MakesToolsByClassNameAndDestroysReleasedOnesOnItsNextUse)
{
    wsEditToolRegistry& registry = wsEditToolRegistry::instance();
    // Other tests may have left live tools, so the checks below compare with this count.
    const int live = registry.liveCount();
    EXPECT_EQ(registry.create("NoSuchTool"), nullptr);
    EXPECT_EQ(registry.liveCount(), live);

    struct Case
    {
        const char* name;
        const char* text;
    };
    // "Entity" gives "Null" because a fresh tool's value is 0, and name id 0 has that text.
    for (const Case& c : {Case{"EditTool", "wsEditTool"}, Case{"Game", "Game"}, Case{"Entities", "Entities"},
                          Case{"Entity", "Null"}})
    {
        SCOPED_TRACE(c.name);
        wsEditTool* tool = wsEditToolRegistry::instance().create(c.name);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->getClassName(), enName(c.name));
        EXPECT_EQ(tool->getText(), c.text);
        EXPECT_EQ(tool->getOwner(), nullptr);
        EXPECT_FALSE(tool->changesMade());
        tool->addToTree(7); // no owner: nothing to fill
        // Node tools store the value before they look for an owner, so they report 7; the base
        // tool ignores it and stays at 0.
        EXPECT_EQ(tool->getParam(), c.name == std::string("EditTool") ? 0 : 7);
        EXPECT_EQ(wsEditToolRegistry::instance().liveCount(), live + 1);

        wsEditToolRegistry::instance().release(tool);
        // The counts are read through the kept reference, because another instance() call would
        // empty the released list first.
        EXPECT_EQ(registry.liveCount(), live);
        EXPECT_EQ(registry.releasedCount(), 1);
        // The pointer is still valid, since the released list holds the tool until the next
        // instance() call.
        registry.release(tool); // not live any more: left alone
        EXPECT_EQ(registry.releasedCount(), 1);
        // Called only for its side effect of destroying the released tool.
        wsEditToolRegistry::instance();
        EXPECT_EQ(registry.releasedCount(), 0);
    }
}

TEST(wsEditToolRegistryTest, AMadeToolIsANewOneOfTheSameClass)
{
    wsEditToolEntity named;
    const std::unique_ptr<wsEditTool> made = named.create();
    ASSERT_NE(dynamic_cast<wsEditToolEntity*>(made.get()), nullptr);
    EXPECT_EQ(made->getClassName(), enName("Entity"));
    EXPECT_NE(made.get(), &named);
    // The temporary is gone after this statement, so the checks below also show that the made tool
    // doesn't depend on it.
    const std::unique_ptr<wsEditTool> base = wsEditTool().create();
    EXPECT_EQ(base->getClassName(), enName("EditTool"));
    EXPECT_EQ(base->getText(), "wsEditTool");
}

} // namespace
