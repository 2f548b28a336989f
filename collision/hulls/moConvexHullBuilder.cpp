/*
 * Builds a convex hull, a bounding-box hull and a bounding sphere from one list of points.
 * setPointCount makes the list, setPoint fills it, build computes the results and takeResult hands
 * them out, in that order. The kernel rewrites the point list it is given, so whatever is measured
 * from the original points is taken before it runs. The finished hulls share their point lists
 * with the builder.
 */
#include "collision/hulls/moConvexHullBuilder.h"

#include "collision/primitives/moPrecisionGuard.h"
#include "core/broker/enBroker.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr const char* kThicknessPath = "ConvexHull/PlaneThickness";
constexpr int kBoxCornerCount = 8;
} // namespace

void moConvexHullBuilder::setPointCount(std::int32_t count)
{
    // A fresh list each time, so the next part's points do not land in the list that an earlier
    // takeResult gave to its hull. setPoint relies on this list without checking for it.
    m_input = std::make_shared<moSharedList>();
    m_input->pushBack(std::make_shared<moPointSet>(count, 0));
}

void moConvexHullBuilder::setPoint(std::int32_t i, const geF3v& point)
{
    m_input->front()->setPoint(i, point);
}

void moConvexHullBuilder::readThickness(const std::string& name)
{
    enBroker& broker = enBroker::instance();
    const enName general(kThicknessPath);
    if (broker.isDefined(general))
        moHullKernel::setThickness(broker.getFloat(general));
    // Read last so that it wins over the general key: for a hull named door it is
    // ConvexHull/PlaneThickness/door. With neither defined, the thickness is not touched.
    const enName own((std::string(kThicknessPath) + "/" + name).c_str());
    if (broker.isDefined(own))
        moHullKernel::setThickness(broker.getFloat(own));
}

void moConvexHullBuilder::build(const std::string& name)
{
    if (!m_input || !m_input->front() || m_input->front()->pointCount() == 0)
        return;
    moPrecisionGuard precision;
    readThickness(name);
    // The centre weighs every corner and the box holds every corner, so
    // both are taken before the construction replaces the corners with the
    // hull's own (none at all for points that span no volume).
    m_inputCentre = singlePointList(pointSetCentroid(*m_input));
    m_boxCorners = std::make_shared<moSharedList>();
    m_boxCorners->pushBack(std::make_shared<moPointSet>(kBoxCornerCount, 0));
    makeBoxCorners();
    {
        moHullKernel kernel;
        kernel.build(*m_input);
        m_hull = std::move(kernel.result());
    }
    // Measured while the list still holds the eight corners. The radius is half the box's
    // diagonal: a 2 by 4 by 4 box has half extents 1, 2, 2 and so a radius of 3.
    const geF3v boxCentre = pointSetCentroid(*m_boxCorners);
    m_sphereRadius = pointSetRadius(*m_boxCorners);
    {
        moHullKernel kernel;
        kernel.build(*m_boxCorners);
        m_boxHull = std::move(kernel.result());
    }
    m_boxCentre = singlePointList(boxCentre);
    m_sphereCentre = singlePointList(boxCentre);
    m_built = true;
}

void moConvexHullBuilder::makeBoxCorners()
{
    if (!m_boxCorners || !m_input || !m_input->front() || m_input->front()->pointCount() == 0)
        return;
    const moPointSet& input = *m_input->front();
    geF3v low = input.localPoint(0);
    geF3v high = low;
    for (std::int32_t i = 1; i < input.pointCount(); ++i)
    {
        const geF3v& p = input.localPoint(i);
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    // The margin is a share of the size on each axis, added at both ends: 0 to 10 with a margin of
    // 0.1 becomes -1 to 11. A flat axis stays flat whatever the margin.
    const geF3v extent{(high.x - low.x) * m_boxMargin.x, (high.y - low.y) * m_boxMargin.y,
                       (high.z - low.z) * m_boxMargin.z};
    const float xs[2] = {low.x - extent.x, high.x + extent.x};
    const float ys[2] = {low.y - extent.y, high.y + extent.y};
    const float zs[2] = {low.z - extent.z, high.z + extent.z};
    moPointSet& corners = *m_boxCorners->front();
    std::int32_t i = 0;
    // z changes fastest, then y, then x, so corner 5 is high x, low y, high z.
    for (float x : xs)
        for (float y : ys)
            for (float z : zs)
                corners.setPoint(i++, {x, y, z});
}

std::unique_ptr<moConvexHull> moConvexHullBuilder::makeHull(moHullKernel::Result& elements,
                                                            std::shared_ptr<moSharedList> points,
                                                            std::shared_ptr<moSharedList> centre)
{
    auto hull = std::make_unique<moConvexHull>();
    for (auto& vertex : elements.vertices)
        hull->addVertex(std::move(vertex));
    for (auto& edge : elements.edges)
        hull->addEdge(std::move(edge));
    for (auto& face : elements.faces)
        hull->addFace(std::move(face));
    elements = moHullKernel::Result();
    hull->setVertexPositions(std::move(points));
    hull->setCentreList(std::move(centre));
    // Saved once all elements are in, as these are the rings that later updates go back to.
    hull->saveTopology();
    return hull;
}

std::unique_ptr<moCollisionHulls> moConvexHullBuilder::takeResult()
{
    if (!m_built)
        return nullptr;
    // The elements move into the hulls below, so a second call gives null until another build.
    m_built = false;
    auto hulls = std::make_unique<moCollisionHulls>();
    hulls->hull = makeHull(m_hull, m_input, m_inputCentre);
    hulls->boxHull = makeHull(m_boxHull, m_boxCorners, m_boxCentre);
    hulls->sphere = std::make_unique<moHullSphere>();
    hulls->sphere->radius = m_sphereRadius;
    hulls->sphere->centreList = m_sphereCentre;
    return hulls;
}

std::shared_ptr<moSharedList> moConvexHullBuilder::singlePointList(const geF3v& point)
{
    auto set = std::make_shared<moPointSet>(1, 0);
    set->setPoint(0, point);
    set->transform(geF33m::identity, geF3v::zero);
    auto list = std::make_shared<moSharedList>();
    list->pushBack(std::move(set));
    return list;
}

geF3v moConvexHullBuilder::pointSetCentroid(const moSharedList& list)
{
    const std::shared_ptr<moPointSet> set = list.front();
    if (!set || set->pointCount() == 0)
        return geF3v::zero;
    geF3v sum;
    for (std::int32_t i = 0; i < set->pointCount(); ++i)
        sum += set->localPoint(i);
    // Each listed point has equal weight, so a repeated corner pulls twice: x values 0, 0 and 3
    // give 1.
    return sum * (1.0f / static_cast<float>(set->pointCount()));
}

float moConvexHullBuilder::pointSetRadius(const moSharedList& list)
{
    const std::shared_ptr<moPointSet> set = list.front();
    if (!set || set->pointCount() == 0)
        return 0.0f;
    const geF3v centre = pointSetCentroid(list);
    float largest = 0.0f;
    for (std::int32_t i = 0; i < set->pointCount(); ++i)
        largest = std::max(largest, (set->localPoint(i) - centre).lengthSquared());
    return std::sqrt(largest);
}
