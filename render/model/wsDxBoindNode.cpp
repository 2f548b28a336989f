/*
 * Draws a model's cells by walking out from the camera's cell, edge by edge, with a window across
 * the view that narrows at each edge. draw finds the cell and sets up the View, walk recurses
 * through the edges that remain visible, and drawCell uses the stamps to draw a cell at most once
 * a frame. The child table and the stamps are both indexed by cell number and are built by the
 * first draw if buildTable has not run before. Each way out of draw advances the frame counter, or
 * the stamps of one frame would suppress the next.
 */
#include "render/model/wsDxBoindNode.h"

#include "core/graphics/enCamera.h"
#include "core/services/enServiceSlot.h"
#include "render/model/wsDxBoindCells.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxModel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kMinDirection = 0.001f;   // squared length of a usable view direction
constexpr float kNearEye = 0.001f;        // squared distance of an end at the eye
constexpr float kMinWindow = 0.001f;      // narrowest window walked through
// The window is the dot product of two unit vectors, View::w and the direction to a point, so -1
// to 1 is the full width.
constexpr float kWindowLow = -1.0f;
constexpr float kWindowHigh = 1.0f;
constexpr std::int32_t kNeverDrawn = -1;

geF3v flat(const geF3v& p)
{
    return {p.x, 0.0f, p.z};
}
} // namespace

void wsDxBoindNode::buildTable()
{
    // Holds plain pointers in sibling order, so a later change to the children needs another
    // buildTable.
    m_children.clear();
    for (wsDxNode* child = getFirstChild(); child != nullptr; child = child->getNextSibling())
        m_children.push_back(child);
    // No child has been drawn in any frame yet, the first one included.
    m_stamps.assign(m_children.size(), kNeverDrawn);
    m_frameCounter = 0;
    m_tableBuilt = true;
}

const wsDxBoindCells* wsDxBoindNode::cellsOf(const wsDxHardware& context)
{
    wsDxBoindSource* source = enServiceSlot<wsDxBoindSource>::instance().get();
    // An installed source has the last word: if it answers null, the model's own records are not
    // tried.
    if (source != nullptr)
        return source->cellsOf(context.currentModel());
    // Without an installed source the model's own records answer.
    if (const wsDxModel* model = context.currentModel())
        return model->boinds.get();
    m_noSource.report("wsDxBoindNode: no boind records\n");
    return nullptr;
}

void wsDxBoindNode::draw(wsDxHardware& context)
{
    if (!m_tableBuilt)
        buildTable();
    if (context.editorsOpen())
    {
        for (wsDxNode* child : m_children)
            child->draw(context);
        advanceFrame();
        return;
    }

    const enCamera* camera = context.getCamera();
    const wsDxBoindCells* cells = camera != nullptr ? cellsOf(context) : nullptr;
    const geF3v eye = camera != nullptr ? flat(camera->current.position()) : geF3v::zero;
    const int own = cells != nullptr && cells->cellCount() > 0 ? cells->findContaining(eye) : -1;
    // A negative own is tested first, so a null cells is not read. With the eye outside every cell
    // nothing is drawn, yet the frame still counts.
    if (own < 0 || own >= cells->cellCount())
    {
        advanceFrame();
        return;
    }

    const geF3v forward = camera->current.row(2);
    View view;
    view.eye = eye;
    // The view runs along -row 2. Looking straight up or down leaves almost nothing of it in the
    // x-z plane, so the walk is skipped and only the visible list is drawn.
    view.d = {-forward.x, 0.0f, -forward.z};
    if (view.d.lengthSquared() > kMinDirection)
    {
        view.d = normalised(view.d);
        // w is d turned a quarter: d (0, 0, 1) gives w (-1, 0, 0). The constant puts the zero of
        // the distance at the eye: with the eye at z = 5 it is -5, and a point at z = 8 lies 3 in
        // front.
        view.w = {-view.d.z, 0.0f, view.d.x};
        view.constant = -dot(view.d, eye);
        m_edgesLeft = kEdgeVisitsPerFrame;
        walk(context, *cells, view, own, kWindowLow, kWindowHigh, 0);
    }
    for (const std::int32_t child : cells->visible(own))
        drawCell(context, child);
    advanceFrame();
}

