/*
 * Writes a BSP tree depth first as nested records and rebuilds it from them. The node counts go
 * first because read has to size the tree's pools before taking a node from them. After that
 * readNode and readChild call each other: one fills a node from its record, the other picks the
 * pool for a child. A fault at any depth returns up the chain to read, which then drops the whole
 * tree.
 */
#include "resources/caches/moBspStream.h"

#include "collision/bsp/moBspPlaneList.h"
#include "collision/bsp/moBspTree.h"
#include "core/text/enLog.h"
#include "resources/caches/wsDxModelFormat.h"

namespace
{
// Bytes of node memory per kind, as the game reports them.
constexpr std::int32_t kLeafMemory = 8;
constexpr std::int32_t kPlaneNodeMemory = 36;

constexpr std::uint8_t kLeafChild = 1;
constexpr std::uint8_t kPlaneChild = 0;
} // namespace

// Adds to the counts without clearing them, so the caller starts from a zeroed Counts. A node with
// a plane counts as a plane node whatever its leaf kind says.
void moBspStream::countNodes(const moBspNode& node, Counts& counts)
{
    if (node.plane() != nullptr)
        ++counts.planes;
    else if (node.leafKind() == moBspNode::kSolidLeaf)
        ++counts.solid;
    else
        ++counts.empty;
    if (const moBspPlaneList* list = node.planeList())
        counts.planeListEntries += list->count();
    if (const moBspNode* negative = node.negativeChild())
        countNodes(*negative, counts);
    if (const moBspNode* positive = node.positiveChild())
        countNodes(*positive, counts);
}

void moBspStream::write(const moBspNode& root, enByteSink& out)
{
    Counts counts;
    countNodes(root, counts);
    out.put(counts.solid);
    out.put(counts.empty);
    out.put(counts.planes);
    // The plane count is stored twice; the reader skips the second, so both must stay for the
    // fields after them to line up.
    out.put(counts.planes);
    out.put(std::int32_t{0}); // plane lists are never written
    writeNode(root, out);
}

void moBspStream::writePlane(const moBspPlane& plane, enByteSink& out)
{
    out.put(plane.normal.x);
    out.put(plane.normal.y);
    out.put(plane.normal.z);
    out.put(plane.distance);
    out.put(plane.faceId);
}

// A record is two ints, a plane flag with its optional plane, a plane-list flag, then a presence
// flag per child. A leaf without children therefore takes 4 + 4 + 1 + 1 + 1 + 1 = 12 bytes. Any
// change here needs the same change in readNode.
void moBspStream::writeNode(const moBspNode& node, enByteSink& out)
{
    out.put(static_cast<std::int32_t>(node.leafKind()));
    out.put(std::int32_t{0});
    const moBspPlane* plane = node.plane();
    out.put(static_cast<std::uint8_t>(plane != nullptr));
    if (plane != nullptr)
        writePlane(*plane, out);
    out.put(std::uint8_t{0}); // no plane list
    for (const moBspNode* child : {node.negativeChild(), node.positiveChild()})
    {
        out.put(static_cast<std::uint8_t>(child != nullptr));
        if (child == nullptr)
            continue;
        // The kind goes ahead of the child's record because the reader must choose a pool before
        // it can fill the node.
        out.put(child->plane() == nullptr ? kLeafChild : kPlaneChild);
        writeNode(*child, out);
    }
}

moBspPlane moBspStream::readPlane(enByteReader& in)
{
    moBspPlane plane;
    plane.normal.x = in.f32();
    plane.normal.y = in.f32();
    plane.normal.z = in.f32();
    plane.distance = in.f32();
    plane.faceId = in.i32();
    return plane;
}

std::unique_ptr<moBspTree> moBspStream::read(enByteReader& in)
{
    auto tree = std::make_unique<moBspTree>();
    const std::int32_t solid = in.i32();
    const std::int32_t empty = in.i32();
    const std::int32_t planes = in.i32();
    in.i32(); // the plane count again
    // Every node is at least a leaf record: counts the bytes cannot hold are refused.
    if (solid < 0 || empty < 0 || planes < 0 ||
        !in.canHold(std::int64_t{solid} + empty + planes, wsDxModelFormat::kBspLeafBytes))
        return nullptr;
    // Leaves are later taken by the side they lie on, not by their stored kind, so these counts
    // suffice only if solid leaves lie behind planes and empty ones in front.
    tree->reserveSolidLeaves(solid);
    tree->reserveEmptyLeaves(empty);
    tree->reservePlaneNodes(planes);
    logPrintf("BSP memory : %d \n", kLeafMemory * solid + kLeafMemory * empty + kPlaneNodeMemory * planes);
    in.i32(); // plane-list entries
    // The tree is passed twice because it is its own root node: the root's record fills the tree
    // object and takes nothing from the pools.
    if (!readNode(*tree, *tree, in, 0))
        return nullptr;
    return tree;
}

bool moBspStream::readNode(moBspTree& tree, moBspNode& node, enByteReader& in, int depth)
{
    // Bounds the recursion, so deeply nested records cannot exhaust the stack.
    if (depth > wsDxModelFormat::kMaxDepth)
        return false;
    in.i32(); // leaf kind: the node's class says it
    in.i32(); // reserved
    if (in.u8() != 0)
        node.setPlane(readPlane(in));
    if (in.u8() != 0)
    {
        // The writer stores no plane lists, but a list found here is stepped over so that the
        // child records after it are still read from the right place.
        const std::int32_t count = in.i32();
        if (!in.canHold(count, wsDxModelFormat::kBspPlaneBytes))
            return false;
        in.skip(static_cast<std::size_t>(count) * wsDxModelFormat::kBspPlaneBytes);
    }
    // Negative first, as writeNode stores them; swapping the order would also swap the leaf pools
    // used in readChild.
    for (const bool negative : {true, false})
    {
        if (in.u8() == 0)
            continue;
        moBspNode* child = readChild(tree, in, depth + 1, negative);
        if (child == nullptr)
            return false;
        if (negative)
            node.setNegativeChild(child);
        else
            node.setPositiveChild(child);
    }
    return in.ok();
}

// Takes the node from its pool first and fills it afterwards. The node stays the tree's own, so a
// failed one needs no release here.
moBspNode* moBspStream::readChild(moBspTree& tree, enByteReader& in, int depth, bool negative)
{
    // A leaf behind a plane is solid, one in front empty.
    moBspNode* child = nullptr;
    if (in.u8() != kLeafChild)
        child = tree.takePlaneNode();
    else if (negative)
        child = tree.takeSolidLeaf();
    else
        child = tree.takeEmptyLeaf();
    return child != nullptr && readNode(tree, *child, in, depth) ? child : nullptr;
}
