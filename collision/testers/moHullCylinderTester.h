#pragma once
// The narrow phase of an object's hull against a capped cylinder (a wheel):
// a cheap phase against the hull's bounding-box hull only asks whether the
// two touch; the contact phase against the hull itself puts a contact at
// each cap rim point inside the hull (on the face it entered through) and
// at each hull vertex inside the cylinder (on the cylinder's surface). Rim
// points are pooled vertices, given back after each phase. The work lists
// own nothing. Main thread only.

#include <vector>

class enContactSink;
class moConvexHull;
class moCylinderInstance;
class moHullInstance;
class moHullSphere;
class moHullVertex;
struct moBspPlane;
struct geF3v;

class moHullCylinderTester
{
public:
    // True when the contact phase found a rim point inside the hull or a
    // hull vertex inside the cylinder.
    bool test(moHullInstance& hull, moCylinderInstance& cylinder, enContactSink& contacts);

    // The pretest: the sphere around the cylinder (half its length and its
    // radius) and the hull's bounding sphere overlap.
    static bool spheresOverlap(moHullSphere& sphere, moCylinderInstance& cylinder);

private:
    // Rim points of both caps inside the polyhedron; with a sink, their
    // contacts. Without one it stops at the first.
    bool capPass(moCylinderInstance& cylinder, moConvexHull& polyhedron, enContactSink* contacts);
    // The polyhedron's vertices inside the cylinder, likewise.
    bool vertexPass(moCylinderInstance& cylinder, moConvexHull& polyhedron, enContactSink* contacts);
    // The cap's rim point towards the first face plane within one radius
    // whose line with the cap plane brings it inside; appended to the points.
    bool findRimPoint(const moBspPlane& cap, const geF3v& capCentre, float radius, moConvexHull& polyhedron);
    // The vertex and point pools given back after a phase.
    static void recyclePhase();

    std::vector<moHullVertex*> m_points;
    std::vector<moHullVertex*> m_unused; // emptied by every pass, filled by none
};
