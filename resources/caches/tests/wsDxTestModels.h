/*
 * Builds the same small test data on each call and hands it to the caller as an owned object, so a
 * test may take a model apart without touching another's. fullModel() puts the whole model
 * together in memory and calls onePlaneTree() and boxHulls() for two of its collision parts. Its
 * numbers depend on one another: index counts, vertex counts, switch indices and squared radii
 * have to agree, or the reader refuses the written bytes or the comparison after reading fails.
 * boxHulls() also sets the hull kernel's thickness, which is shared state that outlives the call.
 */
#pragma once
// Compiled models for the ".dx" cache's tests and fuzz target: a box hull
// set, a BSP tree of one plane, and a model with a part in every section.

#include "collision/bsp/moBspTree.h"
#include "collision/bsp/moCellGrid.h"
#include "collision/hulls/moConvexHullBuilder.h"
#include "collision/hulls/moHullKernel.h"
#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxNodeProcessor.h"
#include "render/model/wsDxObjectNode.h"
#include "render/model/wsDxSortPlaneNode.h"
#include "render/model/wsDxSphereNode.h"
#include "render/model/wsDxSwitchCaseNode.h"
#include "render/model/wsDxSwitchNode.h"
#include "resources/surfaces/wsDxTextureScroller.h"

#include <memory>
#include <vector>

namespace wsDxTest
{
inline std::unique_ptr<moCollisionHulls> boxHulls()
{
    // Puts the shared thickness at a known value first, so the hulls do not depend on what an
    // earlier test left there.
    moHullKernel::setThickness(moHullKernel::kInitialThickness);
    moConvexHullBuilder builder;
    // The bits of a corner's number choose its coordinates: bit 0 gives x, bit 1 gives y and bit 2
    // gives z as 0 or 2. Corner 5, binary 101, is {1, 0, 2}.
    const std::vector<geF3v> corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0},
                                        {0, 0, 2}, {1, 0, 2}, {0, 1, 2}, {1, 1, 2}};
    builder.setPointCount(static_cast<std::int32_t>(corners.size()));
    for (std::size_t i = 0; i < corners.size(); ++i)
        builder.setPoint(static_cast<std::int32_t>(i), corners[i]);
    builder.build("body");
    return builder.takeResult();
}

inline std::unique_ptr<moBspTree> onePlaneTree()
{
    auto tree = std::make_unique<moBspTree>();
    // One leaf of either kind is reserved before it is taken below; the numbers reserved have to
    // cover the take calls.
    tree->reserveSolidLeaves(1);
    tree->reserveEmptyLeaves(1);
    tree->setPlane({{0, 1, 0}, -2.0f, 7});
    tree->setNegativeChild(tree->takeSolidLeaf());
    tree->setPositiveChild(tree->takeEmptyLeaf());
    return tree;
}

