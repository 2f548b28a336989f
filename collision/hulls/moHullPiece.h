#pragma once
// One side of a convex hull cut by a plane: the vertices, edges and faces
// of that piece. It owns none of them: uncut elements are the hull's own,
// the new ones come from the work pools. Valid until the hull restores its
// topology or the pools are recycled.

#include <vector>

class moHullEdge;
class moHullFace;
class moHullVertex;

struct moHullPiece
{
    std::vector<moHullVertex*> vertices;
    std::vector<moHullEdge*> edges;
    std::vector<moHullFace*> faces;
};
