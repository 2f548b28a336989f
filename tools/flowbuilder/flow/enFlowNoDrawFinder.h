#pragma once

#include "core/geometry/geF3v.h"

#include <functional>
#include <vector>

class moModel;

// Finds the invisible blocking objects of a landscape: the meshes below the
// nodes of its source model (".gxm" in the graphics folder) whose names carry
// "$nodraw" (in any case). A tagged node below a tagged node is not searched
// again: its meshes count once, through the upper one's subtree. Each finder
// clears the point list, reads the whole source model and fills the list;
// "enFlowNoDrawFinder : loaded GXM [path]" or "enFlowNoDrawFinder *** Error
// : Can't load GXM [path]" goes to the standard output. A model name that
// would leave the graphics folder opens no file and gets the error line.
class enFlowNoDrawFinder
{
public:
    static constexpr const char* kTag = "$nodraw";
    static constexpr const char* kExtension = ".gxm";

    using Points = std::vector<geF3v>;

    // The three corners of every triangle.
    static void findTriangleCorners(const char* modelName, Points& points);
    // Per triangle (a + b + c) x 0.33333334.
    static void findTriangleCentres(const char* modelName, Points& points);
    // Both of the above from one read of the model.
    static void findTriangleCornersAndCentres(const char* modelName, Points& corners, Points& centres);
    // Per mesh the mean of all its triangles' corners.
    static void findMeshCentres(const char* modelName, Points& points);
    // Per triangle its corners, then the midpoints of its three edges.
    static void findEdgePoints(const char* modelName, Points& points);

private:
    // Corners a, b, c of one triangle (its positions checked).
    using TriangleVisit = std::function<void(const geF3v& a, const geF3v& b, const geF3v& c)>;
    using MeshEnd = std::function<void()>;

    // Reads the model and calls visit for every triangle of every mesh under
    // a tag, in order, and meshEnd after each mesh.
    static void forEachTriangle(const char* modelName, const TriangleVisit& visit, const MeshEnd& meshEnd = {});
};
