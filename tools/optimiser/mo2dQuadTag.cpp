/*
 * Replaces each upright quad under a node tagged $2d by four copies of it, turned in quarter turns
 * about the vertical axis through its centre. run finds the tagged nodes, visit walks their
 * subtrees, buildMesh takes a mesh's triangles two at a time, and buildQuadFromTriangles checks a
 * pair and makes its copies. New triangles, positions and normals go to the end of the root's
 * arrays, and the mesh is then pointed at the new triangles; the old ones stay in the array.
 * m_root is set only while run is working, so the other methods depend on it.
 */
#include "tools/optimiser/mo2dQuadTag.h"

#include "core/text/enLog.h"
#include "resources/source/moMesh.h"
#include "tools/optimiser/moTreeNodeFinder.h"

#include <cmath>

namespace
{
constexpr const char* kTag = "$2d";
constexpr int kPair = 2;
constexpr int kCorners = 3;
constexpr int kQuadCorners = 4;
constexpr int kTurns = 4;
constexpr float kTurnDegrees = 90.0f;
constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kFlatTolerance = 0.001f;
constexpr float kSameTolerance = 0.000001f;

bool same(const geF3v& a, const geF3v& b)
{
    return std::fabs(a.x - b.x) <= kSameTolerance && std::fabs(a.y - b.y) <= kSameTolerance &&
           std::fabs(a.z - b.z) <= kSameTolerance;
}

// About the Y axis by the angle.
geF3v turned(const geF3v& p, float c, float s)
{
    // A quarter turn (c = 0, s = 1) takes (1, 0, 0) to (0, 0, 1); y never changes, so an upright
    // quad stays upright.
    return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}
} // namespace

void mo2dQuadTag::run(moModel& root)
{
    m_root = &root;
    std::vector<moNode*> tagged;
    moTreeNodeFinder::findByName(&root, kTag, tagged, false);
    for (moNode* node : tagged)
    {
        logPrintf("Parsing node [%s] on the basis of $2d tag\n", node->getName().c_str());
        visit(*node);
    }
    m_root = nullptr;
}

void mo2dQuadTag::visit(moNode& node)
{
    if (moMesh* mesh = node.asMesh())
        buildMesh(*mesh);
    for (moNode* child = node.getFirstChild(); child != nullptr; child = child->getNextSibling())
        visit(*child);
}

void mo2dQuadTag::buildMesh(moMesh& mesh)
{
    if (mesh.Size % kPair != 0)
    {
        logPrintf("Number of triangles in mesh [%s] under $2D was not a multiple of two\n", mesh.getName().c_str());
        return;
    }
    if (!m_root->holdsTriangles(mesh.Index, mesh.Size))
        return;
    std::vector<moTriangle>& triangles = m_root->Triangles;
    // A mesh is one run of triangles, Index and Size, so nothing else may append to the array
    // until this mesh is done.
    const auto first = static_cast<std::int32_t>(triangles.size());
    std::vector<moTriangle> made;
    for (std::int32_t t = 0; t < mesh.Size; t += kPair)
    {
        const moTriangle pair[kPair] = {triangles[static_cast<std::size_t>(mesh.Index + t)],
                                        triangles[static_cast<std::size_t>(mesh.Index + t + 1)]};
        made.clear();
        // A pair that fails adds nothing, because the copies are only made after all checks have
        // passed.
        if (buildQuadFromTriangles(pair, kPair, made))
            triangles.insert(triangles.end(), made.begin(), made.end());
        else
            logPrintf("Problem was with node [%s] in the GXM file\n", mesh.getName().c_str());
    }
    const auto appended = static_cast<std::int32_t>(triangles.size()) - first;
    // Each good pair yields 8 triangles, so a mesh of 4 becomes one of 16. Once one pair succeeds,
    // failed pairs are no longer in the mesh's range; if none does, the mesh keeps its old range.
    if (appended > 0)
    {
        mesh.Index = first;
        mesh.Size = appended;
    }
}

bool mo2dQuadTag::buildQuadFromTriangles(const moTriangle* triangles, int count, std::vector<moTriangle>& out)
{
    if (count != kPair)
    {
        logPrintf("Warning - exactly two triangles must be sent to buildQuadFromTriangles\n");
        return false;
    }
    const moTriangle& t = triangles[0];
    const moTriangle& u = triangles[1];
    // Must precede normalOf, which indexes the positions unchecked.
    if (!m_root->hasPositions(t) || !m_root->hasPositions(u))
        return false;
    geF3vArray& positions = m_root->positions;
    const auto normalOf = [&positions](const moTriangle& tri) {
        const geF3v& a = positions[tri.V[0]];
        return normalised(cross(positions[tri.V[1]] - a, positions[tri.V[2]] - a));
    };
    const geF3v normalT = normalOf(t);
    // For unit normals the length of the cross product is the sine of the angle between them, so
    // 0.001 allows about 0.06 degrees. Opposite normals give 0 too, so the two triangles may be
    // wound differently.
    if (cross(normalT, normalOf(u)).length() > kFlatTolerance)
    {
        logPrintf("Warning - triangles which make up a 2d quad are not coplanar - ignoring geometry\n");
        return false;
    }
    if (std::fabs(normalT.y) > kFlatTolerance)
    {
        logPrintf("Warning - triangles which make up a 2d quad are not vertical - ignoring geometry\n");
        return false;
    }

    // Corners are compared by position and not by index, since the two triangles may store a
    // shared corner twice: six corners with a common edge leave four.
    std::vector<geF3v> distinct;
    for (const moTriangle* tri : {&t, &u})
    {
        for (const std::int32_t v : tri->V)
        {
            const geF3v& p = positions[v];
            bool known = false;
            for (const geF3v& d : distinct)
                known = known || same(d, p);
            if (!known)
                distinct.push_back(p);
        }
    }
    if (distinct.size() != kQuadCorners)
    {
        logPrintf("Warning - 2d quad does not have four distinct vertices - ignoring geometry\n");
        return false;
    }
    // Averaged over the distinct corners, so the two on the shared edge do not weigh double.
    geF3v centre;
    for (const geF3v& p : distinct)
        centre += p;
    centre = centre / static_cast<float>(kQuadCorners);

    geF3vArray& normals = m_root->normals;
    // The first turn is by 0 degrees and remakes the quad in place; it is needed because the mesh
    // will no longer refer to the original triangles.
    for (int r = 0; r < kTurns; ++r)
    {
        const float angle = static_cast<float>(r) * kTurnDegrees * kDegreesToRadians;
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        for (const moTriangle* source : {&t, &u})
        {
            // The copy carries over the material and whatever else the triangle holds; only its
            // corner and normal indices are replaced.
            moTriangle made = *source;
            for (int k = 0; k < kCorners; ++k)
            {
                // The size before the append is the index of the new corner, so the order of these
                // two lines matters. Corners are not shared: a pair adds 2 x 4 x 3 = 24 positions.
                made.V[k] = positions.size();
                positions.append(turned(positions[source->V[k]] - centre, c, s) + centre);
                // A corner without a normal keeps none.
                const std::int32_t n = source->N[k];
                if (n < 0 || n >= normals.size())
                {
                    made.N[k] = moTriangle::kNone;
                    continue;
                }
                made.N[k] = normals.size();
                // A normal is a direction, so it is turned without moving it to the centre and
                // back.
                normals.append(turned(normals[n], c, s));
            }
            out.push_back(made);
        }
    }
    return true;
}
