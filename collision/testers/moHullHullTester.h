#pragma once
// The narrow phase of two objects' convex hulls: vertices of either hull
// inside the other become point contacts on the face they entered through,
// and edges of the two hulls that pass through each other are paired into
// edge contacts. Spheres, then bounding-box hulls, keep most work away from
// the hulls themselves; a vertex that stays inside keeps its entry face
// from one test to the next. The work lists own nothing. Main thread only.

#include <vector>

class enContactSink;
class moConvexHull;
class moHullEdge;
class moHullFace;
class moHullVertex;
class moHullInstance;

class moHullHullTester
{
public:
    // True when the hulls interpenetrate; contacts go to the sink as they
    // are found.
    bool test(moHullInstance& a, moHullInstance& b, enContactSink& contacts);

private:
    // P's vertices inside Q, with their contacts; true when any lies inside.
    bool vertexPass(moHullInstance& p, moHullInstance& q, enContactSink& contacts);
    // P's edges that pass through Q.
    void edgePass(moHullInstance& p, moHullInstance& q, std::vector<moHullEdge*>& crossing);
    // An edge with an end inside (from the vertex pass) passes at once;
    // otherwise a copy must survive clipping by every face plane.
    static bool passesThrough(const moHullEdge& edge, const moConvexHull& hull);
    void edgeContacts(moHullInstance& a, moHullInstance& b, enContactSink& contacts);

    std::vector<moHullVertex*> m_inside;
    std::vector<moHullFace*> m_entryFaces;
    std::vector<moHullEdge*> m_crossingA;
    std::vector<moHullEdge*> m_crossingB;
};
