/*
 * Checks the searches and the tagged delete on small node trees. Both searches walk depth first,
 * parent before children and siblings in order, test the start node too, and append to the
 * caller's vector. A name search ignores case, whereas deleteNamed compares it exactly and spares
 * the node it is given. Each test builds its own tree, so a delete in one cannot disturb another.
 */
#include "tools/optimiser/moTreeNodeFinder.h"
#include "resources/tests/moTestModels.h"

#include <gtest/gtest.h>

namespace
{
// Names are unique within taggedTree, so a list of them shows which nodes were found and in what
// order, and a failed comparison prints readable text instead of addresses.
std::vector<std::string> namesOf(const std::vector<moNode*>& nodes)
{
    std::vector<std::string> names;
    for (const moNode* node : nodes)
        names.push_back(node->getName());
    return names;
}

// Root
//   Outer$Object       (group)
//     Inner$object     (mesh)
//     Plain            (mesh)
//   Side$OBJECT        (object)
//   Empty              (group, no children)
std::unique_ptr<moModel> taggedTree()
{
    auto root = std::make_unique<moModel>();
    root->setName("Root");
    moGroup* outer = moTest::add<moGroup>(*root, "Outer$Object");
    // Meshes get empty triangle runs (0, 0), since only names, kinds and tree shape matter here.
    moTest::addMesh(*outer, "Inner$object", 0, 0);
    moTest::addMesh(*outer, "Plain", 0, 0);
    moTest::add<moObject>(*root, "Side$OBJECT");
    moTest::add<moGroup>(*root, "Empty");
    return root;
}
} // namespace

TEST(moTreeNodeFinder, searchFlagCases)
{
    struct Case
    {
        const char* what;
        const char* text;
        // When true, the walk does not enter the children of a match but goes on with its
        // siblings: Outer$Object hides Inner$object, and Side$OBJECT is still found.
        bool stopBelowMatch;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"nested match skipped, sibling listed", "$object", true, {"Outer$Object", "Side$OBJECT"}},
        {"nested match after the outer one", "$object", false, {"Outer$Object", "Inner$object", "Side$OBJECT"}},
        {"text lowered too", "$OBJECT", false, {"Outer$Object", "Inner$object", "Side$OBJECT"}},
        {"no match", "$bsp", false, {}},
    };
    std::unique_ptr<moModel> root = taggedTree();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<moNode*> found;
        moTreeNodeFinder::findByName(root.get(), c.text, found, c.stopBelowMatch);
        EXPECT_EQ(namesOf(found), c.expected);
    }
}

TEST(moTreeNodeFinder, kindSearch)
{
    struct Case
    {
        moTreeNodeFinder::Kind kind;
        bool stopBelowMatch;
        std::vector<std::string> expected;
    };
    // With the stop flag, kAny matches Root at once and returns nothing below it. Apart from kAny,
    // a node is listed under one kind, so Root and Side$OBJECT are missing from the kGroup result.
    const Case cases[] = {
        {moTreeNodeFinder::kAny, false, {"Root", "Outer$Object", "Inner$object", "Plain", "Side$OBJECT", "Empty"}},
        {moTreeNodeFinder::kAny, true, {"Root"}},
        {moTreeNodeFinder::kModel, false, {"Root"}},
        {moTreeNodeFinder::kMesh, false, {"Inner$object", "Plain"}},
        {moTreeNodeFinder::kGroup, true, {"Outer$Object", "Empty"}},
        {moTreeNodeFinder::kObject, false, {"Side$OBJECT"}},
        {moTreeNodeFinder::kBoind, false, {}},
        {moTreeNodeFinder::kUnknown, false, {}},
    };
    std::unique_ptr<moModel> root = taggedTree();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.kind);
        std::vector<moNode*> found;
        moTreeNodeFinder::findByKind(root.get(), c.kind, found, c.stopBelowMatch);
        EXPECT_EQ(namesOf(found), c.expected);
    }
}

TEST(moTreeNodeFinder, resultsAreAppended)
{
    std::unique_ptr<moModel> root = taggedTree();
    moNode* empty = root->getLastChild();
    // Starts with one entry, so a search that cleared the vector would lose Root. The name search
    // leaves the size at 1; the kind search then adds its own start node behind Root.
    std::vector<moNode*> found{root.get()};
    moTreeNodeFinder::findByName(empty, "$object", found, false); // a childless node that does not match
    EXPECT_EQ(found.size(), 1u);
    moTreeNodeFinder::findByKind(empty, moTreeNodeFinder::kGroup, found, false);
    EXPECT_EQ(namesOf(found), (std::vector<std::string>{"Root", "Empty"}));
}

TEST(moTreeNodeFinder, deleteNamedIsCaseSensitive)
{
    std::unique_ptr<moModel> root = taggedTree();
    moNode* side = root->getFirstChild()->getNextSibling();
    // Ignores case in the node names and returns the first match in walk order.
    EXPECT_EQ(moTreeNodeFinder::findFirstByName(root.get(), "$object"), root->getFirstChild());
    EXPECT_EQ(moTreeNodeFinder::findFirstByName(root.get(), "$OBJECT)"), nullptr);
    EXPECT_EQ(moTreeNodeFinder::findFirstByName(side, "$object"), side);

    // Just one name holds the text in this exact case, and its parent does not match, so the
    // delete has to look below nodes it keeps.
    moTreeNodeFinder::deleteNamed(root.get(), "$object");
    // "Inner$object" went with nothing else; "Outer$Object" and "Side$OBJECT" stay.
    EXPECT_EQ(moTest::names(*root),
              (std::vector<std::string>{"Root", "Outer$Object", "Plain", "Side$OBJECT", "Empty"}));
    EXPECT_EQ(moTreeNodeFinder::findFirstByName(root.get(), "$object"), root->getFirstChild());
}

TEST(moTreeNodeFinder, deleteNamedTakesAdjacentSiblingsAndSubtrees)
{
    auto root = std::make_unique<moModel>();
    root->setName("Root$nodraw"); // the caller's root stays
    // A$nodraw and B$nodraw are neighbours: a loop that removes A must already know its next
    // sibling, or B would be passed over. UnderA has no tag and goes with its parent, so neither
    // it nor the pointer a may be used after the delete.
    moGroup* a = moTest::add<moGroup>(*root, "A$nodraw");
    moTest::addMesh(*a, "UnderA", 0, 0);
    moTest::add<moGroup>(*root, "B$nodraw");
    moGroup* keep = moTest::add<moGroup>(*root, "Keep");
    moTest::addMesh(*keep, "Deep$nodraw", 0, 0);
    moTest::addMesh(*keep, "Last", 0, 0);

    moTreeNodeFinder::deleteNamed(root.get(), "$nodraw");
    EXPECT_EQ(moTest::names(*root), (std::vector<std::string>{"Root$nodraw", "Keep", "Last"}));
    EXPECT_EQ(root->countChildren(), 1);
}
