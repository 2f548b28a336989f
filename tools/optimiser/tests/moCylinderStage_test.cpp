// The cylinder stage: which names carry the tag, and the template it makes.

#include "tools/optimiser/moCylinderStage.h"

#include "resources/tests/moTestModels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The tag may stand anywhere in a name but only in small letters. The numbers written after it do
// not matter here: a name with 0.3 and 0.5 gets the same radius 0.4 and length 0.2 as a bare tag.
TEST(moCylinderStageTest, OnlyTheTagAsWrittenGivesATemplate)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> names; // children of the root
        bool found;
    } cases[] = {
        {"no tagged node", {"body", "wheel"}, false},
        {"capitals are not the tag", {"wheel$CYLINDER"}, false},
        {"the tag inside a name", {"body", "front$cylinder_0.3 _0.5"}, true},
        {"two tagged nodes", {"a$cylinder", "b$cylinder"}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        moGroup root;
        root.setName("Root");
        for (const std::string& name : c.names)
            moTest::add<moGroup>(root, name);
        moCylinderStage stage;
        // Finding no tagged node is not a failure: build still returns true and only the result
        // stays null.
        EXPECT_TRUE(stage.build(root));
        ASSERT_EQ(stage.result() != nullptr, c.found);
        // One more than the children, since the list includes the root.
        EXPECT_EQ(moTest::names(root).size(), c.names.size() + 1) << "tagged nodes stay";
        if (!c.found)
            continue;
        EXPECT_FLOAT_EQ(stage.result()->radius, 0.4f);
        EXPECT_FLOAT_EQ(stage.result()->length, 0.2f);
        std::unique_ptr<moCylinderTemplate> taken = stage.takeResult();
        EXPECT_TRUE(taken);
        EXPECT_EQ(stage.result(), nullptr);
    }
}

// A node's children are searched before its next sibling, so the deeper node wins over the later
// one. The root itself is looked at before either.
TEST(moCylinderStageTest, TheFirstTaggedNodeInPreOrderIsFound)
{
    moGroup root;
    root.setName("Root");
    moGroup* outer = moTest::add<moGroup>(root, "outer");
    moGroup* first = moTest::add<moGroup>(*outer, "deep$cylinder");
    moTest::add<moGroup>(root, "later$cylinder");
    EXPECT_EQ(moCylinderStage::findCylinderNode(root), first);
    root.setName("self$cylinder");
    EXPECT_EQ(moCylinderStage::findCylinderNode(root), &root);
}
} // namespace
