#pragma once
// The part of a runtime BSP tree that a sphere meets, as a walk from a start
// node sees it: a plane that passes clear of the sphere by more than the
// plane thickness (and a margin for rounding) sends every point, segment and
// polygon inside the sphere to the same child, so that node is left out and
// its child on the sphere's side takes its place. A part of the copy with no
// solid leaf (only empty leaves and missing children) becomes one empty leaf
// of its own: nothing that walks into it is inside or kept. A walk of
// anything inside the sphere from the near tree's root then meets only the
// planes near the sphere and ends in the same leaves, or in such a leaf where
// it would have gone on through space holding nothing, with the same splits
// in the same order up to there, as the walk from the start node. Two points
// that reach one leaf clear of every plane's thickness on the way still have
// nothing solid between them. A car's tests against a stage's tree walk from
// here many times a step; the copies lie side by side in memory.
//
// The nodes stay valid until the next build. Only the point, segment and
// polygon walks (isInside, collectSolid, clipping) may use it: the nearest
// plane search records planes on its way down and needs the whole tree.

#include "collision/bsp/moBspEmptyLeaf.h"
#include "collision/bsp/moBspPlaneNode.h"

#include <cstddef>
#include <memory>
#include <vector>

class moBspSplitNode;

class moBspNearTree
{
public:
    // How far past the thickness a plane must pass: the rounding of a signed
    // distance at the coordinates of a stage of some kilometres is well
    // below a millimetre.
    static constexpr float kMargin = 0.05f; // m

    // The near tree of the sphere below the start node of the tree (the tree
    // itself or a node enclosingNode gave), to pass where the start node
    // went. A root that is not a whole split comes back as it is.
    const moBspNode* build(const moBspSplitNode& tree, const moBspNode* start, const geF3v& centre, float radius);

    // The sphere of the last build.
    const geF3v& centre() const { return m_centre; }
    float radius() const { return m_radius; }
    // Plane nodes copied by the last build.
    std::size_t nodeCount() const { return m_planes.used; }
    // Empty leaves the last build made for parts holding nothing solid.
    std::size_t emptyCount() const { return m_empties.used; }

private:
    // Reused from build to build, in blocks that stay where they are; a
    // block's index and place are a shift and a mask, where a deque's
    // bookkeeping cost more than the copy of a node.
    template <class Node>
    struct Blocks
    {
        static constexpr std::size_t kBlockNodes = 64;
        Node& take()
        {
            if (used == blocks.size() * kBlockNodes)
                addBlock();
            const std::size_t index = used++;
            return blocks[index / kBlockNodes][index % kBlockNodes];
        }
        // Out of line: take's common path is then a compare and an index.
        [[gnu::noinline]] void addBlock() { blocks.push_back(std::make_unique<Node[]>(kBlockNodes)); }

        std::vector<std::unique_ptr<Node[]>> blocks;
        std::size_t used = 0;
    };

    moBspNode* copyNear(moBspNode* node);
    // A node of the copy (or an original leaf) with a solid leaf at or
    // below it: a plane node of the copy always has one.
    static bool holdsSolid(const moBspNode* copied) { return copied && (copied->splits() || copied->keepsPieces()); }

    Blocks<moBspPlaneNode> m_planes;
    Blocks<moBspEmptyLeaf> m_empties;
    moBspEmptyLeaf m_nothing; // where a walk reaches a missing child
    geF3v m_centre;
    float m_radius = 0.0f;
    float m_reach = 0.0f;
};
