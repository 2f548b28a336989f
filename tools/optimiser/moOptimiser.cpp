/*
 * Runs the full compilation of a source tree: tags become nodes, colliders are built, objects and
 * boinds are made, the tree is cleaned, sorted and merged, and a builder turns the rest into the
 * compiled model. The tree is the state the stages share, so their order decides what each one
 * sees. Colliders are made early and wait in local pointers until the model's collision part
 * exists. The switch counter passes through the builder and back.
 */
#include "tools/optimiser/moOptimiser.h"

#include "core/text/enLog.h"
#include "render/model/wsDxGroupNode.h"
#include "resources/managers/enModelSources.h"
#include "tools/optimiser/mo2dQuadTag.h"
#include "tools/optimiser/moBoindSplitter.h"
#include "tools/optimiser/moBoindVisibility.h"
#include "tools/optimiser/moBoindVolumeBuilder.h"
#include "tools/optimiser/moBspSorter.h"
#include "tools/optimiser/moBuildSettingsScope.h"
#include "tools/optimiser/moBspStage.h"
#include "tools/optimiser/moChullNodeData.h"
#include "tools/optimiser/moCompiledModelBuilder.h"
#include "tools/optimiser/moCylinderStage.h"
#include "tools/optimiser/moDoubleSidedTag.h"
#include "tools/optimiser/moLandDatabaseBuilder.h"
#include "tools/optimiser/moMeshStages.h"
#include "tools/optimiser/moObjectClassifier.h"
#include "tools/optimiser/moSortPlaneTag.h"
#include "tools/optimiser/moSwitchTag.h"
#include "tools/optimiser/moTreeNodeFinder.h"
#include "tools/optimiser/moVertexLighter.h"
#include "tools/optimiser/moVertexWelder.h"

#include <vector>

namespace
{
constexpr int kThirdLayer = 2;

// Car models are lit from straight above before anything else moves.
const moVertexLighter::Light kCarLight{{0.0f, 1.0f, 0.0f}, {0.4f, 0.4f, 0.4f, 1.0f}, {0.3f, 0.3f, 0.3f, 1.0f}, 0.5f};
// Each tag starts with one backslash, so it matches only where a path component begins: a root
// named "models\car01" is a car, "oscar" is not.
constexpr const char* kCarTags[] = {"\\car", "\\complete"};

constexpr const char* kNotCompiled[] = {"_limits", "_raceline", "startpoint"};
constexpr const char* kBoindPlans[] = {"$boinds", "_boinds", "$ps2cells"};
constexpr const char* kNoDraw = "$nodraw";

// Old names of the boind tags: the first node of each gets the tag.
struct Alias
{
    const char* found;
    const char* becomes;
};
constexpr Alias kBoindAliases[] = {
    {"$autovsphere", moBoindSplitter::splitName},
    {"_bsplit", moBoindSplitter::splitName},
    {"_boinds", moBoindVolumeBuilder::planName},
};

bool contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

bool usesThirdLayer(const moModel& root)
{
    for (const moMaterial& material : root.materials)
    {
        if (material.layerUsed[kThirdLayer])
            return true;
    }
    return false;
}

bool isCar(const moModel& root)
{
    for (const char* tag : kCarTags)
    {
        if (contains(root.getName(), tag))
            return true;
    }
    return false;
}

void logOutcome(bool made)
{
    logPrintf(made ? "done\n" : "not necessary\n");
}

std::unique_ptr<enIntArray> flatten(const std::vector<std::array<std::int32_t, 3>>& triangles)
{
    auto list = std::make_unique<enIntArray>();
    list->init(static_cast<int>(triangles.size() * 3));
    int at = 0;
    for (const auto& triangle : triangles)
    {
        for (const std::int32_t index : triangle)
            list->setAt(at++, index);
    }
    return list;
}

// Works from the leaves up, so emptiness spreads in one pass: in a chain of three nodes without a
// mesh, deleting the last leaves the second empty, then the first. This relies on a deleted node
// leaving its parent's child list.
void cleanNode(moNode& node)
{
    // The next sibling is taken first: cleaning a child may delete it.
    for (moNode* child = node.getFirstChild(); child != nullptr;)
    {
        moNode* const next = child->getNextSibling();
        cleanNode(*child);
        child = next;
    }
    moNode* const parent = node.getParent();
    // The root is the caller's and stays, whatever is left of it.
    if (parent == nullptr || node.asMesh() != nullptr || parent->asBoind() != nullptr)
        return;
    if (node.getFirstChild() == nullptr)
    {
        delete &node;
        return;
    }
    // With two or more children the node still groups them, so it is kept even when optimisable.
    if (node.optimisable && node.countChildren() == 1)
    {
        // The child moves to the parent first, while the node is still there to mark the place;
        // deleting the node earlier would leave nothing to take the child from.
        parent->insertChild(node.getFirstChild(), &node);
        delete &node;
    }
}
} // namespace

// Only a node without a parent counts as the root. Called on an inner node, this may delete that
// very node.
void moOptimiser::cleanTree(moNode& root)
{
    cleanNode(root);
}

void moOptimiser::removeUnused(moModel& root) const
{
    for (const char* text : kNotCompiled)
        moTreeNodeFinder::deleteNamed(&root, text);
}

