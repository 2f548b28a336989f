#pragma once
// Turns the triangle corners of a model part into its collision hull set:
// the hull of the corners, the hull of their bounding box and the box's
// bounding sphere. Computes at raised precision; the caller's
// floating-point state is left as it was.

#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/moHullKernel.h"
#include "collision/primitives/moSharedList.h"

#include <memory>
#include <string>

class moConvexHullBuilder
{
public:
    // The input becomes n points and no triangles.
    void setPointCount(std::int32_t count);
    void setPoint(std::int32_t i, const geF3v& point);
    // The input points until the build replaces them with the hull's.
    const moSharedList* input() const { return m_input.get(); }
    // The name picks a per-hull thickness key. Nothing is built from no
    // points.
    void build(const std::string& name);
    void makeBoxCorners();
    // The hull set, or null when nothing was built.
    std::unique_ptr<moCollisionHulls> takeResult();

    static geF3v pointSetCentroid(const moSharedList& list);
    static float pointSetRadius(const moSharedList& list);

private:
    static void readThickness(const std::string& name);
    static std::shared_ptr<moSharedList> singlePointList(const geF3v& point);
    static std::unique_ptr<moConvexHull> makeHull(moHullKernel::Result& elements, std::shared_ptr<moSharedList> points,
                                                  std::shared_ptr<moSharedList> centre);

    moHullKernel::Result m_hull;
    std::shared_ptr<moSharedList> m_input;
    std::shared_ptr<moSharedList> m_inputCentre;
    moHullKernel::Result m_boxHull;
    std::shared_ptr<moSharedList> m_boxCorners;
    std::shared_ptr<moSharedList> m_boxCentre;
    geF3v m_boxMargin;
    std::shared_ptr<moSharedList> m_sphereCentre;
    float m_sphereRadius = 0.0f;
    bool m_built = false;
};
