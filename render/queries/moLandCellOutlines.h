#pragma once
// The land grid's outlines laid out cell by cell in blocks of four, one row
// of four a coordinate, so the point query tests every triangle of a cell in
// one straight pass that runs four lanes wide. Triangles standing on their
// edge are under no point and are left out; the rest keep their cell's order. Each cell is filled up
// to whole groups of lanes with a stand-in under no point (NaN corners), so
// the query has no odd lanes left over. Given the grid, a crowded cell is
// also split into squares, each keeping the cell's triangles in order less
// those that no point of the square can be under however the test rounds:
// a point in a square is tested against that list alone.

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

// Where the cells lie: cell column + row * columns covers x from
// lowerX + column * cellSize over cellSize, and z the same way.
struct moLandCellGrid
{
    float lowerX = 0.0f;
    float lowerZ = 0.0f;
    int columns = 0;
    float cellSize = 0.0f;
};

class moLandCellOutlines
{
public:
    // A cell with more triangles than this is split into kSplit by kSplit
    // squares.
    static constexpr std::size_t kSplitAbove = 8;
    static constexpr int kSplit = 8;

    // Lays out the cells (column + row * columns) over the outlines.
    void build(const std::vector<std::vector<std::int32_t>>& cells, const std::vector<moLandOutline>& outlines);
    // The same, with the crowded cells split over the grid.
    void build(const std::vector<std::vector<std::int32_t>>& cells, const std::vector<moLandOutline>& outlines,
               const moLandCellGrid& grid);
    void clear();
    bool empty() const { return m_start.empty(); }

    // Appends the triangles of the cell that lie over (x, z), in the cell's
    // order, by the same closed test as an outline's.
    void under(std::size_t cell, float x, float z, std::vector<std::int32_t>& triangles) const;
    // How many entries (stand-ins included) under tests for the point.
    std::size_t tested(std::size_t cell, float x, float z) const;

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

    // A square of a split cell, over x from x0 to x1 and z from z0 to z1.
    struct Square
    {
        double x0, x1, z0, z1;
    };
    static constexpr std::uint32_t kWhole = 0xffffffffu; // a cell not split

    void push(std::int32_t triangle, const float (&values)[kColumnCount]);
    // Appends a run of the outlines (listed ones, stand-ins to whole lanes).
    void pushRun(const std::vector<std::int32_t>& entries, const std::vector<moLandOutline>& outlines);
    void split(std::size_t cell, const std::vector<std::int32_t>& entries, const std::vector<moLandOutline>& outlines,
               std::vector<std::int32_t>& kept);
    Square squareOf(std::size_t cell, int i, int j) const;
    // The run the point is tested against: the cell's square holding it, or
    // the whole cell.
    std::size_t runOf(std::size_t cell, float x, float z) const;

    std::vector<std::uint32_t> m_start; // a run's first entry; runs: the cells, then the squares; one more
    std::vector<std::uint32_t> m_split; // a cell's first square run, or kWhole; empty without a grid
    moLandCellGrid m_grid;
    std::vector<std::int32_t> m_triangle; // a stand-in's is -1
    std::vector<Block> m_blocks;          // entry e in lane e % kLanes of block e / kLanes
};
