/*
 * Takes elements out of parsed trees, moves them between trees and deletes them in place, then
 * checks by one-line descriptions that what is left still reads correctly. The tree cases start
 * from the same small document and vary which owner is freed first, because a removed element may
 * still lie in storage it shares with its old tree. The last case works on the arena alone and
 * checks that its pieces are aligned and do not overlap.
 */
#include "core/xml/enXmlArena.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A parsed tree lives in one arena. These cases take elements out of such a
// tree, bring foreign ones in and move them between trees, then free the
// trees in either order: every element must stay usable while it is held
// (the sanitizer build catches a use after free) and nothing may leak.
namespace
{
// Small, but with a nested child, a child without attributes and a last child, so cases can take
// from the front, the middle and the end.
constexpr const char* kDocument = "<S><A a=\"1\"><G g=\"2\"/></A><B/><C c=\"3\"/></S>";

std::unique_ptr<enXmlElement> parsed()
{
    std::unique_ptr<enXmlElement> root = parseXml(kDocument);
    // A fatal assertion needs a void function, so a failed parse is only recorded here and the
    // null root still reaches the caller.
    EXPECT_NE(root, nullptr);
    return root;
}

// Gives a0=0, a1=1 and so on, the same pairs that numberedText spells out.
std::vector<enXmlAttribute> numbered(int count)
{
    std::vector<enXmlAttribute> attributes;
    for (int i = 0; i < count; ++i)
        attributes.push_back({enName(("a" + std::to_string(i)).c_str()), enName(std::to_string(i).c_str())});
    return attributes;
}

// Mirrors the format of describeXml for an element X: a count of 2 gives "X a0='0' a1='1'", and 0
// gives just "X".
std::string numberedText(int count)
{
    std::string text = "X";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "='" + std::to_string(i) + "'";
    return text;
}
}

TEST(enXmlArena, ARemovedSubtreeOutlivesItsTree)
{
    for (bool freeTreeFirst : {true, false})
    {
        SCOPED_TRACE(freeTreeFirst);
        std::unique_ptr<enXmlElement> root = parsed();
        enXmlElement* a = root->getFirstChild();
        root->removeChild(a);
        // removeChild only unlinks, so from here the test owns the element and must free it
        // itself.
        std::unique_ptr<enXmlElement> removed(a);
        if (freeTreeFirst)
            root.reset();
        else
            EXPECT_EQ(describeXml(root.get()), "S [B, C c='3']");
        // Growing the element after its tree may be gone shows that it can still obtain storage,
        // not just that its old bytes are readable.
        removed->addChild(enName("H"));
        EXPECT_EQ(describeXml(removed.get()), "A a='1' [G g='2', H]");
        removed.reset();
        if (root != nullptr)
        {
            EXPECT_EQ(describeXml(root.get()), "S [B, C c='3']");
        }
    }
}

// Three owners end up holding elements of mixed origin, and they are freed one after another while
// the remaining ones are read.
TEST(enXmlArena, ForeignElementsJoinAndLeaveEitherTree)
{
    std::unique_ptr<enXmlElement> first = parsed();
    std::unique_ptr<enXmlElement> second = parsed();
    enXmlElement* g = first->getFirstChild()->getFirstChild();
    second->insertChild(g);                            // one arena's element into another tree
    second->appendChild(makeElement("Heap"));          // a heap element into an arena tree
    auto holder = makeElement("Holder");
    holder->insertChild(second->findChild(enName("B"))); // an arena element into a heap tree
    // The first tree's A lost its G above, so A arrives without children; the holder then has its
    // own B followed by A, B and C.
    holder->takeChildren(*first);                        // a whole family across

    first.reset();
    EXPECT_EQ(describeXml(second.get()), "S [A a='1' [G g='2'], C c='3', G g='2', Heap]");
    second.reset();
    EXPECT_EQ(describeXml(holder.get()), "Holder [B, A a='1', B, C c='3']");
    // This B came from the second tree, which is already freed, yet it must still accept a new
    // attribute.
    holder->getFirstChild()->addAttribute(enName("late"), enName("x"));
    EXPECT_EQ(describeXml(holder->getFirstChild()), "B late='x'");
}

