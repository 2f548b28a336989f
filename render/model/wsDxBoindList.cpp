/*
 * Answers outline, neighbour and visibility queries from the boinds vector, where a cell's number
 * is its position. A cell or point number out of range is caught before the vector is read and
 * gets a neutral answer: 0 points, the zero vector, -1 or an empty list.
 */
#include "render/model/wsDxBoindList.h"

namespace
{
// visible returns a reference, so its empty answer must outlive the call.
const std::vector<std::int32_t> kNothingSeen;
} // namespace

int wsDxBoindList::findContaining(const geF3v& point) const
{
    // Where two outlines share an edge, a point on it belongs to the lower index.
    for (int i = 0; i < cellCount(); ++i)
    {
        if (boinds[static_cast<std::size_t>(i)].containsPoint(point))
            return i;
    }
    return -1;
}

const wsDxBoindPoint* wsDxBoindList::pointAt(int cell, int point) const
{
    if (cell < 0 || cell >= cellCount())
        return nullptr;
    const std::vector<wsDxBoindPoint>& outline = boinds[static_cast<std::size_t>(cell)].outline;
    if (point < 0 || point >= static_cast<int>(outline.size()))
        return nullptr;
    return &outline[static_cast<std::size_t>(point)];
}

int wsDxBoindList::outlineCount(int cell) const
{
    if (cell < 0 || cell >= cellCount())
        return 0;
    return static_cast<int>(boinds[static_cast<std::size_t>(cell)].outline.size());
}

geF3v wsDxBoindList::outlinePoint(int cell, int point) const
{
    const wsDxBoindPoint* p = pointAt(cell, point);
    return p != nullptr ? p->position : geF3v::zero;
}

int wsDxBoindList::neighbour(int cell, int point) const
{
    const wsDxBoindPoint* p = pointAt(cell, point);
    // With 5 cells, a stored neighbour of 4 passes and 5 becomes -1.
    if (p == nullptr || p->neighbour >= cellCount())
        return -1; // a neighbour outside the list is a wall, never a walk off the end
    return p->neighbour;
}

const std::vector<std::int32_t>& wsDxBoindList::visible(int cell) const
{
    if (cell < 0 || cell >= cellCount())
        return kNothingSeen;
    return boinds[static_cast<std::size_t>(cell)].nodes;
}
