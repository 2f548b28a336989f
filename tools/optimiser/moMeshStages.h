#pragma once
// Three model-compiler stages that work on the root's geometry arrays and
// mesh nodes: the projected second texture set (every corner gets vertex
// entries of its own, and a second UV from a grid of 37-unit tiles), the
// model bounds, and the mesh merge that folds every optimisable mesh into
// the nearest mesh that must stay, leaving one triangle run per mesh in
// tree order. Each is one pass over the triangles or the tree.

#include "render/model/wsDxModelBounds.h"
#include "resources/source/moModel.h"

class moMeshStages
{
public:
    static constexpr float kTileSize = 37.0f;
    static constexpr float kTilesPerCell = 5.0f;

    // Logs "Generating projected texture UVs....." and "Tile Size = %f\n".
    static void projectUvs(moModel& root);
    // All zero when the root has no positions.
    static wsDxModelBounds computeBounds(const moModel& root);
    static void mergeMeshes(moModel& root);
};
