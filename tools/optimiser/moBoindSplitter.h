#pragma once
// Cuts the geometry under the "$boind_split" node into one copy per boind:
// each triangle goes to one owner, every other boind it reaches into draws
// that owner, and the split node is replaced by a boind node whose child i
// holds boind i's triangles. Borrows the model and the volumes.

#include "collision/world/wsDxBoind.h"
#include "resources/source/moModel.h"
#include "tools/optimiser/moBoindTriangle.h"

#include <cstdint>
#include <vector>

class moBoindSplitter
{
public:
    static constexpr const char* splitName = "$boind_split";
    static constexpr int32_t histogramBuckets = 10;

    // splitNode must have a parent; afterwards the boind node has taken its
    // place (splitNode() answers it) and the old subtree is deleted.
    void split(std::vector<wsDxBoind>& volumes, moModel& model, moNode* splitNode);

    void gatherTriangles(moNode& node);
    void assignBoinds();
    void spreadVisibility();
    void buildBoindNode();
    void appendBoindTriangles(int32_t boind);
    void appendTriangle(const moBoindTriangle& triangle);
    void resetMeshes(moNode& node);
    void pruneEmptyMeshes(moNode& node);

    moNode* splitNode() const { return m_splitNode; }
    const std::vector<moBoindTriangle>& triangles() const { return m_triangles; }

private:
    moBoindTriangle gather(const moTriangle& source, moMesh& mesh) const;

    moModel* m_model = nullptr;
    moNode* m_splitNode = nullptr;
    std::vector<wsDxBoind>* m_volumes = nullptr;
    std::vector<moBoindTriangle> m_triangles;
};
