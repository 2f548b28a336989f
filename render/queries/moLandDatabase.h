#pragma once
// The ground triangles of a compiled model on a 20-unit grid over x and z:
// tyre tracks and shadows ask for the triangles around a point, water and
// the surface cache for the triangles under a point and their heights.
// Built once by the model compiler, then only queried (main thread).

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "render/queries/moLandCellOutlines.h"
#include "render/queries/moLandCellReach.h"
#include "render/queries/wsDxLandQuery.h"

#include <cstdint>
#include <vector>

// One ground triangle; fourteen 32-bit words as the model cache keeps them.
struct moLandTriangle
{
    geF3v corners[3];       // the source triangle's corners in reverse order
    geF3v normal;           // unit normal of (c1 - c0) x (c2 - c0)
    float d = 0.0f;         // normal . p + d = 0 on the plane
    std::int32_t name = 0;  // enName id of the material's name
};
static_assert(sizeof(moLandTriangle) == 14 * 4, "a land triangle is fourteen words");

// One triangle under a queried point; nine 32-bit words.
struct moLandHit
{
    std::int32_t triangle = 0;
    float x = 0.0f;
    float height = 0.0f; // -t: the plane's y at the point
    float z = 0.0f;
    geF3v normal;
    float t = 0.0f;
    float absT = 0.0f;
};
static_assert(sizeof(moLandHit) == 9 * 4, "a land hit is nine words");

// A triangle's edges in x-z as the area query measures them: the unit
// direction from each corner to the next, and whether the edge has a length.
struct moLandEdges
{
    float ux[3] = {};
    float uz[3] = {};
    bool hasLength[3] = {};
};

class moLandDatabase : public wsDxLandQuery
{
public:
    static constexpr float kCellSize = 20.0f;
    // Far beyond any track's ground (a square of 40 km); corners that ask for
    // more are a stray vertex or bad data, not ground.
    static constexpr std::int64_t kMostCells = std::int64_t{1} << 22;

    moLandDatabase();

    // The grid over the corners: 0 by 0 for corners never widened (upper
    // below lower), at least one cell along an axis of no width. False for
    // corners that are not finite or ask for more than kMostCells cells.
    static bool gridFor(const geF3v& lower, const geF3v& upper, int& columns, int& rows);
    // Drops every triangle and makes an empty grid covering the corners;
    // false, and no grid, when gridFor refuses them.
    bool reset(const geF3v& lower, const geF3v& upper);
    // Adds a triangle given in source order; it lands in every cell its x-z
    // box touches.
    void addTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2, enName material);
    // Takes a database as the model cache stores it (cell size kCellSize).
    // False, the database left as it was, when the corners do not give
    // exactly the stored columns and rows, the cells do not fit them, or a
    // cell names a triangle that is not there.
    bool restore(const geF3v& lower, const geF3v& upper, int columns, int rows,
                 std::vector<std::vector<std::int32_t>> cells, std::vector<moLandTriangle> triangles);
    // Trims every cell list to its length once building is over.
    void compactCells();

    // The triangles whose x-z shape reaches the circle; overwritten by the
    // next area query.
    const std::vector<std::int32_t>& queryArea(float x, float z, float radius);
    // The triangles under (x, z), nearest to height 0 first; overwritten by
    // the next point query.
    const std::vector<moLandHit>& queryPoint(float x, float z) const;
    void queryPoint(float x, float z, std::vector<wsDxLandHit>& hits) const override;

    const std::vector<moLandTriangle>& triangles() const { return m_triangles; }
    // Every material a triangle names, each once in the order first met: no
    // query finds a material that is not here.
    const std::vector<std::int32_t>& materials() const;
    // Changes with every edit, and no other database has held it: equal
    // stamps mean the same materials.
    std::uint64_t stamp() const { return m_stamp; }
    const std::vector<std::int32_t>& cell(int column, int row) const;
    int columns() const { return m_columns; }
    int rows() const { return m_rows; }
    const geF3v& lower() const { return m_lower; }
    const geF3v& upper() const { return m_upper; }

private:
    int columnOf(float x) const;
    int rowOf(float z) const;
    void resetVisited();
    void clearResults();
    // Both cell layouts are made again at their next query.
    void markLayoutsStale();
    // The edges of the triangle just stored or restored.
    void describeTriangle(const moLandTriangle& triangle);

    mutable std::vector<moLandHit> m_hits;
    std::vector<std::vector<std::int32_t>> m_cells; // column + row * columns
    std::vector<std::int32_t> m_areaResult;
    int m_columns = 0;
    int m_rows = 0;
    geF3v m_lower;
    geF3v m_upper;
    std::vector<std::uint8_t> m_visited;
    std::vector<moLandTriangle> m_triangles;
    std::vector<moLandEdges> m_edges;      // one a triangle, for the area query
    // The outlines laid out by cell, made again at the first point query
    // after the triangles or the grid change.
    mutable moLandCellOutlines m_cellOutlines;
    mutable bool m_cellOutlinesStale = true;
    mutable std::vector<std::int32_t> m_under; // the point query's triangles, reused
    // The area query's layout, made again at its first query after a change.
    moLandCellReach m_cellReach;
    bool m_cellReachStale = true;
    // The materials, made again at their first ask after a change.
    mutable std::vector<std::int32_t> m_materials;
    mutable bool m_materialsStale = true;
    std::uint64_t m_stamp = 0;
};
