#pragma once

#include "framework/flow/enFlowCellIndex.h"
#include "framework/flow/enFlowLattice.h"

#include <array>
#include <cstdint>

// The direction grid (SFL): per cell the heading toward the goal, packed in
// one byte, made from a flow grid when its file is written. The computer
// drivers read it while racing (directionAt). A horizontal unit heading
// (x, 0, z) = (-sin t, cos t) is stored as trunc(t * kScale), t in [0, 2 pi):
// 0 is +z, 64 about -x, 128 about -z, 191 about +x; 255 (t = 2 pi) reads as +z
// again. Its blank value is 0 (+z).
class enFlowDirMap : public enFlowLattice<std::uint8_t>
{
public:
    static constexpr float kScale = 40.58451f; // byte units per radian, 255 / 2 pi
    static constexpr float kDegreesPerRadian = 57.29578f;
    static constexpr int kHeadings = 360;
    // What the zero vector (or one that is no number) encodes as: the byte of
    // t = pi / 2.
    static constexpr std::uint8_t kZeroHeading = 63;
    static constexpr std::uint8_t kBlank = 0;

    // A heading of the table, on the x-z plane.
    struct Heading
    {
        float x = 0.0f;
        float z = 0.0f;
    };

    // No store, origin (0, 0), cell size 0; the heading table filled.
    enFlowDirMap();

    void allocate(float cellSize, int nx, int nz, float originX, float originZ);

    // The cell nearest a point: (coordinate - origin) / cell size in single
    // precision rounded half to even, one more when the point still lies more
    // than half a cell past that sample point. Not clamped.
    enFlowCell cellOf(const geF3v& point) const;
    // The heading stored in the cell nearest the point, that cell kept within
    // columns and rows 1 .. n - 1 (row and column 0 are never read); never
    // zero. (0, 0, 1) on a grid of fewer than 2 cells along an axis. Defined
    // here: the drivers ask it twice for every point they look ahead.
    geF3v directionAt(const geF3v& point) const;
    // The unit vector of directionAt(a) + directionAt(b), as normalised()
    // gives it. The drivers ask it for two points a car's width apart, which
    // often share a byte; that sum's unit vector is read from a table.
    // directionOfPair(bytesAcross(a, b)).
    geF3v directionAcross(const geF3v& a, const geF3v& b) const;
    // What directionAcross reads for a and b: a's byte in bits 0-7, b's in
    // bits 8-15, or kUnreadPair on a grid too small to read. The answer is a
    // function of these bits alone, so a reader walking points ahead can keep
    // the last answer while the bits stay the same: then its next step need
    // not wait for the cells to load.
    std::uint32_t bytesAcross(const geF3v& a, const geF3v& b) const;
    // directionAcross's answer for what bytesAcross gave.
    geF3v directionOfPair(std::uint32_t pair) const;
    static constexpr std::uint32_t kUnreadPair = 0x10000;
    // Stores the heading of v (taken as a unit vector; y ignored) in cell
    // (i, j); nothing outside the grid.
    void setDirection(int i, int j, const geF3v& v);

    // The byte a heading encodes to.
    static std::uint8_t encode(const geF3v& v);
    // The heading a byte decodes to: table entry round(byte / kScale *
    // kDegreesPerRadian), or (0, 0, 1) past the table's end.
    geF3v decode(std::uint8_t byte) const;

    // The table heading for an angle in radians: entry round(angle *
    // kDegreesPerRadian), (0, 0, 1) outside the table.
    geF3v headingForAngle(float radians) const;
    // The descent direction of the bytes themselves as values, at the nearest
    // cell kept within 3 .. n - 3; zero on a grid of fewer than 7 cells along
    // an axis.
    geF3v byteDescentAt(const geF3v& point) const;
    // v turned about the y axis by the angle (radians; a positive angle
    // raises the encoded heading), then made a unit vector.
    static geF3v turned(const geF3v& v, float radians);
    // The area of the triangle of three points.
    static float triangleArea(const geF3v& a, const geF3v& b, const geF3v& c);

    const std::array<Heading, kHeadings>& headings() const { return m_headings; }

private:
    std::array<Heading, kHeadings> m_headings;
    // decode of every byte, made once with the table: the drivers decode
    // a cell for every point they look ahead.
    std::array<geF3v, 256> m_decoded;
    // normalised(decode(byte) + decode(byte)) of every byte.
    std::array<geF3v, 256> m_doubled;

    // The byte directionAt reads for a point, on a grid of at least 2 cells
    // along each axis.
    std::uint8_t byteAt(const enFlowCellStore<std::uint8_t>& cells, const geF3v& point) const;
    // The byte of the cell nearest (i, j), kept within the read columns and rows.
    static std::uint8_t byteOf(const enFlowCellStore<std::uint8_t>& cells, int i, int j);
    static bool readable(const enFlowCellStore<std::uint8_t>* cells)
    {
        return cells && cells->nx() >= 2 && cells->nz() >= 2;
    }
};

inline enFlowCell enFlowDirMap::cellOf(const geF3v& point) const
{
    using flowCellIndex::Rounding;
    return {flowCellIndex::along(point.x, originX(), cellSize(), Rounding::nearestEven),
            flowCellIndex::along(point.z, originZ(), cellSize(), Rounding::nearestEven)};
}

inline std::uint8_t enFlowDirMap::byteOf(const enFlowCellStore<std::uint8_t>& cells, int i, int j)
{
    return cells.at(flowCellIndex::clamped(i, 1, cells.nx() - 1), flowCellIndex::clamped(j, 1, cells.nz() - 1));
}

inline std::uint8_t enFlowDirMap::byteAt(const enFlowCellStore<std::uint8_t>& cells, const geF3v& point) const
{
    const enFlowCell cell = cellOf(point);
    return byteOf(cells, cell.i, cell.j);
}

inline geF3v enFlowDirMap::directionAt(const geF3v& point) const
{
    const enFlowCellStore<std::uint8_t>* cells = store();
    if (!readable(cells))
        return geF3v::unitZ;
    return m_decoded[byteAt(*cells, point)];
}

inline std::uint32_t enFlowDirMap::bytesAcross(const geF3v& a, const geF3v& b) const
{
    const enFlowCellStore<std::uint8_t>* cells = store();
    if (!readable(cells))
        return kUnreadPair;
    // Both points' cells in one pass of four lanes; each lane as cellOf.
    int index[4];
    const bool together = flowCellIndex::nearestFour({a.x, a.z, b.x, b.z}, {originX(), originZ(), originX(), originZ()},
                                                     cellSize(), index);
    const std::uint8_t first = together ? byteOf(*cells, index[0], index[1]) : byteAt(*cells, a);
    const std::uint8_t second = together ? byteOf(*cells, index[2], index[3]) : byteAt(*cells, b);
    return static_cast<std::uint32_t>(first) | static_cast<std::uint32_t>(second) << 8;
}

inline geF3v enFlowDirMap::directionOfPair(std::uint32_t pair) const
{
    if (pair == kUnreadPair)
        return normalised(geF3v::unitZ + geF3v::unitZ);
    const std::uint8_t first = static_cast<std::uint8_t>(pair);
    const std::uint8_t second = static_cast<std::uint8_t>(pair >> 8);
    if (first == second)
        return m_doubled[first];
    return normalised(m_decoded[first] + m_decoded[second]);
}

inline geF3v enFlowDirMap::directionAcross(const geF3v& a, const geF3v& b) const
{
    return directionOfPair(bytesAcross(a, b));
}
