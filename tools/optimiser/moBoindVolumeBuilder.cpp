/*
 * Turns a coloured plan mesh into volume outlines and records which outline edges touch. The
 * plan's triangles, flattened to y = 0, go into m_topology, which is cleaned before its groups are
 * read; each group becomes one volume, and the outlines are linked once all volumes exist. Linking
 * relies on the common winding that addTriangle gives the faces, because a shared edge is
 * recognised by running in opposite directions in its two outlines. checkConnections is a separate
 * step that reads those links after build.
 */
#include "tools/optimiser/moBoindVolumeBuilder.h"

#include "core/text/enLog.h"
#include "resources/source/moMesh.h"

#include <cmath>
#include <algorithm>

using optimiserTopology::moTopoBoundaryEdge;
using optimiserTopology::moTopoGroup;
using optimiserTopology::moTopoPoint;

namespace
{
constexpr float neighbourTolerance = 0.1f;

// Depth first, a node before its children; the plan's name is matched as written.
moNode* findNamed(moNode* node, const char* text)
{
    if (node->getName().find(text) != std::string::npos)
        return node;
    for (moNode* child = node->getFirstChild(); child; child = child->getNextSibling())
        if (moNode* found = findNamed(child, text))
            return found;
    return nullptr;
}

bool near(const geF3v& a, const geF3v& b)
{
    return std::fabs(a.x - b.x) <= neighbourTolerance && std::fabs(a.y - b.y) <= neighbourTolerance &&
           std::fabs(a.z - b.z) <= neighbourTolerance;
}

wsDxBoindPoint outlinePoint(const moTopoPoint& point) { return {point.position, point.colour, -1}; }
}

void moBoindVolumeBuilder::build(moModel& model, const char* name)
{
    m_model = &model;
    const moNode* plan = findNamed(&model, name);
    if (!plan)
        return;
    addMeshFaces(*plan);
    m_topology.clean();
    for (const moTopoGroup& group : m_topology.findGroups())
    {
        moBoindVolume volume;
        for (const std::vector<moTopoBoundaryEdge>& loop : group.loops)
            for (const moTopoBoundaryEdge& edge : loop)
                volume.outline.push_back(outlinePoint(edge.start));
        volumes.push_back(std::move(volume));
    }
    linkNeighbours();
    built = true;
}

void moBoindVolumeBuilder::addMeshFaces(const moNode& node)
{
    if (const moMesh* mesh = node.asMesh())
    {
        if (!m_model->holdsTriangles(mesh->Index, mesh->Size))
            logPrintf("moBoindVolumeBuilder: mesh %s runs outside the triangles\n", mesh->getName().c_str());
        else
            for (int32_t t = mesh->Index; t < mesh->Index + mesh->Size; ++t)
                if (!addTriangle(t))
                    logPrintf("moBoindVolumeBuilder: plan triangle %d has a corner without a position\n", t);
    }
    for (const moNode* child = node.getFirstChild(); child; child = child->getNextSibling())
        addMeshFaces(*child);
}

// Returns false before anything reaches the topology, so a triangle with one bad corner adds no
// partial face.
bool moBoindVolumeBuilder::addTriangle(int32_t index)
{
    const moTriangle& triangle = m_model->Triangles[static_cast<size_t>(index)];
    moTopoPoint corners[3];
    for (int k = 0; k < 3; ++k)
    {
        const int32_t v = triangle.V[k];
        if (v < 0 || v >= m_model->positions.size())
            return false;
        const geF3v& p = m_model->positions[v];
        corners[k].position = {p.x, 0.0f, p.z};
        const int32_t c = triangle.C[k];
        // A corner without a colour welds as black.
        if (c >= 0 && static_cast<size_t>(c) < m_model->colours.size())
        {
            const moColour& colour = m_model->colours[static_cast<size_t>(c)];
            corners[k].colour = {colour.red, colour.green, colour.blue};
        }
    }
    // The sign test below, for corners (x, z) of (0, 0), (0, 1), (1, 0), gives 1 * 1 - 0 * -1 = 1,
    // so the last two corners are exchanged; (0, 0), (1, 0), (0, 1) gives -1 and stays as it is.
    const geF3v& c0 = corners[0].position;
    const geF3v& c1 = corners[1].position;
    const geF3v& c2 = corners[2].position;
    // Every face turns the same way in x-z, so outlines follow one winding.
    if ((c1.z - c0.z) * (c2.x - c1.x) - (c1.x - c0.x) * (c2.z - c1.z) > 0.0f)
        m_topology.addFace(corners[0], corners[2], corners[1], -1);
    else
        m_topology.addFace(corners[0], corners[1], corners[2], -1);
    return true;
}

