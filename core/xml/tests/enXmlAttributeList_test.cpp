/*
 * Fills attribute lists below, at and above their inline capacity and checks order, replacement
 * and independence of copies. Both cases build the expected pairs as a vector, bring the list to
 * the same content by different routes and compare the two entry by entry.
 */
#include "core/xml/enXmlAttributeList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
std::vector<enXmlAttribute> numbered(std::size_t count)
{
    std::vector<enXmlAttribute> attributes;
    for (std::size_t i = 0; i < count; ++i)
        attributes.push_back({enName(("a" + std::to_string(i)).c_str()), enName(("v" + std::to_string(i)).c_str())});
    return attributes;
}

// The size check is fatal so that the loop cannot index past a shorter list. It leaves only this
// helper; the calling test goes on.
void expectHolds(const enXmlAttributeList& list, const std::vector<enXmlAttribute>& expected)
{
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(list[i].name, expected[i].name) << i;
        EXPECT_EQ(list[i].value, expected[i].value) << i;
    }
}

// Around the move from the inline places to the heap, and well past it.
constexpr std::size_t kCounts[] = {0, 1, enXmlAttributeList::kInlineCount, enXmlAttributeList::kInlineCount + 1,
                                   3 * enXmlAttributeList::kInlineCount + 2};
}

TEST(enXmlAttributeList, KeepsOrderWhetherAddedOneByOneOrAssigned)
{
    for (std::size_t count : kCounts)
    {
        SCOPED_TRACE(count);
        const std::vector<enXmlAttribute> expected = numbered(count);
        enXmlAttributeList added;
        for (const enXmlAttribute& attribute : expected)
            added.push_back(attribute);
        expectHolds(added, expected);

        enXmlAttributeList assigned;
        // The earlier entry must vanish: assign replaces the content rather than appending, even
        // for a count of 0.
        assigned.push_back({enName("old"), enName("gone")});
        assigned.assign(expected.data(), expected.size());
        expectHolds(assigned, expected);
    }
}

TEST(enXmlAttributeList, CopiesAreIndependent)
{
    for (std::size_t count : kCounts)
    {
        SCOPED_TRACE(count);
        const std::vector<enXmlAttribute> expected = numbered(count);
        enXmlAttributeList original;
        original.assign(expected.data(), expected.size());

        enXmlAttributeList copy(original);
        enXmlAttributeList assigned;
        assigned = original;
        // Changing the original after both copies were made would show up in them if they shared
        // its storage. At exactly kInlineCount entries this push also exceeds the inline places.
        original.push_back({enName("later"), enName("only in the original")});
        expectHolds(copy, expected);
        expectHolds(assigned, expected);
        EXPECT_EQ(original.size(), count + 1);

        // The second name refers to the same list, so source and target of the assignment are one
        // object; freeing the old storage before reading it would lose the entries.
        const enXmlAttributeList& self = assigned;
        assigned = self; // self-assignment keeps the attributes
        expectHolds(assigned, expected);
    }
}
