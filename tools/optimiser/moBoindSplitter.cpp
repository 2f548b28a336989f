/*
 * Sorts the triangles below one node by volume and rebuilds that node as one tree per volume. The
 * steps in split have a fixed order: corner values are copied into m_triangles, each triangle gets
 * its list of volumes, the visible lists are extended from those lists, and the trees are built
 * last. New triangles and corner values are appended to the model's arrays while the old entries
 * stay. The source meshes double as scratch space, since their Index and Size are rewritten for
 * each volume before the tree is cloned.
 */
#include "tools/optimiser/moBoindSplitter.h"

#include "core/text/enLog.h"
#include "resources/source/moBoind.h"
#include "resources/source/moMesh.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
constexpr float oneThird = 0.33333334f;

bool inRange(int32_t index, int size) { return index >= 0 && index < size; }
}

// A refused node returns before anything is reset, so the results of an earlier run stay in place.
void moBoindSplitter::split(std::vector<wsDxBoind>& volumes, moModel& model, moNode* splitNode)
{
    if (!splitNode || !splitNode->getParent())
    {
        logPrintf("moBoindSplitter: the split node has no parent\n");
        return;
    }
    m_volumes = &volumes;
    m_model = &model;
    m_splitNode = splitNode;
    m_triangles.clear();
    gatherTriangles(*splitNode);
    assignBoinds();
    spreadVisibility();
    buildBoindNode();
}

// Copies values instead of indices, so the model's arrays can grow later without affecting what
// was gathered. An index out of range leaves its flag unset and the value at its default.
moBoindTriangle moBoindSplitter::gather(const moTriangle& source, moMesh& mesh) const
{
    const moModel& model = *m_model;
    moBoindTriangle triangle;
    for (int k = 0; k < 3; ++k)
    {
        moBoindCorner& corner = triangle.corners[k];
        if (inRange(source.V[k], model.positions.size()))
            corner.position = model.positions[source.V[k]];
        if (inRange(source.N[k], model.normals.size()))
        {
            corner.normal = model.normals[source.N[k]];
            corner.flags |= moBoindCorner::hasNormal;
        }
        if (inRange(source.C[k], static_cast<int>(model.colours.size())))
        {
            corner.colour = model.colours[static_cast<size_t>(source.C[k])];
            corner.flags |= moBoindCorner::hasColour;
        }
        if (inRange(source.Te[k], model.textureCoordinates.size()))
        {
            corner.texture0 = model.textureCoordinates[source.Te[k]];
            corner.flags |= moBoindCorner::hasTexture0;
            if (inRange(source.Te[k], model.secondTextureCoordinates.size()))
            {
                corner.texture1 = model.secondTextureCoordinates[source.Te[k]];
                corner.flags |= moBoindCorner::hasTexture1;
            }
        }
    }
    triangle.hasMaterial = source.M != moTriangle::kNone;
    triangle.material = source.M;
    triangle.mesh = &mesh;
    return triangle;
}

