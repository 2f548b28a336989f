/*
 * Packs headings into single bytes and turns them back through tables made once in the
 * constructor. setDirection stores what encode gives, and decode answers from a table filled by
 * headingForAngle, so a heading comes back rounded to a whole degree. byteDescentAt goes another
 * way: it treats the stored bytes as plain values and asks for their descent.
 */
#include "framework/flow/enFlowDirMap.h"

#include "framework/flow/enFlowCellIndex.h"
#include "framework/flow/enFlowGradient.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kFlowDirMapPi = 3.14159265f;
constexpr float kFlowDirMapTwoPi = 6.28318531f;
constexpr float kRadiansPerDegree = 0.0174532925f;
constexpr int kDescentBorder = 3;
constexpr int kMinCellsToDescend = 7;

// The table entry nearest a number of degrees, or -1 outside the table.
int tableEntry(float degrees)
{
    // A NaN fails the comparison below and so gives -1, never a cast of an unusable number.
    const float entry = std::nearbyint(degrees);
    return entry >= 0.0f && entry < static_cast<float>(enFlowDirMap::kHeadings) ? static_cast<int>(entry) : -1;
}
} // namespace

enFlowDirMap::enFlowDirMap() : enFlowLattice(kBlank)
{
    for (int k = 0; k < kHeadings; ++k)
    {
        const float angle = static_cast<float>(k) * kRadiansPerDegree;
        geF3v heading(-std::sin(angle), 0.0f, std::cos(angle));
        heading.normalise(heading);
        m_headings[static_cast<std::size_t>(k)] = {heading.x, heading.z};
    }
    // The order of the loops matters: headingForAngle reads m_headings, and the doubled table
    // reads m_decoded. Byte 64 is about 1.577 radians or 90.4 degrees, so it takes entry 90, the
    // -x heading.
    for (std::size_t byte = 0; byte < m_decoded.size(); ++byte)
        m_decoded[byte] = headingForAngle(static_cast<float>(byte) / kScale);
    for (std::size_t byte = 0; byte < m_doubled.size(); ++byte)
        m_doubled[byte] = normalised(m_decoded[byte] + m_decoded[byte]);
}

void enFlowDirMap::allocate(float cellSize, int nx, int nz, float originX, float originZ)
{
    resize(cellSize, nx, nz);
    setOrigin(originX, originZ);
}

void enFlowDirMap::setDirection(int i, int j, const geF3v& v)
{
    enFlowCellStore<std::uint8_t>* cells = store();
    if (cells && cells->contains(i, j))
        cells->at(i, j) = encode(v);
}

std::uint8_t enFlowDirMap::encode(const geF3v& v)
{
    // A heading that is no number has no angle: it goes the way of the zero vector.
    const bool finite = std::isfinite(v.x) && std::isfinite(v.z);
    const float x = finite ? v.x : 0.0f;
    const float z = finite ? v.z : 0.0f;
    // The cap keeps acos defined when rounding leaves z slightly beyond 1. The result lies in 0 to
    // pi / 2, and the signs of x and z choose the quadrant: +x gives 2 pi - pi / 2 = 4.712, times
    // kScale 191.25, stored as 191.
    const float a = std::acos(std::min(std::fabs(z), 1.0f));
    float t;
    if (z >= 0.0f)
        t = x <= 0.0f ? a : kFlowDirMapTwoPi - a;
    else
        t = x <= 0.0f ? kFlowDirMapPi - a : kFlowDirMapPi + a;
    return static_cast<std::uint8_t>(std::min(std::trunc(t * kScale), 255.0f));
}

geF3v enFlowDirMap::decode(std::uint8_t byte) const
{
    return m_decoded[byte];
}

geF3v enFlowDirMap::headingForAngle(float radians) const
{
    const int entry = tableEntry(radians * kDegreesPerRadian);
    if (entry < 0)
        return geF3v::unitZ;
    const Heading& heading = m_headings[static_cast<std::size_t>(entry)];
    return {heading.x, 0.0f, heading.z};
}

geF3v enFlowDirMap::byteDescentAt(const geF3v& point) const
{
    const enFlowCellStore<std::uint8_t>* cells = store();
    if (!cells || cells->nx() < kMinCellsToDescend || cells->nz() < kMinCellsToDescend)
        return geF3v::zero;
    const enFlowCell cell = cellOf(point);
    // At the minimum of 7 cells this leaves indices 3 and 4.
    const int i = flowCellIndex::clamped(cell.i, kDescentBorder, cells->nx() - kDescentBorder);
    const int j = flowCellIndex::clamped(cell.j, kDescentBorder, cells->nz() - kDescentBorder);
    return flowGradient::descentAt(*cells, cellSize(), i, j);
}

geF3v enFlowDirMap::turned(const geF3v& v, float radians)
{
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // A heading (-sin t, cos t) comes out with t + radians in place of t. y is carried over and
    // counts in the length when normalising.
    geF3v result(v.x * c - v.z * s, v.y, v.x * s + v.z * c);
    result.normalise(result);
    return result;
}

float enFlowDirMap::triangleArea(const geF3v& a, const geF3v& b, const geF3v& c)
{
    return cross(b - a, c - a).length() * 0.5f;
}
