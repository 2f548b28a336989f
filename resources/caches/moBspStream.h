#pragma once
// The BSP tree of a compiled model as a ".dx" section: the node counts by
// kind, then the root's record with its children nested (negative first).
// Reading reserves the counted nodes in a moBspTree's pools and never takes
// more; a record asking for more, nested too deep or cut short gives no tree.

#include "core/files/enByteReader.h"
#include "resources/caches/enByteSink.h"

#include <memory>

class moBspNode;
class moBspTree;
struct moBspPlane;

class moBspStream
{
public:
    static void write(const moBspNode& root, enByteSink& out);
    // Null on any fault; logs the reserved node memory as the game does.
    static std::unique_ptr<moBspTree> read(enByteReader& in);

    struct Counts
    {
        std::int32_t solid = 0;
        std::int32_t empty = 0;
        std::int32_t planes = 0;
        std::int32_t planeListEntries = 0;
    };
    static void countNodes(const moBspNode& node, Counts& counts);

private:
    static void writeNode(const moBspNode& node, enByteSink& out);
    static void writePlane(const moBspPlane& plane, enByteSink& out);
    static bool readNode(moBspTree& tree, moBspNode& node, enByteReader& in, int depth);
    // Null when the pool of its kind is used up or its record is faulty.
    static moBspNode* readChild(moBspTree& tree, enByteReader& in, int depth, bool negative);
    static moBspPlane readPlane(enByteReader& in);
};
