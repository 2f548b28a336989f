/*
 * Exercises the child list of an element: inserting, removing, deleting, moving whole families,
 * cloning and searching. Each fixture case begins with a fresh parent of three children and, after
 * a change, reads the list back as a string of tags while checking the parent, sibling and
 * last-child links. Parents own their linked children, so the cases take ownership explicitly
 * wherever an element is only unlinked.
 */
#include "core/xml/enXmlElement.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// A parent "P" with children "A", "B", "C" in order.
struct Family
{
    // The parent owns the children; a, b and c are plain pointers for the tests and dangle once
    // the child they name is deleted.
    Family()
    {
        a = parent->appendChild(makeElement("A"));
        b = parent->appendChild(makeElement("B"));
        c = parent->appendChild(makeElement("C"));
    }

    // Walks the list both ways the tree can be read: by the links from the
    // first child and by the last-child link; each child must name the parent.
    static std::string children(const enXmlElement& element)
    {
        // Tags must be one character long here, because the length of the string is compared with
        // the child count below.
        std::string tags;
        const enXmlElement* last = nullptr;
        for (const enXmlElement* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling())
        {
            EXPECT_EQ(child->getParent(), &element);
            tags += child->getTag().getText();
            last = child;
        }
        // For an empty list last stays null, so the last-child link must be null as well.
        EXPECT_EQ(element.getLastChild(), last);
        EXPECT_EQ(element.countChildren(), static_cast<int>(tags.size()));
        return tags;
    }

    std::unique_ptr<enXmlElement> parent = makeElement("P");
    enXmlElement* a = nullptr;
    enXmlElement* b = nullptr;
    enXmlElement* c = nullptr;
};

// Deriving from Family lets the tests use its members directly, while Family alone can still be
// created inside a test.
struct enXmlElementFamily : ::testing::Test, Family
{
};

TEST_F(enXmlElementFamily, InsertAfterPlacesTheNodeBehindItOrAtTheEnd)
{
    enXmlElement* d = parent->appendChild(makeElement("D"));
    // D is already a child, so this is a move within one list: ABCD becomes ADBC without a second
    // entry for D.
    parent->insertChild(d, a);
    EXPECT_EQ(children(*parent), "ADBC");

    parent->insertChild(d, c); // behind the last: becomes the last
    EXPECT_EQ(children(*parent), "ABCD");

    auto other = makeElement("O");
    enXmlElement* foreign = other->appendChild(makeElement("F"));
    parent->insertChild(a, foreign); // after a node of another parent: appends
    EXPECT_EQ(children(*parent), "BCDA");

    // A null node is ignored and the order stays as it was.
    parent->insertChild(nullptr, b);
    EXPECT_EQ(children(*parent), "BCDA");
}

TEST_F(enXmlElementFamily, InsertTakesTheNodeAwayFromItsFormerParent)
{
    auto other = makeElement("O");
    // Without a node to insert after, the child goes to the end, here as the only one.
    other->insertChild(b);
    EXPECT_EQ(children(*parent), "AC");
    EXPECT_EQ(children(*other), "B");
    EXPECT_EQ(b->getParent(), other.get());
}

TEST_F(enXmlElementFamily, RemoveChildUnlinksWithoutDeletingAndReturnsTheNextSibling)
{
    EXPECT_EQ(parent->removeChild(b), c);
    // After the removal nobody owns B, so the pointer is put into an owner at once; the same is
    // done for C below.
    std::unique_ptr<enXmlElement> removed(b);
    EXPECT_EQ(removed->getParent(), nullptr);
    EXPECT_EQ(removed->getNextSibling(), nullptr);
    EXPECT_EQ(children(*parent), "AC");

    // Null is also the answer for something that is not a child, so the result alone does not tell
    // whether anything was removed.
    EXPECT_EQ(parent->removeChild(c), nullptr); // the last has no next
    std::unique_ptr<enXmlElement> removedLast(c);
    EXPECT_EQ(children(*parent), "A");

    EXPECT_EQ(parent->removeChild(nullptr), nullptr);
    EXPECT_EQ(parent->removeChild(removed.get()), nullptr); // not a child
    // Only direct children count: an element one level further down is left where it is.
    enXmlElement* grandchild = a->appendChild(makeElement("G"));
    EXPECT_EQ(parent->removeChild(grandchild), nullptr);
    EXPECT_EQ(children(*parent), "A");
    EXPECT_EQ(children(*a), "G");
}

