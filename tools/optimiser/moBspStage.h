#pragma once
// The model compiler's stage that turns the collision part of a source model
// (the subtrees named "$bsp") into the runtime BSP tree the compiled model
// carries for scenery collision. "$nodraw" geometry collides but is not
// drawn; the broker switches "BSP/StoreNoDrawPolys", "BSP/DiscardNoDrawPolys"
// and "BSP/StoreAllPolys" (false when absent) turn on the optional work.
// One stage per model; the driver takes the result.

#include "collision/bsp/moBspBuilder.h"
#include "collision/bsp/moBspSplitNode.h"
#include "resources/source/moModel.h"

#include <memory>
#include <vector>

class moBspStage
{
public:
    moBspStage() = default;
    moBspStage(const moBspStage&) = delete;
    moBspStage& operator=(const moBspStage&) = delete;
    ~moBspStage();

    // True when the model has a "$bsp" node; the tree is then the result.
    // The face table receives, per face id, the faces merged into it.
    bool build(moModel& root, moBspFaceTable& faceTable);

    moBspSplitNode* result() const { return m_result.get(); }
    std::unique_ptr<moBspSplitNode> takeResult() { return std::move(m_result); }

private:
    moNode* findBspNode(moNode& node) const;
    void collectNoDraw(moNode& node, std::vector<geF3v>& corners) const;
    void collectNoDrawMesh(moNode& node, std::vector<geF3v>& corners) const;
    static void storeNoDrawPolys(const std::vector<geF3v>& corners);
    void discardNoDraw(moNode& bspNode);
    void addBspNodes(moNode& node);
    void addMeshTriangles(moNode& node);
    // Calls the visit with the three corners of each of the mesh's
    // triangles that has them, in order.
    template <class Visit>
    void forEachTriangle(const moNode& node, Visit visit) const;

    std::unique_ptr<moBspBuilder> m_builder;
    std::unique_ptr<moBspSplitNode> m_result;
    moModel* m_root = nullptr;
};
