/*
 * Gathers the triangles of the tagged nodes in two identical walks: the first finds their bounding
 * box, the second adds them to a database set up with that box. The box must be complete before
 * the first triangle is added, since reset() takes it whole. Both walks go through forEachTriangle
 * and so pass the same checks, which means every triangle added was counted in the box.
 */
#include "tools/optimiser/moLandDatabaseBuilder.h"

#include "core/text/enLog.h"
#include "render/queries/moLandDatabase.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr const char* kLandTag = "$landdb";
// The box starts inverted, lower at +999999 and upper at -999999, so the first corner inside that
// range sets both limits.
constexpr float kUnwidened = 999999.0f;

// A triangle without a material (or with one out of range) gets "Null".
enName materialName(const moModel& root, std::int32_t material)
{
    if (material < 0 || static_cast<std::size_t>(material) >= root.materials.size())
        return enName();
    return enName(root.materials[static_cast<std::size_t>(material)].name.c_str());
}
} // namespace

// Depth first, a node's own mesh before its children. The visitor is passed by value at each
// level, so it must keep its results behind references, as both lambdas in build() do.
template <class Visit>
void moLandDatabaseBuilder::forEachTriangle(const moModel& root, const moNode& node, Visit visit)
{
    if (const moMesh* mesh = node.asMesh(); mesh && root.holdsTriangles(mesh->Index, mesh->Size))
    {
        for (std::int32_t i = mesh->Index; i < mesh->Index + mesh->Size; ++i)
        {
            const moTriangle& triangle = root.Triangles[static_cast<std::size_t>(i)];
            // The visitors index positions through V without a check of their own.
            if (root.hasPositions(triangle))
                visit(triangle);
        }
    }
    for (const moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        forEachTriangle(root, *child, visit);
}

std::unique_ptr<moLandDatabase> moLandDatabaseBuilder::build(moModel& root)
{
    std::vector<moNode*> tagged;
    moTreeNodeFinder::findByName(&root, kLandTag, tagged, false);
    if (tagged.empty())
        return nullptr;

    geF3v lower{kUnwidened, kUnwidened, kUnwidened};
    geF3v upper{-kUnwidened, -kUnwidened, -kUnwidened};
    for (const moNode* node : tagged)
        forEachTriangle(root, *node, [&](const moTriangle& triangle) {
            for (const std::int32_t v : triangle.V)
            {
                const geF3v& p = root.positions[v];
                lower = {std::min(lower.x, p.x), std::min(lower.y, p.y), std::min(lower.z, p.z)};
                upper = {std::max(upper.x, p.x), std::max(upper.y, p.y), std::max(upper.z, p.z)};
            }
        });

    auto database = std::make_unique<moLandDatabase>();
    // When no triangle was usable, the box arrives here still inverted.
    if (!database->reset(lower, upper))
    {
        logPrintf("moLandDatabaseBuilder: ground from (%g, %g) to (%g, %g) is too large for a land database\n",
                  static_cast<double>(lower.x), static_cast<double>(lower.z), static_cast<double>(upper.x),
                  static_cast<double>(upper.z));
        return nullptr;
    }
    for (const moNode* node : tagged)
        forEachTriangle(root, *node, [&](const moTriangle& triangle) {
            database->addTriangle(root.positions[triangle.V[0]], root.positions[triangle.V[1]],
                                  root.positions[triangle.V[2]], materialName(root, triangle.M));
        });
    database->compactCells();
    return database;
}
