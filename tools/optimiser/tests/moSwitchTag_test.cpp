/*
 * Checks how a group whose name carries a switch tag is turned into a switch node with one case
 * node per child, and which names make the stage give up. The first test follows a successful
 * conversion through the log, the new nodes' fields and the order of the tree. The second runs a
 * table of refused trees, where a single bad child is enough to leave the whole group unconverted.
 */
#include "tools/optimiser/moSwitchTag.h"
#include "tools/optimiser/tests/moTagTestTools.h"

using namespace moTagTest;

TEST(moSwitchTag, childrenBecomeCasesInTheirOrder)
{
    std::unique_ptr<moModel> root = squareModel();
    // The blanks inside the brackets are dropped: the switch name is expected to be "Head".
    moGroup* lights = moTest::add<moGroup>(*root, "Lights$switch( Head )");
    moTest::add<moGroup>(*lights, "Off$case(2)");
    // A blank before the number and text after the bracket are both accepted, and the child need
    // not be a group.
    moTest::add<moUnknown>(*lights, "On$case( 1)x");
    moTest::add<moGroup>(*root, "After");

    enLogCapture log;
    moSwitchTag().run(*root);
    EXPECT_EQ(log.text(), "Parsing switch node [Lights$switch( Head )]\n");
    const moSwitch* made = root->getLastChild()->asSwitch();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->switchName, "Head");
    EXPECT_EQ(made->getName(), "");
    EXPECT_EQ(made->caseCount, 2);
    EXPECT_FALSE(made->optimisable);
    // The unnamed entries are the switch and its two cases, each case directly followed by the
    // child it wraps. The switch lands after "After", at the end of the root's children.
    EXPECT_EQ(moTest::names(*root),
              (std::vector<std::string>{"Root", "After", "", "", "Off$case(2)", "", "On$case( 1)x"}));
    const moSwitchCase* first = made->getFirstChild()->asSwitchCase();
    const moSwitchCase* second = made->getLastChild()->asSwitchCase();
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // Children are not sorted by number: the case numbered 2 stays first because its child came
    // first.
    EXPECT_EQ(first->caseNumber, 2);
    EXPECT_EQ(second->caseNumber, 1);
    EXPECT_FALSE(first->optimisable);
}

TEST(moSwitchTag, nodesThatDoNotFitStayAsTheyAre)
{
    const auto group = [](const char* name, std::vector<const char*> children) {
        return [=](moModel& root) {
            moGroup* g = moTest::add<moGroup>(root, name);
            for (const char* child : children)
                moTest::add<moGroup>(*g, child);
        };
    };
    const std::string parsing = "Parsing switch node [S$switch(x)]\n";
    // Valid numbers run from 1 to the number of children, so with two children 3 is out of range
    // and with one child 0 is. Two children both numbered 1 pass that range check and are caught
    // by the later test for consecutive numbers. The capital S row still logs the parsing line, so
    // the node is picked up regardless of case but its tag is then read case-sensitively.
    expectRefused<moSwitchTag>({
        {"not a dummy", [](moModel& root) { moTest::addMesh(root, "M$switch(x)", 0, 0); },
         "Parsing switch node [M$switch(x)]\n"
         "WARNING - switch node was not a dummy - dont know what to do, so not parsing\n"},
        {"tag written with a capital", group("S$Switch(x)", {"a$case(1)"}),
         "Parsing switch node [S$Switch(x)]\nParsing node [S$Switch(x)] does not have a $switch tag - exiting\n"},
        {"no closing bracket", group("S$switch(x", {"a$case(1)"}),
         "Parsing switch node [S$switch(x]\n"
         "Switch node [S$switch(x] does not have a closing bracket on $switch tag - exiting\n"},
        {"child without a case", group("S$switch(x)", {"a$case(1)", "b"}),
         parsing + "Child [b] of switch node [S$switch(x)] does not have a $case tag - exiting\n"},
        {"case without a bracket", group("S$switch(x)", {"a$case(1"}),
         parsing + "Case node [a$case(1] of switch node [S$switch(x)] does not have a closing $case tag bracket - "
                   "exiting\n"},
        {"case without a number", group("S$switch(x)", {"a$case(one)"}),
         parsing + "Case node [a$case(one)] of switch node [S$switch(x)] could not read case number - exiting\n"},
        {"case above the count", group("S$switch(x)", {"a$case(1)", "b$case(3)"}),
         parsing + "Case node [b$case(3)] of switch node [S$switch(x)] has out of range case number - exiting\n"},
        {"case 0", group("S$switch(x)", {"a$case(0)"}),
         parsing + "Case node [a$case(0)] of switch node [S$switch(x)] has out of range case number - exiting\n"},
        {"a number twice", group("S$switch(x)", {"a$case(1)", "b$case(1)"}),
         parsing + "Switch node [S$switch(x)] does not have consecutive case numbers - exiting\n"},
    });
}
