/*
 * Looks up the tagged nodes once, then rewrites the triangle run of each mesh at or below them.
 * All runs lie in the root's one triangle array, so a run cannot grow in place: the longer run is
 * written at the array's end and the mesh is pointed at it. Both copies of a triangle refer to the
 * same vertex entries.
 */
#include "tools/optimiser/moDoubleSidedTag.h"

#include "core/text/enLog.h"
#include "resources/source/moMesh.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <utility>
#include <vector>

namespace
{
constexpr const char* kDoubleSidedTagTag = "$doublesided";
constexpr int kCopies = 2;

moTriangle reversed(moTriangle t)
{
    // Corners 0 and 1 change places in all four index sets, so each position keeps its own colour,
    // UV and normal: (a, b, c) becomes (b, a, c).
    std::swap(t.C[0], t.C[1]);
    std::swap(t.Te[0], t.Te[1]);
    std::swap(t.V[0], t.V[1]);
    std::swap(t.N[0], t.N[1]);
    return t;
}
} // namespace

void moDoubleSidedTag::run(moModel& root)
{
    std::vector<moNode*> tagged;
    moTreeNodeFinder::findByName(&root, kDoubleSidedTagTag, tagged, false);
    for (moNode* node : tagged)
    {
        logPrintf("Making node [%s] doublesided due to $doublesided tag\n", node->getName().c_str());
        doubleSubtree(root, *node);
    }
}

void moDoubleSidedTag::doubleSubtree(moModel& root, moNode& node)
{
    moMesh* mesh = node.asMesh();
    if (mesh != nullptr && root.holdsTriangles(mesh->Index, mesh->Size))
    {
        std::vector<moTriangle>& triangles = root.Triangles;
        const auto first = static_cast<std::int32_t>(triangles.size());
        triangles.reserve(triangles.size() + static_cast<std::size_t>(mesh->Size) * kCopies);
        for (std::int32_t t = 0; t < mesh->Size; ++t)
        {
            const moTriangle plain = triangles[static_cast<std::size_t>(mesh->Index + t)];
            triangles.push_back(plain);
            triangles.push_back(reversed(plain));
        }
        // Done after the loop, which still reads the old run through Index and Size. With 100
        // triangles in the array, a mesh of 10 ends with Index 100 and Size 20.
        mesh->Index = first;
        mesh->Size *= kCopies;
    }
    for (moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        doubleSubtree(root, *child);
}
