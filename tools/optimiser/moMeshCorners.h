#pragma once
// The corners of a mesh node's triangles, as the model-compiler stages
// collect them: a range the model does not hold, or a triangle naming a
// missing position, gives nothing.

#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"

// Calls visit(a, b, c) with the corners of each of the node's triangles, in
// order; nothing when the node is not a mesh.
template <class Visit>
void forEachMeshCorners(const moModel& model, const moNode& node, Visit visit)
{
    const moMesh* mesh = node.asMesh();
    if (!mesh || !model.holdsTriangles(mesh->Index, mesh->Size))
        return;
    for (std::int32_t i = mesh->Index; i < mesh->Index + mesh->Size; ++i)
    {
        const moTriangle& triangle = model.Triangles[static_cast<std::size_t>(i)];
        if (!model.hasPositions(triangle))
            continue;
        visit(model.positions[triangle.V[0]], model.positions[triangle.V[1]], model.positions[triangle.V[2]]);
    }
}