// A model with a part in every section.
inline std::unique_ptr<wsDxModel> fullModel()
{
    auto model = std::make_unique<wsDxModel>();
    auto mesh = std::make_unique<wsDxMesh>();
    // A unit square in the xz plane. The indices below cut it along the edge from vertex 0 to
    // vertex 2 into two triangles.
    mesh->positions = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    mesh->normals.assign(4, geF3v(0, 1, 0));
    mesh->colours = {0xFF000001u, 0xFF000002u, 0x80000003u, 0xFF000004u};
    mesh->textureSets = {{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {{0.5f, 0}, {1, 0.5f}, {1, 1}, {0, 1}}};
    mesh->indices = {0, 1, 2, 0, 2, 3};
    auto root = std::make_unique<wsDxGroupNode>();
    auto* meshNode = static_cast<wsDxNodeProcessor*>(root->appendChild(std::make_unique<wsDxNodeProcessor>()));
    meshNode->indexCount = 6;
    // Has to be the largest of the node's six indices, here 3: the reader gives no model when a
    // stored largest index is above or below the indices' own.
    meshNode->largestLocalIndex = 3;
    meshNode->clampMode = 2;
    meshNode->mipBias = 0.5f;
    meshNode->transparent = true;
    meshNode->vertexColours = true;
    meshNode->hasMaterial = true;
    meshNode->flags = wsDxNodeProcessor::kFirstLayer | wsDxNodeProcessor::kVertexColours;
    meshNode->textures[0] = 3;
    // The speeds differ on purpose from the 0 and 1 expected after reading, so a test can see that
    // 0.25 and 3 do not come back.
    meshNode->effect = std::make_unique<wsDxTextureScroller>(0.25f, 3.0f);
    wsDxNode* doors = root->appendChild(std::make_unique<wsDxSwitchNode>(0));
    auto* open = static_cast<wsDxNode*>(doors->appendChild(std::make_unique<wsDxSwitchCaseNode>(2)));
    auto* object = static_cast<wsDxObjectNode*>(open->appendChild(std::make_unique<wsDxObjectNode>()));
    object->centre = {1, 2, 3};
    object->radius = 2.0f;
    // Nothing here derives the square, so it is set by hand and must follow the radius: 2 * 2 = 4.
    object->radiusSquared = 4.0f;
    auto* plane = static_cast<wsDxSortPlaneNode*>(object->appendChild(std::make_unique<wsDxSortPlaneNode>()));
    plane->normal = {0, 0, 1};
    plane->constant = -1.5f;
    root->appendChild(std::make_unique<wsDxSwitchNode>(1));
    auto* sphere = static_cast<wsDxSphereNode*>(root->appendChild(std::make_unique<wsDxSphereNode>()));
    sphere->centre = {0.5f, 0, 0.5f};
    sphere->radius = 3.0f;
    sphere->radiusSquared = 9.0f;
    mesh->root = std::move(root);
    // The local mesh is empty after this move; the lines below reach positions and indices through
    // model->mesh.
    model->mesh = std::move(mesh);
    model->switches = std::make_unique<wsDxSwitchTable>();
    // The indices 0 and 1 are those given to the two switch nodes above.
    model->switches->set(enName("doors"), 0, 2);
    model->switches->set(enName("lights"), 1, 3);

    model->animation = std::make_unique<wsDxAnimation>();
    auto frame = std::make_unique<geF3vArray>();
    // A frame needs one point for each mesh vertex, as the reader refuses another count. Vertex 2,
    // {1, 0, 1}, becomes {1, 1, 1}.
    for (const geF3v& p : model->mesh->positions)
        frame->append(p + geF3v(0, 1, 0));
    model->animation->append(std::move(frame));
    // An empty frame still counts: the animation reads back with size 2 and null at number 1.
    model->animation->append(nullptr);

    model->collision = std::make_unique<wsDxModelCollision>();
    model->collision->triangles = std::make_unique<enIntArray>();
    model->collision->triangles->init(6);
    for (int i = 0; i < 6; ++i)
        model->collision->triangles->setAt(i, model->mesh->indices[static_cast<std::size_t>(i)]);
    model->collision->triangleGrid = std::make_unique<moCellGrid>();
    model->collision->triangleGrid->build({0, 0, 0}, {1, 0, 1}, 0.6f);
    // The three numbers and the three points describe the same triangle: vertices 0, 1 and 2 of
    // the mesh.
    model->collision->triangleGrid->insert({0, 1, 2}, {0, 0, 0}, {1, 0, 0}, {1, 0, 1});
    model->collision->bspTree = onePlaneTree();
    model->collision->hulls = boxHulls();
    model->collision->cylinder = std::make_unique<moCylinderTemplate>();
    model->collision->cylinder->radius = 0.3f;

    model->bounds = std::make_unique<wsDxModelBounds>();
    model->bounds->centre = {0.5f, 0, 0.5f};
    model->bounds->radius = 0.75f;
    // 0.75 squared is exactly 0.5625 in binary, so a test may compare it with plain equality.
    model->bounds->radiusSquared = 0.5625f;
    model->bounds->boxMaximum = {1, 0, 1};

    model->landDatabase = std::make_unique<moLandDatabase>();
    model->landDatabase->reset({0, 0, 0}, {30, 0, 30});
    model->landDatabase->addTriangle({0, 0, 0}, {0, 0, 30}, {30, 0, 0}, enName("Grass"));
    model->landDatabase->addTriangle({30, 0, 0}, {0, 0, 30}, {30, 0, 30}, enName("grass"));
    // The third triangle repeats the first one's surface name, while the second differs in case
    // alone. Three triangles thus give two stored names, "Grass" and "grass".
    model->landDatabase->addTriangle({1, 0, 1}, {1, 0, 2}, {2, 0, 1}, enName("Grass"));

    model->boinds = std::make_unique<wsDxBoindList>();
    model->boinds->boinds.resize(2);
    // The last number of an outline entry is a neighbour's place in the list. Boinds 0 and 1 name
    // each other; with two boinds both numbers are in range, where 1 in a list of one would be
    // refused.
    model->boinds->boinds[0].outline = {{{0, 0, 0}, {1, 0, 0}, 1}, {{1, 0, 0}, {0, 1, 0}, -1}, {{1, 0, 1}, {}, -1}};
    model->boinds->boinds[0].nodes = {0, 1};
    model->boinds->boinds[1].outline = {{{1, 0, 0}, {}, 0}};
    return model;
}
} // namespace wsDxTest
