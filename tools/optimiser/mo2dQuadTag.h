#pragma once
// "$2d": every pair of triangles of the meshes below the tag, a vertical
// quad, becomes two crossed quads facing both ways (eight triangles) around
// the quad's centre. Pairs that are no such quad are logged and kept.

#include "resources/source/moModel.h"

#include <vector>

class mo2dQuadTag
{
public:
    static constexpr int kQuadTriangles = 8;

    void run(moModel& root);
    // Appends the eight triangles (and their positions and normals to the
    // model) to out; false, logged, when the triangles are no vertical quad.
    bool buildQuadFromTriangles(const moTriangle* triangles, int count, std::vector<moTriangle>& out);

private:
    void visit(moNode& node);
    void buildMesh(moMesh& mesh);

    moModel* m_root = nullptr; // for one run
};
