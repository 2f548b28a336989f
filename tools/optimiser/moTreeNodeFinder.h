#pragma once
// The searches every model-compiler stage runs over a source-model tree:
// depth first, a node before its children, children in order. Name searches
// compare lower-cased texts (A to Z only); deleting by name compares as
// written. Result lists are the caller's and do not own the nodes.

#include "resources/source/moNode.h"

#include <vector>

class moTreeNodeFinder
{
public:
    enum Kind
    {
        kAny = 0,
        kModel = 1,
        kMesh = 2,
        kGroup = 3,
        kBoind = 4,
        kObject = 5,
        kUnknown = 6,
    };

    // Appends every node of the subtree whose name contains the text; with
    // stopBelowMatch the subtree below a match is not searched.
    static void findByName(moNode* start, const char* text, std::vector<moNode*>& found, bool stopBelowMatch);
    static void findByKind(moNode* start, Kind kind, std::vector<moNode*>& found, bool stopBelowMatch);
    static moNode* findFirstByName(moNode* start, const char* text);
    // The first node whose name contains the tag as written.
    static moNode* findFirstTagged(moNode* start, const char* tag);
    // Deletes every node of the subtree whose name contains the text (case
    // as written), with its subtree; the start node too when it matches and
    // has a parent. A root is its caller's: it is kept, its subtree searched.
    static void deleteNamed(moNode* start, const char* text);

    static bool nameContains(const moNode& node, const char* text); // lower-cased
    static bool isKind(moNode& node, Kind kind);
};
