#pragma once

#include "collision/hulls/moConvexHull.h"

#include <memory>

// The box [lo, hi] as a hull built by hand, as the hull builder would
// leave it: vertex i at the lo or hi coordinate by bits (i & 1, i >> 1 & 1,
// i >> 2 & 1), faces in the order x = lo, x = hi, y = lo, y = hi, z = lo,
// z = hi, centre in the middle, planes computed, topology saved; unbound and
// dirty. With a turn, vertex i stands where vertex i ^ turn would (turn 3:
// the numbering turned half round z, each x or y edge running the other
// way).
inline std::unique_ptr<moConvexHull> makeBox(const geF3v& lo, const geF3v& hi, int turn = 0)
{
    auto hull = std::make_unique<moConvexHull>();
    auto corners = std::make_shared<moPointSet>(8, 0);
    for (int i = 0; i < 8; ++i)
    {
        const int at = i ^ turn;
        corners->setPoint(i, {(at & 1) ? hi.x : lo.x, (at >> 1 & 1) ? hi.y : lo.y, (at >> 2 & 1) ? hi.z : lo.z});
    }
    auto vertexList = std::make_shared<moSharedList>();
    vertexList->pushBack(corners);
    auto centre = std::make_shared<moPointSet>(1, 0);
    centre->setPoint(0, (lo + hi) * 0.5f);
    auto centreList = std::make_shared<moSharedList>();
    centreList->pushBack(centre);
    vertexList->transformAll(geF33m::identity, geF3v::zero);
    centreList->transformAll(geF33m::identity, geF3v::zero);
    hull->setVertexPositions(vertexList);
    hull->setCentreList(centreList);

    for (int i = 0; i < 8; ++i)
    {
        auto vertex = std::make_unique<moHullVertex>(&corners->worldPoint(i));
        vertex->index = i;
        hull->addVertex(std::move(vertex));
    }
    const int rings[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (int f = 0; f < 6; ++f)
    {
        auto face = std::make_unique<moHullFace>();
        face->index = f;
        for (int v : rings[f])
            face->addVertex(hull->vertex(v));
        face->choosePlaneVertices();
        face->computeArea();
        hull->addFace(std::move(face));
    }
    for (int v = 0; v < 8; ++v)
        for (int bit : {1, 2, 4})
            if (!(v & bit))
                hull->addEdge(std::make_unique<moHullEdge>(hull->vertex(v), hull->vertex(v | bit)));
    for (int f = 0; f < 6; ++f)
    {
        moHullFace* face = hull->face(f);
        for (int k = 0; k < 4; ++k)
        {
            const moHullVertex* q = face->vertices[static_cast<std::size_t>(k)];
            const moHullVertex* s = face->vertices[static_cast<std::size_t>((k + 1) % 4)];
            for (int e = 0; e < hull->edgeCount(); ++e)
                if (hull->edge(e)->hasEndpoints(q, s))
                {
                    face->addEdge(hull->edge(e));
                    hull->edge(e)->addFace(face);
                }
        }
    }
    hull->saveTopology();
    hull->refresh();
    return hull;
}

// The unit cube [0, 1]³.
inline std::unique_ptr<moConvexHull> makeUnitCube()
{
    return makeBox({0, 0, 0}, {1, 1, 1});
}

