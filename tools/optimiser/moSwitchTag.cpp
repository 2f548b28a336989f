/*
 * Turns each dummy node tagged "$switch(name)" into a moSwitch whose children are moSwitchCase
 * nodes, each holding one former child. The children's "$case(n)" tags must number them from 1 to
 * the child count, in any order. Everything is checked before the tree is touched, so a node that
 * fails stays as it was. The tagged nodes are listed before the first conversion, because
 * converting deletes the node.
 */
#include "tools/optimiser/moSwitchTag.h"

#include "core/text/enLog.h"
#include "resources/source/moSwitch.h"
#include "resources/source/moSwitchCase.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr const char* kSwitchTagTag = "$switch(";
constexpr const char* kCaseTag = "$case(";
constexpr const char* kBlanks = " \t";

// The text between the tag and the first ")" after it; false without ")".
bool bracketed(const std::string& name, const char* tag, std::string& inside)
{
    // The tag must be present, or npos would enter the sum; both callers test for it first. The
    // name "$switch( lamp )x" gives " lamp " with its blanks.
    const std::size_t start = name.find(tag) + std::char_traits<char>::length(tag);
    const std::size_t close = name.find(')', start);
    if (close == std::string::npos)
        return false;
    inside = name.substr(start, close - start);
    return true;
}

std::string switchTagTrimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    // For " lamp " the first letter is at 1 and the last at 4, so the length is 4 - 1 + 1 = 4.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// A decimal number after optional blanks; what follows the digits is ignored.
bool readNumber(const std::string& text, long& number)
{
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would be
    // mistaken for a new one.
    errno = 0;
    char* end = nullptr;
    number = std::strtol(text.c_str(), &end, 10);
    // An unmoved end means no digits were found, as in "abc" or an empty bracket. "3b" reads as 3.
    if (end == text.c_str())
        return false;
    if (errno == ERANGE)
        number = LONG_MAX; // out of range either way
    return true;
}

// The child's case number in [1, count], or 0 (logged).
long caseNumberOf(const moNode& child, const moNode& switchNode, long count)
{
    const char* childName = child.getName().c_str();
    const char* switchName = switchNode.getName().c_str();
    if (child.getName().find(kCaseTag) == std::string::npos)
    {
        logPrintf("Child [%s] of switch node [%s] does not have a $case tag - exiting\n", childName, switchName);
        return 0;
    }
    std::string inside;
    if (!bracketed(child.getName(), kCaseTag, inside))
    {
        logPrintf("Case node [%s] of switch node [%s] does not have a closing $case tag bracket - exiting\n",
                  childName, switchName);
        return 0;
    }
    long number = 0;
    if (!readNumber(inside, number))
    {
        logPrintf("Case node [%s] of switch node [%s] could not read case number - exiting\n", childName, switchName);
        return 0;
    }
    // The result also indexes the given list in convert, so this range check keeps that access in
    // bounds.
    if (number < 1 || number > count)
    {
        logPrintf("Case node [%s] of switch node [%s] has out of range case number - exiting\n", childName,
                  switchName);
        return 0;
    }
    return number;
}
} // namespace

void moSwitchTag::run(moModel& root)
{
    std::vector<moNode*> tagged;
    moTreeNodeFinder::findByName(&root, kSwitchTagTag, tagged, false);
    for (moNode* node : tagged)
    {
        logPrintf("Parsing switch node [%s]\n", node->getName().c_str());
        convert(*node);
    }
}

void moSwitchTag::convert(moNode& node)
{
    // The node is deleted at the end, so only groups and unknown nodes are accepted; a mesh would
    // be lost.
    if (node.asGroup() == nullptr && node.asUnknown() == nullptr)
    {
        logPrintf("WARNING - switch node was not a dummy - dont know what to do, so not parsing\n");
        return;
    }
    const char* name = node.getName().c_str();
    if (node.getName().find(kSwitchTagTag) == std::string::npos)
    {
        logPrintf("Parsing node [%s] does not have a $switch tag - exiting\n", name);
        return;
    }
    std::string switchName;
    if (!bracketed(node.getName(), kSwitchTagTag, switchName))
    {
        logPrintf("Switch node [%s] does not have a closing bracket on $switch tag - exiting\n", name);
        return;
    }

    // A root cannot be replaced; a source model's root is never a dummy.
    if (node.getParent() == nullptr)
        return;

    const int count = node.countChildren();
    std::vector<long> numbers;
    // One slot more than there are children, so that case numbers index it directly; slot 0 is
    // unused.
    std::vector<bool> given(static_cast<std::size_t>(count) + 1, false);
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        const long number = caseNumberOf(*child, node, count);
        if (number == 0)
            return;
        numbers.push_back(number);
        given[static_cast<std::size_t>(number)] = true;
    }
    // As there are as many numbers as slots, a full list also rules out duplicates: 1, 2, 2 leaves
    // slot 3 empty and is refused, while 2, 3, 1 passes. A node without children passes too and
    // becomes a switch with no cases.
    for (int number = 1; number <= count; ++number)
    {
        if (!given[static_cast<std::size_t>(number)])
        {
            logPrintf("Switch node [%s] does not have consecutive case numbers - exiting\n", name);
            return;
        }
    }

    auto made = std::make_unique<moSwitch>();
    made->switchName = switchTagTrimmed(switchName);
    made->caseCount = count;
    for (const long number : numbers)
    {
        auto caseNode = std::make_unique<moSwitchCase>();
        caseNode->caseNumber = static_cast<std::int32_t>(number);
        // Inserting takes the child away from the node, so the next first child is the following
        // one and matches the next number. With numbers 2, 1 the first child becomes case 2, the
        // second case 1.
        caseNode->insertChild(node.getFirstChild());
        made->appendChild(std::move(caseNode));
    }
    node.getParent()->appendChild(std::move(made));
    delete &node; // emptied of its children
}
