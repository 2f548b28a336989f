#pragma once
// The land grid's outlines laid out cell by cell in blocks of four, one row
// of four a coordinate, so the point query tests every triangle of a cell in
// one straight pass that runs four lanes wide. Triangles standing on their
// edge are under no point and are left out; the rest keep their cell's order. Each cell is filled up
// to whole groups of lanes with a stand-in under no point (NaN corners), so
// the query has no odd lanes left over.

#include <cstdint>
#include <vector>

// A triangle as the point query tests it: its corners over x and z in
// upward-facing order and the edges between them.
struct moLandOutline
{
    float ax = 0.0f, az = 0.0f, bx = 0.0f, bz = 0.0f, cx = 0.0f, cz = 0.0f;
    float abx = 0.0f, abz = 0.0f, bcx = 0.0f, bcz = 0.0f, cax = 0.0f, caz = 0.0f;
    bool upright = false; // a normal without a y part: under no point

    // The outline over corners already in upward-facing order.
    static moLandOutline over(float ax, float az, float bx, float bz, float cx, float cz, bool upright)
    {
        moLandOutline o;
        o.ax = ax;
        o.az = az;
        o.bx = bx;
        o.bz = bz;
        o.cx = cx;
        o.cz = cz;
        o.abx = bx - ax;
        o.abz = bz - az;
        o.bcx = cx - bx;
        o.bcz = cz - bz;
        o.cax = ax - cx;
        o.caz = az - cz;
        o.upright = upright;
        return o;
    }
};

class moLandCellOutlines
{
public:
    // Lays out the cells (column + row * columns) over the outlines.
    void build(const std::vector<std::vector<std::int32_t>>& cells, const std::vector<moLandOutline>& outlines);
    void clear();
    bool empty() const { return m_start.empty(); }

    // Appends the triangles of the cell that lie over (x, z), in the cell's
    // order, by the same closed test as an outline's.
    void under(std::size_t cell, float x, float z, std::vector<std::int32_t>& triangles) const;

private:
    enum Column
    {
        kAx, kAz, kBx, kBz, kCx, kCz, kAbx, kAbz, kBcx, kBcz, kCax, kCaz, kColumnCount
    };
    static constexpr std::size_t kLanes = 4;

    // Four entries' values, a row a column: one base for the whole group.
    struct alignas(16) Block
    {
        float lanes[kColumnCount][kLanes];
    };

    void push(std::int32_t triangle, const float (&values)[kColumnCount]);

    std::vector<std::uint32_t> m_start; // a cell's first entry; one more than the cells
    std::vector<std::int32_t> m_triangle; // a stand-in's is -1
    std::vector<Block> m_blocks;          // entry e in lane e % kLanes of block e / kLanes
};