void wsDxBoindNode::advanceFrame()
{
    // Wraps after 2^32 frames instead of overflowing; the never-drawn mark
    // then passes by once.
    m_frameCounter = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_frameCounter) + 1u);
}

void wsDxBoindNode::walk(wsDxHardware& context, const wsDxBoindCells& cells, const View& view, int cell, float lo,
                         float hi, int depth)
{
    // A walk deeper than there are cells has gone round a loop.
    if (depth > cells.cellCount())
        return;
    const int count = cells.outlineCount(cell);
    for (int i = 0; i < count; ++i)
    {
        // The count is shared by the whole recursion, so once it is spent each pending level stops
        // at its next edge but still draws its own cell.
        if (m_edgesLeft <= 0)
        {
            m_overBudget.report("wsDxBoindNode: the boind walk passed its edge visits for a frame - "
                                "cells beyond are not drawn\n");
            break;
        }
        --m_edgesLeft;
        const int next = cells.neighbour(cell, i);
        if (next < 0 || next >= cells.cellCount())
            continue;
        geF3v start = flat(cells.outlinePoint(cell, i));
        // The remainder joins the last point back to point 0.
        geF3v end = flat(cells.outlinePoint(cell, (i + 1) % count));
        const float startSide = dot(view.d, start) + view.constant;
        const float endSide = dot(view.d, end) + view.constant;
        if (startSide < 0.0f && endSide < 0.0f)
            continue;
        // Cuts the edge at the plane through the eye. Sides of -1 and 3 give -1 / -4 = 0.25, so
        // start moves a quarter of the way to end. Exactly one side is negative here, so the
        // divisor is not zero.
        if (startSide < 0.0f)
            start = start + (end - start) * (startSide / (startSide - endSide));
        else if (endSide < 0.0f)
            end = start + (end - start) * (startSide / (startSide - endSide));

        const geF3v edge = end - start;
        // This normal must point back towards the eye for the edge to be passed, so the winding of
        // the outline matters.
        const geF3v edgeNormal = normalised(geF3v(-edge.z, 0.0f, edge.x));
        const geF3v toStart = start - view.eye;
        const geF3v toEnd = end - view.eye;
        if (dot(normalised(toStart), edgeNormal) >= 0.0f)
            continue; // faces away
        // An end at the eye has no direction and opens its side fully. With d (0, 0, 1) and the
        // eye at the origin, an edge from (1, 0, 1) to (-1, 0, 1) spans about -0.71 to 0.71; a
        // window of 0 to 1 then narrows to 0 to 0.71.
        const float s1 = toStart.lengthSquared() < kNearEye ? kWindowLow : dot(view.w, normalised(toStart));
        const float s2 = toEnd.lengthSquared() < kNearEye ? kWindowHigh : dot(view.w, normalised(toEnd));
        const float newLo = std::max(s1, lo);
        const float newHi = std::min(s2, hi);
        if (newHi - newLo >= kMinWindow)
            walk(context, cells, view, next, newLo, newHi, depth + 1);
    }
    // Drawn after the recursion, so the cells beyond come first.
    drawCell(context, cell);
}

void wsDxBoindNode::drawCell(wsDxHardware& context, int cell)
{
    // A cell number without a matching child is skipped.
    if (cell < 0 || static_cast<std::size_t>(cell) >= m_children.size())
        return;
    const auto index = static_cast<std::size_t>(cell);
    if (m_stamps[index] == m_frameCounter)
        return;
    m_stamps[index] = m_frameCounter;
    m_children[index]->draw(context);
}
