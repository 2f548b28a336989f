/*
 * Turns the triangles below a model's tagged nodes into lists of points. forEachTriangle loads the
 * model, searches it, checks the index ranges and hands each valid triangle to a callback; the
 * public finders differ in what their callbacks append. They clear their lists before the walk, so
 * a model that can't be loaded leaves an empty list instead of old points. Nothing is kept between
 * calls, so each call reads the model again.
 */
#include "tools/flowbuilder/flow/enFlowNoDrawFinder.h"

#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "resources/source/moGxmReader.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <cstdio>
#include <memory>
#include <string>

namespace
{
// Both centre finders use this constant in the same expression, so their results are equal without
// a tolerance.
constexpr float kThird = 0.33333334f;

// The triangle list a mesh names its range in: its nearest model.
const moModel* modelOf(const moNode& mesh)
{
    // The climb starts at the mesh itself, and a model nested in another is met before the outer
    // one.
    for (const moNode* node = &mesh; node != nullptr; node = node->getParent())
        if (const moModel* model = node->asModel())
            return model;
    return nullptr;
}

void appendCorners(enFlowNoDrawFinder::Points& points, const geF3v& a, const geF3v& b, const geF3v& c)
{
    points.push_back(a);
    points.push_back(b);
    points.push_back(c);
}
} // namespace

void enFlowNoDrawFinder::forEachTriangle(const char* modelName, const TriangleVisit& visit, const MeshEnd& meshEnd)
{
    std::string path;
    if (!enFilePath::dataFileName(enDataFolders::instance().getGxPath(), modelName, kExtension, path))
    {
        // There is no usable path yet, so the name is printed, with an empty text in place of
        // null.
        std::printf("enFlowNoDrawFinder *** Error : Can't load GXM [%s]\n", modelName ? modelName : "");
        return;
    }
    // Owns the whole tree; tagged, meshes and owner only point into it and end with this call, so
    // callbacks must copy what they keep.
    std::unique_ptr<moModel> model = moGxmReader().read(path.c_str());
    if (!model)
    {
        std::printf("enFlowNoDrawFinder *** Error : Can't load GXM [%s]\n", path.c_str());
        return;
    }
    std::printf("enFlowNoDrawFinder : loaded GXM [%s]\n", path.c_str());

    std::vector<moNode*> tagged;
    moTreeNodeFinder::findByName(model.get(), kTag, tagged, true);
    for (moNode* tag : tagged)
    {
        std::vector<moNode*> meshes;
        moTreeNodeFinder::findByKind(tag, moTreeNodeFinder::kMesh, meshes, false);
        for (moNode* node : meshes)
        {
            const moMesh* mesh = node->asMesh();
            const moModel* owner = mesh != nullptr ? modelOf(*mesh) : nullptr;
            // The whole range is checked before Triangles is indexed. A mesh that fails is skipped
            // without a meshEnd call.
            if (owner == nullptr || !owner->holdsTriangles(mesh->Index, mesh->Size))
                continue;
            for (std::int32_t t = mesh->Index; t < mesh->Index + mesh->Size; ++t)
            {
                const moTriangle& triangle = owner->Triangles[static_cast<std::size_t>(t)];
                // A triangle with bad position indices is left out alone; the rest of its mesh
                // still counts.
                if (owner->hasPositions(triangle))
                    visit(owner->positions[triangle.V[0]], owner->positions[triangle.V[1]],
                          owner->positions[triangle.V[2]]);
            }
            // Calling an empty std::function would throw, and only findMeshCentres passes one
            // here.
            if (meshEnd)
                meshEnd();
        }
    }
}

void enFlowNoDrawFinder::findTriangleCorners(const char* modelName, Points& points)
{
    points.clear();
    forEachTriangle(modelName,
                    [&points](const geF3v& a, const geF3v& b, const geF3v& c) { appendCorners(points, a, b, c); });
}

void enFlowNoDrawFinder::findTriangleCentres(const char* modelName, Points& points)
{
    points.clear();
    forEachTriangle(modelName, [&points](const geF3v& a, const geF3v& b, const geF3v& c) {
        points.push_back((a + b + c) * kThird);
    });
}

void enFlowNoDrawFinder::findTriangleCornersAndCentres(const char* modelName, Points& corners, Points& centres)
{
    corners.clear();
    centres.clear();
    forEachTriangle(modelName, [&corners, &centres](const geF3v& a, const geF3v& b, const geF3v& c) {
        appendCorners(corners, a, b, c);
        centres.push_back((a + b + c) * kThird);
    });
}

// Corners are summed per triangle, so one shared by two triangles weighs double. A square from 0
// to 3 in two triangles has six corners whose x values add up to 9, and 9 / 6 = 1.5.
void enFlowNoDrawFinder::findMeshCentres(const char* modelName, Points& points)
{
    points.clear();
    geF3v sum;
    int triangles = 0;
    forEachTriangle(
        modelName,
        [&](const geF3v& a, const geF3v& b, const geF3v& c) {
            sum = sum + a + b + c;
            ++triangles;
        },
        [&]() {
            // A mesh without triangles has no centre.
            if (triangles > 0)
                points.push_back(sum / (3.0f * static_cast<float>(triangles)));
            // The sum and count cover one mesh, so both start again for the next.
            sum = geF3v::zero;
            triangles = 0;
        });
}

void enFlowNoDrawFinder::findEdgePoints(const char* modelName, Points& points)
{
    points.clear();
    forEachTriangle(modelName, [&points](const geF3v& a, const geF3v& b, const geF3v& c) {
        appendCorners(points, a, b, c);
        // Each edge runs from one corner to the next: a at z 0 and b at z 3 give a midpoint at z
        // 1.5. A triangle adds six points in all.
        appendCorners(points, a + (b - a) * 0.5f, b + (c - b) * 0.5f, c + (a - c) * 0.5f);
    });
}
