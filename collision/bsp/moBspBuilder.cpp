/*
 * Gathers triangles in the polygon set of a BSP root node and turns them into a tree. The set's
 * larger extent along x or z and the sub-tree scale decide how deep axis planes are used, and the
 * inherited buildSubtree does the splitting. That releases the root's set, after which addTriangle
 * and build return at once.
 */
#include "collision/bsp/moBspBuilder.h"

#include "collision/primitives/moPlaneThickness.h"
#include "collision/primitives/moPrecisionGuard.h"
#include "core/broker/enBroker.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
constexpr const char* kPlaneThicknessPath = "BSP/PlaneThickness";
constexpr const char* kSubTreeScalePath = "BSP/SubTreeScale";
constexpr const char* kAvoidTheBuildPath = "BSP/AvoidTheBuild";
// 1 / ln 2 as the build has always rounded it.
constexpr float kLog2OfE = 1.443f;
} // namespace

moBspBuilder::moBspBuilder()
{
    m_polygons = std::make_unique<moBspPolygonSet>();
}

void moBspBuilder::readSettings()
{
    enBroker& broker = enBroker::instance();
    if (broker.isDefined(enName(kPlaneThicknessPath)))
        moPlaneThickness::set(broker.getFloat(enName(kPlaneThicknessPath)));
    if (broker.isDefined(enName(kSubTreeScalePath)))
        subTreeScale = broker.getFloat(enName(kSubTreeScalePath));
}

void moBspBuilder::addTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2)
{
    const moPrecisionGuard guard;
    if (!m_polygons)
        return;
    m_polygons->add(moBspPolygon::fromTriangle(p0, p1, p2, m_polygons->count()));
}

std::int32_t moBspBuilder::axisSplitDepthFor(float extent, float scale)
{
    // Written as a negation so that a NaN scale is caught too.
    if (!(scale > 0.0f))
        return INT_MIN;
    // An extent of 800 at scale 25 gives ln 32 × 1.443, about 5.001, so 5.
    const long double depth = std::log(static_cast<long double>(extent) / scale) * kLog2OfE;
    // Checked before the conversion: an infinite or NaN depth has no int.
    if (!std::isfinite(depth) || depth <= static_cast<long double>(INT_MIN) || depth >= static_cast<long double>(INT_MAX))
        return INT_MIN;
    return static_cast<std::int32_t>(depth);
}

void moBspBuilder::build(bool store, moBspFaceTable& faceTable)
{
    const moPrecisionGuard guard;
    if (!m_polygons)
        return;
    m_polygons->exportToBroker(store);

    const float extent = std::max(m_polygons->max.x - m_polygons->min.x, m_polygons->max.z - m_polygons->min.z);
    setAxisSplitDepth(axisSplitDepthFor(extent, subTreeScale));

    // Must come before buildSubtree, which releases the set and with it the count.
    faceTable.resize(static_cast<std::size_t>(m_polygons->count()));

    if (!enBroker::instance().getBool(enName(kAvoidTheBuildPath)))
        buildSubtree(faceTable);
}
