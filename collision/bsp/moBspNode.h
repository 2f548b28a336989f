#pragma once
// The base of the runtime solid-space BSP tree's nodes: plane nodes split
// space, solid leaves (always in a negative place) and empty leaves (always
// in a positive place) end it. The defaults here are what a leaf answers;
// the plane node overrides what a split does. Nodes do not own each other:
// the tree root or the tree's pools own them.

#include "collision/bsp/moBspPlane.h"
#include "collision/primitives/moSegment.h"
#include "core/geometry/geF3v.h"

#include <cstdint>
#include <memory>
#include <vector>

class moBspBuildNode;
class moBspPlaneList;
class moBspSplitNode;

class moBspNode
{
public:
    static constexpr std::uint32_t kClassTag = 0x11111122;
    static constexpr int kSolidLeaf = -1;
    static constexpr int kPlaneNode = 0;
    static constexpr int kEmptyLeaf = 1;

    // Where a node built from the builder's tree puts the nodes it makes.
    using Owner = std::vector<std::unique_ptr<moBspNode>>;
    using PieceList = std::vector<moSegment*>;

    moBspNode() = default;
    moBspNode(const moBspNode&) = delete;
    moBspNode& operator=(const moBspNode&) = delete;
    virtual ~moBspNode() = default;

    virtual std::uint32_t classTag() const { return kClassTag; }
    virtual bool isInside(const geF3v& point) const = 0;
    // Offers the face planes met on the way down; best is the smallest |s|
    // so far.
    virtual void nearestPlane(const geF3v&, moBspPlane&, float&) const {}
    // Appends the pieces of the segment that lie in solid space.
    virtual void collectSolid(const moSegment&, PieceList&) const {}
    // The smallest node that wholly holds the sphere.
    virtual const moBspNode* enclosingNode(const geF3v&, float) const { return this; }

    virtual moBspPlaneList* planeList() const { return nullptr; }
    virtual const moBspPlane* plane() const { return nullptr; }
    virtual moBspNode* negativeChild() const { return nullptr; }
    virtual moBspNode* positiveChild() const { return nullptr; }
    virtual std::int32_t spareQuery() const { return 0; }
    virtual std::int32_t reservedValue() const { return 0; }
    virtual int leafKind() const = 0;
    // A plane node (leafKind kPlaneNode): the walks step down through plane
    // nodes without a virtual call for each.
    bool splits() const { return m_splits; }
    // A solid leaf (leafKind kSolidLeaf): the segment walk keeps what
    // reaches it without a virtual call.
    bool keepsPieces() const { return m_keepsPieces; }

    virtual void setPlaneList(moBspPlaneList*) {}
    virtual void setPlane(const moBspPlane&) {}
    virtual void setNegativeChild(moBspNode*) {}
    virtual void setPositiveChild(moBspNode*) {}
    virtual void setParent(moBspNode*) {}
    virtual void setReservedValue(std::int32_t) {}
    virtual void setLeafKind(int) {}

    // Copies the builder's node and makes its children, handing every new
    // node to the owner.
    virtual void buildFrom(const moBspBuildNode&, Owner&) {}

    // The node as a split node when its type is one or is made from one,
    // else null: the answer of a dynamic_cast without the run-time search.
    virtual moBspSplitNode* asSplitNode() { return nullptr; }

protected:
    explicit moBspNode(bool splits, bool keepsPieces = false) : m_splits(splits), m_keepsPieces(keepsPieces) {}

private:
    bool m_splits = false;
    bool m_keepsPieces = false;
};
