#pragma once
// Prepares a compiled model for drawing: the draw tree becomes a clone of
// the mesh's source tree in which every compiled mesh node is replaced by
// the renderer's mesh draw node (built through wsDxMeshBuilder), in the same
// place and with the same children. The renderer runs buildNodes and
// buildWater on an entity's private copy too. Costs one pass over the tree.

#include "core/geometry/geF3v.h"

class wsDxMesh;
class wsDxModel;
class wsDxNode;

class wsDxModelWalk
{
public:
    void setModel(wsDxModel* model) { m_model = model; }
    // A new draw tree for the model; nothing for a model without a mesh.
    void prepare();
    void finish() {}

    // Replaces each mesh node of the subtree, children first.
    void buildNodes(wsDxNode* node);
    // Builds each draw node from its mesh node, walking both trees in step.
    void buildWater(const wsDxNode* source, wsDxNode* draw);

    // The sum of the positions of the vertices the subtree's mesh nodes
    // refer to, and how many there are (each reference counts).
    static geF3v subtreeVertexSum(const wsDxMesh& mesh, const wsDxNode& node, int& count);
    // The largest squared distance from centre to one of those vertices (0 for none).
    static float subtreeMaxDistanceSq(const wsDxMesh& mesh, const wsDxNode& node, const geF3v& centre);

private:
    wsDxModel* m_model = nullptr; // not owned
};
