#pragma once
// The land grid's triangles laid out cell by cell for the area query, one
// array a value, so whether each triangle of a cell reaches a circle is
// worked out for the whole cell in one straight pass the compiler can run
// several lanes wide. Every triangle of a cell is kept, in the cell's order.

#include <array>
#include <cstdint>
#include <vector>

struct moLandTriangle;
struct moLandEdges;

class moLandCellReach
{
public:
    // Lays out the cells (column + row * columns) over the triangles and
    // their edges.
    void build(const std::vector<std::vector<std::int32_t>>& cells, const std::vector<moLandTriangle>& triangles,
               const std::vector<moLandEdges>& edges);

    // The square root bound of a radius: the largest float s >= 0 whose
    // rounded square root is at most the radius (below zero when none is,
    // no number for a radius that is none). A root is compared with the
    // radius by comparing the square with it, which gives the same answer
    // for every s >= 0: the rounded square root never falls as s rises.
    static float rootBound(float radius);

    // For entry k of the cell, whether its triangle reaches the circle
    // about (x, z) as moLandDatabase's test says, into reaches[k] (0 or 1);
    // bound is rootBound(radius). The buffer is the layout's own, valid
    // until the next call.
    // Entries whose corners' box lies beyond the radius by a margin far
    // wider than the test's rounding are not tested further: none of their
    // corners or edges could pass.
    const std::int32_t* reaches(std::size_t cell, float x, float z, float radius, float bound) const;

private:
    enum Column
    {
        kX0, kZ0, kX1, kZ1, kX2, kZ2,    // corners as stored
        kEx0, kEz0, kEx1, kEz1, kEx2, kEz2, // corner to next corner
        kUx0, kUz0, kUx1, kUz1, kUx2, kUz2, // those edges' unit directions
        kLong0, kLong1, kLong2,          // 1 where the edge has a length, else 0
        kLowX, kHighX, kLowZ, kHighZ,    // the corners' box over x and z
        kScale,                          // the largest corner coordinate's size; infinite: never passed
        kColumnCount
    };

    std::vector<std::uint32_t> m_start; // a cell's first entry; one more than the cells
    std::array<std::vector<float>, kColumnCount> m_columns;
    mutable std::vector<std::int32_t> m_reaches; // one a cell entry, reused
    mutable std::vector<std::int32_t> m_near;    // the same: whose box may reach the circle
};