// Deletes a linked child directly, once at each position, since the first and last links of the
// parent need different repairs from those between siblings.
TEST_F(enXmlElementFamily, DeletingAChildKeepsTheParentsListConsistent)
{
    struct Case
    {
        const char* name;
        char removed;
        const char* left;
    };
    for (const Case& test : {Case{"first", 'A', "BC"}, Case{"middle", 'B', "AC"}, Case{"last", 'C', "AB"}})
    {
        SCOPED_TRACE(test.name);
        // Every case needs its own family because the deletion destroys one of its members.
        Family fixture;
        enXmlElement* victim = test.removed == 'A' ? fixture.a : test.removed == 'B' ? fixture.b : fixture.c;
        delete victim;
        EXPECT_EQ(children(*fixture.parent), test.left);
        // The list stays usable: appending after the change lands at the end.
        fixture.parent->appendChild(makeElement("Z"));
        EXPECT_EQ(children(*fixture.parent), std::string(test.left) + "Z");
    }
}

TEST_F(enXmlElementFamily, TakeChildrenMovesEveryChildInOrderToTheEnd)
{
    auto other = makeElement("O");
    other->appendChild(makeElement("X"));
    other->appendChild(makeElement("Y"));
    // The moved children follow those already present, and the source is left empty but usable.
    parent->takeChildren(*other);
    EXPECT_EQ(children(*parent), "ABCXY");
    EXPECT_EQ(children(*other), "");

    auto empty = makeElement("E");
    // The receiver has no last child to append behind, so its first link must be set as well.
    empty->takeChildren(*parent);
    EXPECT_EQ(children(*empty), "ABCXY");
    EXPECT_EQ(children(*parent), "");
}

TEST_F(enXmlElementFamily, CloneIsADeepCopyWithoutAParent)
{
    // The same name twice checks that a clone keeps duplicates in order instead of merging them.
    b->addAttribute(enName("k"), enName("1"));
    b->addAttribute(enName("k"), enName("2"));
    b->appendChild(makeElement("G"))->addAttribute(enName("g"), enName(""));

    const std::unique_ptr<enXmlElement> copy = b->clone();
    EXPECT_EQ(copy->getParent(), nullptr);
    EXPECT_EQ(copy->getNextSibling(), nullptr);
    EXPECT_EQ(describeXml(copy.get()), "B k='1' k='2' [G g='']");

    // Independent of the original.
    b->getFirstChild()->addAttribute(enName("late"), enName("x"));
    EXPECT_EQ(describeXml(copy.get()), "B k='1' k='2' [G g='']");
}

TEST_F(enXmlElementFamily, FindChildGivesTheFirstWithTheTag)
{
    enXmlElement* secondB = parent->appendChild(makeElement("B"));
    EXPECT_EQ(parent->findChild(enName("B")), b);
    // With the first B unlinked, the search must reach the one behind it.
    parent->removeChild(b);
    std::unique_ptr<enXmlElement> removed(b);
    EXPECT_EQ(parent->findChild(enName("B")), secondB);
    EXPECT_EQ(parent->findChild(enName("G")), nullptr);
}

// Such a move would make an element its own ancestor, and walks along the tree would not end.
TEST_F(enXmlElementFamily, MovingAnAncestorBelowItsDescendantIsRefused)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    enXmlElement* grandchild = a->appendChild(makeElement("G"));
    // In a debug build the statement runs in a separate process that has to die. With NDEBUG it
    // runs right here, so the calls must then leave the tree alone, which the last two checks
    // confirm.
    EXPECT_DEBUG_DEATH(grandchild->insertChild(parent.get()), "");
    EXPECT_DEBUG_DEATH(a->takeChildren(*parent), "");
    EXPECT_DEBUG_DEATH(a->insertChild(a), "");
    EXPECT_EQ(children(*parent), "ABC");
    EXPECT_EQ(children(*a), "G");
}
}
