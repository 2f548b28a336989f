/*
 * Walks a node tree recursively to gather, find or delete nodes. The public searches pass a small
 * test to one of two templates: collect adds the matches to the caller's list, findFirst ends at
 * the first one. Deletion has a walk of its own, since it must step past nodes that are going
 * away.
 */
#include "tools/optimiser/moTreeNodeFinder.h"

#include <string>

namespace
{
std::string lowered(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// A node is added before its children are walked. Entries already in the list stay, so several
// searches can fill one list.
template <class Matches>
void collect(moNode* node, const Matches& matches, std::vector<moNode*>& found, bool stopBelowMatch)
{
    const bool match = matches(*node);
    if (match)
        found.push_back(node);
    if (match && stopBelowMatch)
        return;
    for (moNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
        collect(child, matches, found, stopBelowMatch);
}
} // namespace

bool moTreeNodeFinder::nameContains(const moNode& node, const char* text)
{
    // Both sides are lowered, so "bush" is found in "BUSH01". An empty text is found in every
    // name.
    return lowered(node.getName()).find(lowered(text)) != std::string::npos;
}

bool moTreeNodeFinder::isKind(moNode& node, Kind kind)
{
    switch (kind)
    {
    case kAny:
        return true;
    case kModel:
        return node.asModel() != nullptr;
    case kMesh:
        return node.asMesh() != nullptr;
    case kGroup:
        return node.asGroup() != nullptr;
    case kBoind:
        return node.asBoind() != nullptr;
    case kObject:
        return node.asObject() != nullptr;
    case kUnknown:
        return node.asUnknown() != nullptr;
    }
    // Reached only with a value outside the enumeration.
    return false;
}

void moTreeNodeFinder::findByName(moNode* start, const char* text, std::vector<moNode*>& found, bool stopBelowMatch)
{
    collect(start, [text](const moNode& node) { return nameContains(node, text); }, found, stopBelowMatch);
}

void moTreeNodeFinder::findByKind(moNode* start, Kind kind, std::vector<moNode*>& found, bool stopBelowMatch)
{
    collect(start, [kind](moNode& node) { return isKind(node, kind); }, found, stopBelowMatch);
}

namespace
{
template <class Matches>
moNode* findFirst(moNode* start, const Matches& matches)
{
    if (matches(*start))
        return start;
    for (moNode* child = start->getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        // A hit is passed straight up through the recursion, so later siblings are not visited.
        if (moNode* found = findFirst(child, matches))
            return found;
    }
    return nullptr;
}
} // namespace

moNode* moTreeNodeFinder::findFirstByName(moNode* start, const char* text)
{
    return findFirst(start, [text](const moNode& node) { return nameContains(node, text); });
}

moNode* moTreeNodeFinder::findFirstTagged(moNode* start, const char* tag)
{
    // Neither side is lowered here: "$case" does not find "$CASE".
    return findFirst(start, [tag](const moNode& node) { return node.getName().find(tag) != std::string::npos; });
}

void moTreeNodeFinder::deleteNamed(moNode* start, const char* text)
{
    // A root belongs to its caller, who still holds it: it stays, and only
    // its subtree is searched.
    if (start->getParent() != nullptr && start->getName().find(text) != std::string::npos)
    {
        delete start;
        // The node no longer exists, so its children must not be asked for.
        return;
    }
    moNode* child = start->getFirstChild();
    while (child != nullptr)
    {
        // The search survives the deletion of the child it is in.
        moNode* const next = child->getNextSibling();
        deleteNamed(child, text);
        child = next;
    }
}