// Appends each mesh's triangles in one go, and appendBoindTriangles depends on these unbroken
// runs. A mesh with a bad range adds nothing, but its children are still visited.
void moBoindSplitter::gatherTriangles(moNode& node)
{
    if (moMesh* mesh = node.asMesh())
    {
        if (!m_model->holdsTriangles(mesh->Index, mesh->Size))
            logPrintf("moBoindSplitter: mesh %s runs outside the triangles\n", mesh->getName().c_str());
        else
            for (int32_t t = mesh->Index; t < mesh->Index + mesh->Size; ++t)
                m_triangles.push_back(gather(m_model->Triangles[static_cast<size_t>(t)], *mesh));
    }
    for (moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        gatherTriangles(*child);
}

// A triangle overlapping volumes 2, 5 and 7 with its centre in 5 goes from [2] to [2, 5], is
// swapped to [5, 2] and ends as [5, 2, 7]. When no overlapped volume holds the centre, the first
// one found stays the owner.
void moBoindSplitter::assignBoinds()
{
    int32_t histogram[histogramBuckets + 1] = {};
    for (moBoindTriangle& triangle : m_triangles)
    {
        const geF3v& p0 = triangle.corners[0].position;
        const geF3v& p1 = triangle.corners[1].position;
        const geF3v& p2 = triangle.corners[2].position;
        const geF3v centre = (p0 + p1 + p2) * oneThird;
        for (size_t b = 0; b < m_volumes->size(); ++b)
        {
            const wsDxBoind& volume = (*m_volumes)[b];
            if (!volume.overlapsTriangle(p0, p1, p2))
                continue;
            triangle.boinds.push_back(static_cast<int32_t>(b));
            // The owner ends up the last boind holding the centre.
            if (volume.containsPoint(centre) && triangle.boinds.size() >= 2)
                std::swap(triangle.boinds.front(), triangle.boinds.back());
        }
        // The last bucket takes the overflow: a triangle in 12 boinds is counted in bucket 10.
        ++histogram[std::min<size_t>(triangle.boinds.size(), histogramBuckets)];
    }
    for (int32_t n = 0; n < histogramBuckets; ++n)
        logPrintf("Num tris in %d boinds : %d\n", n, histogram[n]);
    logPrintf("Num tris in %d or more boinds : %d\n", histogramBuckets, histogram[histogramBuckets]);
}

// Needs the owner at index 0, so it runs after assignBoinds. For [5, 2, 7], volumes 2 and 7 gain
// index 5; a triangle in one volume or none adds nothing.
void moBoindSplitter::spreadVisibility()
{
    for (const moBoindTriangle& triangle : m_triangles)
        for (size_t k = 1; k < triangle.boinds.size(); ++k)
            (*m_volumes)[static_cast<size_t>(triangle.boinds[k])].addUniqueIndex(triangle.boinds[0]);
}

void moBoindSplitter::buildBoindNode()
{
    // The gather walks one mesh at a time, so each mesh's triangles already
    // lie together and no reordering is needed.
    auto boindNode = std::make_unique<moBoind>();
    boindNode->optimisable = false;
    for (size_t i = 0; i < m_volumes->size(); ++i)
    {
        // The split node is the mould for the copies: its meshes are emptied, pointed at boind i's
        // triangles and then cloned, so each copy keeps its own ranges.
        resetMeshes(*m_splitNode);
        appendBoindTriangles(static_cast<int32_t>(i));
        std::unique_ptr<moNode> copy = m_splitNode->cloneTree();
        copy->optimisable = false;
        boindNode->appendChild(std::move(copy));
    }

    moNode* parent = m_splitNode->getParent();
    parent->removeChild(m_splitNode);
    // Owns the unlinked subtree and deletes it on return. The mesh pointers in m_triangles point
    // into that subtree and must not be followed afterwards.
    std::unique_ptr<moNode> detached(m_splitNode);
    m_splitNode = parent->appendChild(std::move(boindNode));

    // A copy that is itself an empty mesh stays, so child i remains boind i's.
    for (moNode* copy = m_splitNode->getFirstChild(); copy; copy = copy->getNextSibling())
    {
        if (copy->asMesh() && copy->asMesh()->Size == 0)
            continue;
        pruneEmptyMeshes(*copy);
    }
}

// Without this, a mesh that owns no triangle in the current boind would keep the range written for
// the previous one, and its copy would repeat those triangles.
void moBoindSplitter::resetMeshes(moNode& node)
{
    if (moMesh* mesh = node.asMesh())
    {
        mesh->Index = 0;
        mesh->Size = 0;
    }
    for (moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        resetMeshes(*child);
}

void moBoindSplitter::appendBoindTriangles(int32_t boind)
{
    moMesh* mesh = nullptr;
    for (const moBoindTriangle& triangle : m_triangles)
    {
        if (triangle.boinds.empty() || triangle.boinds[0] != boind)
            continue;
        // A change of mesh opens a new range at the end of the array. With 500 triangles stored,
        // three from one mesh and two from the next give Index 500, Size 3 and Index 503, Size 2.
        if (triangle.mesh != mesh)
        {
            mesh = triangle.mesh;
            mesh->Index = static_cast<int32_t>(m_model->Triangles.size());
            mesh->Size = 0;
        }
        appendTriangle(triangle);
        ++mesh->Size;
    }
}

void moBoindSplitter::appendTriangle(const moBoindTriangle& triangle)
{
    moModel& model = *m_model;
    moTriangle out;
    for (int k = 0; k < 3; ++k)
    {
        const moBoindCorner& corner = triangle.corners[k];
        out.V[k] = model.positions.size();
        model.positions.append(corner.position);
        if (corner.flags & moBoindCorner::hasNormal)
        {
            out.N[k] = model.normals.size();
            model.normals.append(corner.normal);
        }
        if (corner.flags & moBoindCorner::hasColour)
        {
            out.C[k] = static_cast<int32_t>(model.colours.size());
            model.colours.push_back(corner.colour);
        }
        if (corner.flags & moBoindCorner::hasTexture0)
        {
            out.Te[k] = model.textureCoordinates.size();
            model.textureCoordinates.append(corner.texture0);
            // The second set has no index of its own and is found through Te, so its entries must
            // line up with the first set's.
            if (corner.flags & moBoindCorner::hasTexture1)
                model.secondTextureCoordinates.append(corner.texture1);
        }
    }
    out.M = triangle.hasMaterial ? triangle.material : moTriangle::kNone;
    model.Triangles.push_back(out);
}

void moBoindSplitter::pruneEmptyMeshes(moNode& node)
{
    moNode* child = node.getFirstChild();
    while (child)
    {
        // Read before the delete, since child cannot be asked for its sibling afterwards.
        moNode* next = child->getNextSibling();
        if (child->asMesh() && child->asMesh()->Size == 0)
            delete child;
        else
            pruneEmptyMeshes(*child);
        child = next;
    }
}
