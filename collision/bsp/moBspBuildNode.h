#pragma once
// A node of the BSP build tree. Built once, at once, from the root down: it
// picks a splitting plane (an axis plane near the top, unless a polygon lies
// in it; then the face plane that best balances its polygons, else an edge
// plane) and hands the polygons to a back and a front child, which split in
// turn. A node without a plane is a leaf:
// solid as a back child, empty as a front child. The plane search groups a
// node's polygons in boxes (moBspSplitterSearch). Single-threaded: the axis-split depth and the plane
// thickness are process-wide.

#include "collision/bsp/moBspPolygonSet.h"

#include <cstdint>
#include <memory>

class moBspBuildNode
{
public:
    static constexpr std::int32_t kInitialAxisSplitDepth = 5;

    moBspBuildNode() = default;
    moBspBuildNode(const moBspBuildNode&) = delete;
    moBspBuildNode& operator=(const moBspBuildNode&) = delete;
    virtual ~moBspBuildNode();

    // Splits this node and every node below it.
    void buildSubtree(moBspFaceTable& faceTable);
    void chooseSplitter(moBspFaceTable& faceTable);
    void chooseAxisPlane();

    const moBspPlane* plane() const { return m_plane.get(); }
    const moBspPolygonSet* polygons() const { return m_polygons.get(); }
    const moBspBuildNode* backChild() const { return m_back.get(); }
    const moBspBuildNode* frontChild() const { return m_front.get(); }
    const moBspBuildNode* parent() const { return m_parent; }
    std::int32_t depth() const { return m_depth; }
    std::int32_t side() const { return m_side; }
    const geF3v& offset() const { return m_offset; }

    // How a node below the axis splits finds its plane: given the node's
    // polygons, it returns the plane and takes out of the set the splitter
    // and the faces merged into it. Null: the built-in search. Process-wide,
    // so that tests and the bench can build with a reference beside it.
    using SplitterChoice = std::unique_ptr<moBspPlane> (*)(moBspPolygonSet& polygons, moBspFaceTable& faceTable);
    // Returns the choice it replaces.
    static SplitterChoice setSplitterChoice(SplitterChoice choice);
    // The built-in search (moBspSplitterSearch).
    static std::unique_ptr<moBspPlane> searchSplitter(moBspPolygonSet& polygons, moBspFaceTable& faceTable);

    // Levels at or above it are split by axis planes; the level below it is
    // re-centred.
    static std::int32_t axisSplitDepth() { return s_axisSplitDepth; }
    static void setAxisSplitDepth(std::int32_t depth) { s_axisSplitDepth = depth; }

protected:
    std::unique_ptr<moBspPlane> m_plane;
    std::unique_ptr<moBspPolygonSet> m_polygons;
    std::unique_ptr<moBspBuildNode> m_back;
    std::unique_ptr<moBspBuildNode> m_front;
    moBspBuildNode* m_parent = nullptr;
    std::int32_t m_depth = 0;
    std::int32_t m_side = 0;
    geF3v m_offset;

private:
    // Picks the plane and hands the polygons to two new children; false for
    // a leaf.
    bool split(moBspFaceTable& faceTable);
    std::unique_ptr<moBspBuildNode> makeChild(std::unique_ptr<moBspPolygonSet> polygons, std::int32_t side);

    static inline std::int32_t s_axisSplitDepth = kInitialAxisSplitDepth;
    static inline SplitterChoice s_splitterChoice = nullptr;
};