void moBoindVolumeBuilder::linkNeighbours()
{
    const int32_t count = static_cast<int32_t>(volumes.size());
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < count; ++j)
            linkPair(i, j);
}

// Edge ia runs from a[ia] to the point after it. The same edge runs backwards in b, so it ends at
// b[ib] and starts at the point before, which therefore carries the link. If a goes from (0, 0) to
// (4, 0) and b from (4, 0) to (0, 0), a's point (0, 0) and b's point (4, 0) each name the other
// volume.
void moBoindVolumeBuilder::linkPair(int32_t i, int32_t j)
{
    std::vector<wsDxBoindPoint>& a = volumes[static_cast<size_t>(i)].outline;
    std::vector<wsDxBoindPoint>& b = volumes[static_cast<size_t>(j)].outline;
    for (size_t ia = 0; ia < a.size(); ++ia)
    {
        if (a[ia].neighbour != -1)
            continue;
        const wsDxBoindPoint& afterA = a[(ia + 1) % a.size()];
        for (size_t ib = 0; ib < b.size(); ++ib)
        {
            // Adding b.size() first keeps the unsigned index from wrapping below zero when ib is
            // 0.
            wsDxBoindPoint& beforeB = b[(ib + b.size() - 1) % b.size()];
            if (near(a[ia].position, b[ib].position) && near(afterA.position, beforeB.position))
            {
                a[ia].neighbour = j;
                beforeB.neighbour = i;
            }
        }
    }
}

// Floods from each volume not reached yet, so each start opens one list. Volumes 0 and 1 linked,
// with 2 alone, give {0, 1} and {2}, which fails; having no volumes fails too.
bool moBoindVolumeBuilder::checkConnections()
{
    connectionLists.clear();
    m_visited.assign(volumes.size(), 0);
    for (size_t i = 0; i < volumes.size(); ++i)
        if (!m_visited[i])
            floodConnection(static_cast<int32_t>(i), -1);
    if (connectionLists.empty())
    {
        logPrintf("No boind connection list found !?!? : *** PPROBLEM ***\n");
        return false;
    }
    if (connectionLists.size() > 1)
    {
        logPrintf("More than one boind connection list : *** PPROBLEM ***\n");
        return false;
    }
    return true;
}

// Recurses along the neighbour links and joins the list that already holds from. The -1 of a fresh
// start is in no list, so it opens a new one. m_visited must already be sized to the volumes,
// which checkConnections does.
void moBoindVolumeBuilder::floodConnection(int32_t boind, int32_t from)
{
    std::vector<int32_t>* list = nullptr;
    for (std::vector<int32_t>& candidate : connectionLists)
        if (std::find(candidate.begin(), candidate.end(), from) != candidate.end())
        {
            list = &candidate;
            break;
        }
    if (!list)
        list = &connectionLists.emplace_back();
    if (std::find(list->begin(), list->end(), boind) == list->end())
        list->push_back(boind);
    // Marked before the recursion, or two linked volumes would call each other without end.
    m_visited[static_cast<size_t>(boind)] = 1;
    const std::vector<wsDxBoindPoint>& outline = volumes[static_cast<size_t>(boind)].outline;
    for (size_t p = 0; p < outline.size(); ++p)
    {
        const int32_t t = outline[p].neighbour;
        if (t != -1 && !m_visited[static_cast<size_t>(t)])
            floodConnection(t, boind);
    }
}
