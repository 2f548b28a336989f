/*
 * Wraps chosen nodes of a source tree in moObject nodes in three passes, one per tag, then gives
 * the objects their spheres and logs those that contain further objects. Each pass gathers its
 * nodes in a list before wrapping, because wrapping moves nodes and would upset a walk in
 * progress. Later passes search the tree as the earlier ones left it.
 */
#include "tools/optimiser/moObjectClassifier.h"

#include "core/text/enLog.h"
#include "resources/source/moMesh.h"
#include "resources/source/moObject.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr const char* kObjectTag = "$object";
constexpr const char* kObjectIntrasort = "$object(intrasort)";
// The plural needs its own constant: "$objects(intrasort)" does not contain "$object(intrasort)",
// because an s stands before the bracket.
constexpr const char* kObjectsIntrasort = "$objects(intrasort)";
constexpr const char* kSingleTag = "$singleobject";
constexpr const char* kSingleIntrasort = "$singleobject(intrasort)";
constexpr const char* kSinglesIntrasort = "$singleobjects(intrasort)";
constexpr const char* k2dTag = "$2d";

using Wraps = std::vector<std::pair<moNode*, bool>>;

bool contains(const moNode& node, const char* text)
{
    return node.getName().find(text) != std::string::npos;
}

void collectMeshes(moNode* tagged, bool intrasort, Wraps& wraps)
{
    std::vector<moNode*> meshes;
    moTreeNodeFinder::findByKind(tagged, moTreeNodeFinder::kMesh, meshes, false);
    for (moNode* mesh : meshes)
        wraps.emplace_back(mesh, intrasort);
}

void wrapAll(const Wraps& wraps)
{
    for (const auto& [node, intrasort] : wraps)
        moObjectClassifier::wrap(*node, intrasort);
}

void gatherCorners(const moModel& root, const moNode& node, std::vector<geF3v>& corners)
{
    // The range test guards the indexing of Triangles below. A mesh that fails it adds no corners
    // of its own, but its children are still visited.
    if (const moMesh* mesh = node.asMesh(); mesh != nullptr && root.holdsTriangles(mesh->Index, mesh->Size))
    {
        for (std::int32_t t = 0; t < mesh->Size; ++t)
        {
            const moTriangle& triangle = root.Triangles[static_cast<std::size_t>(mesh->Index + t)];
            if (!root.hasPositions(triangle))
                continue;
            // A position shared by several triangles is added once for each of them, so it weighs
            // more in the mean that computeSphere takes.
            for (const std::int32_t v : triangle.V)
                corners.push_back(root.positions[v]);
        }
    }
    for (const moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        gatherCorners(root, *child, corners);
}
} // namespace

void moObjectClassifier::run(moModel& root)
{
    Wraps wraps;
    std::vector<moNode*> tagged;
    moTreeNodeFinder::findByName(&root, kObjectTag, tagged, true);
    // The tagged node's name decides intrasort for all meshes collected below it; the names of the
    // meshes are not looked at.
    for (moNode* node : tagged)
        collectMeshes(node, contains(*node, kObjectIntrasort) || contains(*node, kObjectsIntrasort), wraps);
    wrapAll(wraps);

    // Entries left from the first pass would be wrapped a second time.
    wraps.clear();
    tagged.clear();
    moTreeNodeFinder::findByName(&root, kSingleTag, tagged, false);
    for (moNode* node : tagged)
    {
        const bool intrasort = contains(*node, kSingleIntrasort) || contains(*node, kSinglesIntrasort);
        // Takes direct children of any kind, so a whole subtree becomes one object. The tagged
        // node itself stays outside.
        for (moNode* child = node->getFirstChild(); child != nullptr; child = child->getNextSibling())
            wraps.emplace_back(child, intrasort);
    }
    wrapAll(wraps);

    wraps.clear();
    tagged.clear();
    moTreeNodeFinder::findByName(&root, k2dTag, tagged, true);
    for (moNode* node : tagged)
        collectMeshes(node, true, wraps);
    wrapAll(wraps);

    // Runs after all three passes, so that the objects they made are included.
    std::vector<moNode*> objects;
    moTreeNodeFinder::findByKind(&root, moTreeNodeFinder::kObject, objects, false);
    for (moNode* object : objects)
        computeSphere(root, *object->asObject());

    warnNested(root);
}

void moObjectClassifier::wrap(moNode& node, bool intrasort)
{
    moNode* parent = node.getParent();
    if (parent == nullptr)
        return; // the root is never wrapped
    parent->removeChild(&node);
    auto object = std::make_unique<moObject>();
    object->setName(node.getName());
    // A new object has exactly one child, and moOptimiser::cleanTree replaces an optimisable node
    // by its only child. The flag keeps the object in place until the draw-order sort decides
    // otherwise.
    object->optimisable = false;
    object->intrasort = intrasort;
    object->insertChild(&node);
    parent->appendChild(std::move(object));
}

void moObjectClassifier::computeSphere(const moModel& root, moObject& object)
{
    std::vector<geF3v> corners;
    gatherCorners(root, object, corners);
    if (corners.empty())
    {
        object.centre = geF3v::zero;
        object.radius = moObject::kNoRadius;
        // Set directly here, not derived from the radius.
        object.radiusSquared = 1.0f;
        return;
    }
    geF3v sum;
    for (const geF3v& p : corners)
        sum += p;
    // The centre is the mean of the corners, so the sphere encloses them all but need not be the
    // smallest. Corners (0,0,0), (3,0,0) and (0,3,0) give centre (1,1,0), squared radius 5 and
    // radius about 2.24, where about 2.12 would do.
    object.centre = sum / static_cast<float>(corners.size());
    float radius = 0.0f;
    for (const geF3v& p : corners)
        radius = std::max(radius, (p - object.centre).length());
    object.radius = radius;
    object.radiusSquared = radius * radius;
}

void moObjectClassifier::warnNested(moModel& root)
{
    std::vector<moNode*> outer;
    moTreeNodeFinder::findByKind(&root, moTreeNodeFinder::kObject, outer, true);
    for (moNode* object : outer)
    {
        std::vector<moNode*> nested;
        // Starting from the children keeps the object out of its own list.
        for (moNode* child = object->getFirstChild(); child != nullptr; child = child->getNextSibling())
            moTreeNodeFinder::findByKind(child, moTreeNodeFinder::kObject, nested, false);
        if (nested.empty())
            continue;
        logPrintf("THIS IS VERY BAD: moObject node [%s] has children which are moObjects:\n",
                  object->getName().c_str());
        for (const moNode* inner : nested)
            logPrintf("\tChild node has name [%s]\n", inner->getName().c_str());
    }
}