void moOptimiser::buildBoinds(moModel& root, wsDxModel& model) const
{
    for (const Alias& alias : kBoindAliases)
    {
        if (moNode* node = moTreeNodeFinder::findFirstTagged(&root, alias.found))
            node->setName(alias.becomes);
    }
    // Looked up after the renaming, so that nodes under an old name are found too.
    moNode* const splitNode = moTreeNodeFinder::findFirstTagged(&root, moBoindSplitter::splitName);
    moNode* const planNode = moTreeNodeFinder::findFirstTagged(&root, moBoindVolumeBuilder::planName);
    moBoindVolumeBuilder volumes;
    volumes.build(root, moBoindVolumeBuilder::planName);
    // Splitting needs both nodes. With either one absent the volumes stay as build made them.
    if (splitNode != nullptr && planNode != nullptr)
    {
        volumes.checkConnections();
        moBoindVisibility seeded(volumes.volumes);
        moBoindSplitter().split(volumes.volumes, root, splitNode);
    }
    // The plan nodes go only after build and split have used them. From here on splitNode and
    // planNode may point to deleted nodes and must not be used.
    for (const char* text : kBoindPlans)
        moTreeNodeFinder::deleteNamed(&root, text);
    // Without volumes the model gets no boind list at all, rather than an empty one.
    if (!volumes.volumes.empty())
    {
        model.boinds = std::make_unique<wsDxBoindList>();
        model.boinds->boinds = volumes.volumes;
    }
}

void moOptimiser::sortObjects(moModel& root) const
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
        // Nothing transparent means the object need not stay a unit for sorting. Once it is
        // optimisable, the cleanTree after the merge replaces it by its child if it has just one.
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

std::unique_ptr<wsDxModel> moOptimiser::optimise(moModel& root)
{
    // Named so that it lives until the function returns; an unnamed temporary would end on this
    // line, before any stage ran.
    const moBuildSettingsScope settings;
    m_root = &root;
    m_nextSwitch = 0;
    // Comes first, so that the nodes removed here reach neither the colliders nor the bounds.
    removeUnused(root);

    logPrintf("Inserting moSortPlane nodes - ");
    moSortPlaneTag().run(root);
    logPrintf("done\n");
    moSwitchTag().run(root);
    if (isCar(root))
        moVertexLighter::light(root, kCarLight);

    logPrintf("Vertex welder - ");
    moVertexWelder welder;
    welder.tolerance = kWeldTolerance;
    welder.weld(root);
    logPrintf("done\n");

    logPrintf("Building convex hull - ");
    moChullNodeData hullStage;
    hullStage.run(root);
    std::unique_ptr<moCollisionHulls> hulls = hullStage.takeResult();
    logOutcome(hulls != nullptr);

    logPrintf("Building BSP tree - ");
    moBspFaceTable faces;
    moBspStage bspStage;
    std::unique_ptr<moBspSplitNode> bspTree;
    // The result is taken only when build reports success. A null bspTree later selects the plain
    // triangle list instead.
    if (bspStage.build(root, faces))
        bspTree = bspStage.takeResult();
    logOutcome(bspTree != nullptr);
    // The hull and BSP stages have already run with these nodes present, so the nodes can count
    // for collision. The cylinder, the bounds and the drawn model come later and do not see them.
    moTreeNodeFinder::deleteNamed(&root, kNoDraw);

    logPrintf("Building cylinder -  ");
    moCylinderStage cylinderStage;
    cylinderStage.build(root);
    std::unique_ptr<moCylinderTemplate> cylinder = cylinderStage.takeResult();
    logOutcome(cylinder != nullptr);

    logPrintf("Parsing 2d geometry - ");
    mo2dQuadTag().run(root);
    logPrintf(" done\n");
    moDoubleSidedTag().run(root);

    logPrintf("Inserting object nodes - ");
    moObjectClassifier().run(root);
    logPrintf("done\n");

    auto model = std::make_unique<wsDxModel>();
    buildBoinds(root, *model);

    secondUv = usesThirdLayer(root);
    if (secondUv)
        moMeshStages::projectUvs(root);
    // Measured before the merge rewrites the meshes, and kept by value until the model is
    // assembled.
    const wsDxModelBounds bounds = moMeshStages::computeBounds(root);

    logPrintf("Building land database for model: [%s]\n", root.getName().c_str());
    model->landDatabase = moLandDatabaseBuilder::build(root);
    // This first clean-up removes empty nodes, but the objects just made are not optimisable yet
    // and keep their single child. They have to survive until sortObjects has looked at them.
    cleanTree(root);
    sortObjects(root);
    logPrintf("Optimising model - ");
    moMeshStages::mergeMeshes(root);
    // The second clean-up handles what the sort and the merge left: objects now marked optimisable
    // and nodes that became empty.
    cleanTree(root);
    logPrintf("done\n");

    model->mesh = std::make_unique<wsDxMesh>();
    model->mesh->root = std::make_unique<wsDxGroupNode>();
    moCompiledModelBuilder builder(root, *model, secondUv);
    // The builder continues from the optimiser's counter, and the value it ends with is stored
    // back after buildTree.
    builder.nextSwitchIndex = m_nextSwitch;
    builder.buildTree(*model->mesh->root);
    m_nextSwitch = builder.nextSwitchIndex;

    model->bounds = std::make_unique<wsDxModelBounds>(bounds);
    model->collision = std::make_unique<wsDxModelCollision>();
    // The model gets either the BSP tree or the flat triangle list, never both.
    if (bspTree)
        model->collision->bspTree = std::move(bspTree);
    else
        model->collision->triangles = flatten(builder.collisionTriangles());
    // The hulls and the cylinder may be null here, when their stages had nothing to make.
    model->collision->hulls = std::move(hulls);
    model->collision->cylinder = std::move(cylinder);
    model->animation = builder.remapAnimation();
    return model;
}

void moOptimiser::install()
{
    // A fresh optimiser for each call, so no counter or flag carries over from one model to the
    // next.
    enModelSources::installed().compile = [](moModel& tree) { return moOptimiser().optimise(tree); };
}
