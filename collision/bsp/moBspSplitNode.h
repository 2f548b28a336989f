#pragma once
// The root of a runtime BSP tree and its queries: is a point inside the
// solid, where does a segment first enter it (with the face plane and id),
// which face plane is nearest to a point inside, and which node wholly holds
// a sphere. Built from the builder's tree, it owns every node below it; the
// cache-read tree (moBspTree) keeps its nodes in pools instead. Queries share
// the piece list, the work pools and the plane thickness: main thread only,
// never overlapping.

#include "collision/bsp/moBspNearTreeSet.h"
#include "collision/bsp/moBspPlaneNode.h"
#include "core/text/enName.h"

#include <cstddef>
#include <cstdint>

class enCollisionBody;
class enEntity;

// What a segment query writes on a hit.
struct moBspHitRecord
{
    geF3v point;
    geF3v normal;
    std::int32_t faceId = moBspPlane::kNoFace;
};
static_assert(sizeof(moBspHitRecord) == 28);
static_assert(offsetof(moBspHitRecord, normal) == 12 && offsetof(moBspHitRecord, faceId) == 24);

class moBspSplitNode : public moBspPlaneNode
{
public:
    moBspSplitNode() = default;
    // The runtime copy of a finished build tree.
    explicit moBspSplitNode(const moBspBuildNode& source);

    using moBspPlaneNode::isInside;
    using moBspPlaneNode::nearestPlane;

    // A null start node means the root. A root without both children (a
    // tree of no triangles) answers false, also when it is the start.
    bool isInside(const moBspNode* start, const geF3v& point) const;
    // The leaf the walk of isInside from the start ends in, as
    // moBspPlaneNode::leafOf; a half-made root gives null, never clear.
    const moBspNode* leafOf(const moBspNode* start, const geF3v& point, bool& clear) const;
    // The root itself when it is not a whole split.
    const moBspNode* enclosingNode(const geF3v& centre, float radius) const override;
    moBspSplitNode* asSplitNode() override { return this; }
    // Leaves the plane as it was when the root is not a whole split.
    void nearestPlane(const geF3v& point, moBspPlane& nearest) const;
    // Where the segment p0 -> p1 first enters the solid, or, when it starts
    // inside, where it leaves. With release set, the segment and point work
    // pools are recycled before returning.
    bool segmentQuery(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1, geF3v& point,
                      geF3v& normal, std::int32_t& faceId);
    // The same, writing the record only on a hit.
    bool query(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1, moBspHitRecord& hit);
    // Where the segment first enters the solid through any plane: also where
    // a face lies on a split plane that carries no face (another polygon's
    // edge plane chosen first), which the query above passes by. Merged
    // pieces end only where solid meets empty, so every such end is a
    // surface; a face's hit is the query's, one on a plane without a face
    // has the id moBspPlane::kNoFace and the normal turned towards p0.
    bool boundaryQuery(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1,
                       moBspHitRecord& hit);

    // Where to walk segments that lie inside the sphere from, with the same
    // results as from the start node (null: the root): the tree keeps near
    // trees for such walks, each made `padding` wider than the sphere that
    // asked for it, for the queries that come again nearby.
    const moBspNode* nearStart(const moBspNode* start, const geF3v& centre, float radius, float padding)
    {
        return m_nearTrees.startFor(*this, start, centre, radius, padding);
    }
    // Near trees made for nearStart (for tests).
    std::size_t nearTreeBuilds() const { return m_nearTrees.builds(); }

    // The collision world's binding of the tree to an entity.
    enCollisionBody* body = nullptr;
    std::uint8_t dirty = 0;
    enName entityName;
    enEntity* entity = nullptr;

protected:
    // The nearest piece end from p0 that has a plane (a face's only, with
    // facesOnly set).
    bool entryQuery(const moBspNode* start, bool release, const geF3v& p0, const geF3v& p1, bool facesOnly,
                    geF3v& point, geF3v& normal, std::int32_t& faceId);
    // Joins pieces that share an end, then pieces whose ends nearly touch.
    void mergePieces();

    PieceList m_pieces; // scratch: empty between queries

private:
    Owner m_owned; // nodes made from the builder's tree
    moBspNearTreeSet m_nearTrees;
};