// Deletes children while they are still linked; the root must drop them from its list and then
// take new descendants as usual.
TEST(enXmlArena, DeletingAnElementOfATreeKeepsTheRestWhole)
{
    std::unique_ptr<enXmlElement> root = parsed();
    delete root->getFirstChild();
    delete root->getLastChild();
    EXPECT_EQ(describeXml(root.get()), "S [B]");
    root->addChild(enName("D"))->addChild(enName("E"));
    EXPECT_EQ(describeXml(root.get()), "S [B, D [E]]");
}

TEST(enXmlArena, AttributesGrowInsideTheTree)
{
    // The counts lie on both sides of the inline capacity, and 40 forces growth well beyond it.
    for (int count : {0, 1, int(enXmlAttributeList::kInlineCount), int(enXmlAttributeList::kInlineCount) + 1, 40})
    {
        SCOPED_TRACE(count);
        const std::vector<enXmlAttribute> attributes = numbered(count);
        std::unique_ptr<enXmlElement> root = parsed();
        enXmlElement* added = root->addChild(enName("X"));
        for (const enXmlAttribute& attribute : attributes)
            added->addAttribute(attribute.name, attribute.value);
        enXmlElement* assigned = root->addChild(enName("X"));
        assigned->addAttribute(enName("old"), enName("gone"));
        // The resize comes first because setAttribute addresses existing places by index. With a
        // count of 0 it must also drop the old attribute, leaving plain "X".
        assigned->resizeAttributes(attributes.size());
        for (std::size_t i = 0; i < attributes.size(); ++i)
            assigned->setAttribute(static_cast<int>(i), attributes[i].name, attributes[i].value);
        EXPECT_EQ(describeXml(added), numberedText(count));
        EXPECT_EQ(describeXml(assigned), numberedText(count));

        // A copy is the heap's own; taken out, it keeps its attributes.
        std::unique_ptr<enXmlElement> copy = added->clone();
        root->removeChild(assigned);
        std::unique_ptr<enXmlElement> removed(assigned);
        root.reset();
        EXPECT_EQ(describeXml(copy.get()), numberedText(count));
        EXPECT_EQ(describeXml(removed.get()), numberedText(count));
    }
}

// Mixes small requests with one as large as a whole block and one of a third of it, so that pieces
// come from many blocks.
TEST(enXmlArena, LargeRequestsAndManyBlocksStayApart)
{
    auto* arena = new enXmlArena;
    std::vector<char*> pieces;
    const std::size_t sizes[] = {8, enXmlArena::kBlockSize, 24, enXmlArena::kBlockSize / 3, 8};
    for (int round = 0; round < 200; ++round)
    {
        for (std::size_t size : sizes)
        {
            auto* piece = static_cast<char*>(arena->allocate(size));
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece) % alignof(void*), 0u);
            // Each piece is filled with the low byte of its index, so piece 257 holds 1. An
            // overlap with a piece of another low byte would show when the bytes are read back.
            std::fill(piece, piece + size, static_cast<char>(pieces.size()));
            pieces.push_back(piece);
        }
    }
    std::size_t index = 0;
    // Reading starts only after all 1000 pieces are filled, so damage done by a later allocation
    // is seen too. The sizes must run in the same order as above to match the indices.
    for (int round = 0; round < 200; ++round)
    {
        for (std::size_t size : sizes)
        {
            char* piece = pieces[index];
            EXPECT_EQ(piece[0], static_cast<char>(index));
            EXPECT_EQ(piece[size - 1], static_cast<char>(index));
            ++index;
        }
    }
    // The pieces are not freed one by one; they go with the arena, so they must not be read after
    // this.
    delete arena;
}
