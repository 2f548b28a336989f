/*
 * Turns the markers of one named list into debug lines or half-transparent triangles. Each update
 * looks the list up by name, gathers the positions in list order and lets the mode choose the
 * helper that draws them. No pointer to the list is kept between updates, so a list that has been
 * deleted simply draws nothing.
 */
#include "editor/markers/wsMarkerGfxView.h"

#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"

#include <vector>

namespace
{

constexpr geF4v kLineColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kTriangleColour{1.0f, 1.0f, 1.0f, 0.5f};

// Five points give four segments, or five when closed; fewer than two give none.
void drawLines(const std::vector<geF3v>& points, bool closed)
{
    const std::size_t n = points.size();
    if (n < 2)
        return;
    enDebugPrimitives& debug = enDebugPrimitives::instance();
    for (std::size_t i = 0; i + 1 < n; ++i)
        debug.addLine3d(points[i], points[i + 1], kLineColour, nullptr);
    if (closed)
        debug.addLine3d(points[n - 1], points[0], kLineColour, nullptr);
}

void drawTriangles(const std::vector<geF3v>& points)
{
    enDebugPrimitives& debug = enDebugPrimitives::instance();
    // Points left over after the last full group of three are not drawn: 7 points give 2
    // triangles.
    for (std::size_t i = 0; i + 3 <= points.size(); i += 3)
        debug.addTriangle3d(points[i], points[i + 1], points[i + 2], kTriangleColour, nullptr);
}

void drawQuads(const std::vector<geF3v>& points)
{
    enDebugPrimitives& debug = enDebugPrimitives::instance();
    for (std::size_t i = 0; i + 4 <= points.size(); i += 4)
    {
        // The quad is split along the diagonal from its first to its third corner, so its markers
        // must follow one another round the edge.
        debug.addTriangle3d(points[i], points[i + 1], points[i + 2], kTriangleColour, nullptr);
        debug.addTriangle3d(points[i], points[i + 2], points[i + 3], kTriangleColour, nullptr);
    }
}

} // namespace

wsMarkerGfxView::wsMarkerGfxView() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> wsMarkerGfxView::create() const
{
    return std::make_unique<wsMarkerGfxView>();
}

void wsMarkerGfxView::update(enEntity&)
{
    const enMarkerList* markers = enMarkerManager::instance().getList(m_list);
    if (!markers)
        return;
    std::vector<geF3v> points;
    points.reserve(static_cast<std::size_t>(markers->getCount()));
    for (const enMarker& marker : markers->getMarkers())
        points.push_back(marker.getPosition());
    switch (m_mode)
    {
    case kClosedLine:
        drawLines(points, true);
        break;
    case kOpenLine:
        drawLines(points, false);
        break;
    case kTriangles:
        drawTriangles(points);
        break;
    case kQuads:
        drawQuads(points);
        break;
    default:
        break;
    }
}
