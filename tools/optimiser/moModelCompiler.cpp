/*
 * Compiles a source tree into a wsDxModel by running the stages in one fixed order and then
 * letting a builder fill the result. The stages rewrite the tree in place, so each works on what
 * the one before it left. The bounds and the land database are taken before the object sort and
 * the mesh merge, while the builder walks the merged tree. Collision triangles and animation come
 * from the builder and are fetched after buildTree.
 */
#include "tools/optimiser/moModelCompiler.h"

#include "core/enLog.h"
#include "render/wsDxGroupNode.h"
#include "resources/enModelSources.h"
#include "tools/optimiser/moBspSorter.h"
#include "tools/optimiser/moCompiledModelBuilder.h"
#include "tools/optimiser/moLandDatabaseBuilder.h"
#include "tools/optimiser/moMeshStages.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <vector>

namespace
{
constexpr int kThirdLayer = 2;

bool usesThirdLayer(const moModel& root)
{
    for (const moMaterial& material : root.materials)
    {
        if (material.layerUsed[kThirdLayer])
            return true;
    }
    return false;
}

void sortObjects(moModel& root)
{
    logPrintf("Generating BSP draw planes - ");
    moBspSorter sorter;
    std::vector<moNode*> objects;
    moTreeNodeFinder::findByKind(&root, moTreeNodeFinder::kObject, objects, true);
    for (moNode* node : objects)
    {
        moObject& object = *node->asObject();
        sorter.sortObject(object, root);
        if (sorter.opaqueCount != 0 || sorter.transparentCount != 0)
            logPrintf("Generated BSP for object node [%s] Opaque[%d] Transparent[%d] Planes[%d]",
                      object.getName().c_str(), sorter.opaqueCount, sorter.transparentCount, sorter.planes);
        // An object with both counts at zero also lands here, so its "Collapsed" appears without a
        // "Generated BSP" text before it.
        if (sorter.transparentCount == 0)
        {
            object.optimisable = true;
            logPrintf("   Collapsed\n");
        }
        else
            logPrintf("\n");
    }
    logPrintf(" done\n");
}

std::unique_ptr<enIntArray> flatten(const std::vector<std::array<std::int32_t, 3>>& triangles)
{
    auto list = std::make_unique<enIntArray>();
    // Three entries per triangle, laid end to end: triangle t fills entries 3t to 3t + 2, so four
    // triangles need 12 entries.
    list->init(static_cast<int>(triangles.size() * 3));
    int at = 0;
    for (const auto& triangle : triangles)
    {
        for (const std::int32_t index : triangle)
            list->setAt(at++, index);
    }
    return list;
}
} // namespace

std::unique_ptr<wsDxModel> moModelCompiler::compile(moModel& root)
{
    const bool secondUv = usesThirdLayer(root);
    if (secondUv)
        moMeshStages::projectUvs(root);
    const wsDxModelBounds bounds = moMeshStages::computeBounds(root);

    auto model = std::make_unique<wsDxModel>();
    logPrintf("Building land database for model: [%s]\n", root.getName().c_str());
    model->landDatabase = moLandDatabaseBuilder::build(root);
    sortObjects(root);
    logPrintf("Optimising model - ");
    moMeshStages::mergeMeshes(root);
    logPrintf("done\n");

    model->mesh = std::make_unique<wsDxMesh>();
    // The group must exist before buildTree, which is handed a reference to it.
    model->mesh->root = std::make_unique<wsDxGroupNode>();
    moCompiledModelBuilder builder(root, *model, secondUv);
    builder.buildTree(*model->mesh->root);

    model->bounds = std::make_unique<wsDxModelBounds>(bounds);
    model->collision = std::make_unique<wsDxModelCollision>();
    model->collision->triangles = flatten(builder.collisionTriangles());
    model->animation = builder.remapAnimation();
    return model;
}

void moModelCompiler::install()
{
    // Replaces whatever compile step was set before.
    enModelSources::installed().compile = [](moModel& tree) { return compile(tree); };
}
