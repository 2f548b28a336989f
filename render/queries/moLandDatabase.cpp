#include "render/queries/moLandDatabase.h"

#include "core/collision/enGroundSource.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr std::size_t kAreaResultRoom = 256;
constexpr std::size_t kFewHits = 16; // sorted in place

// Floor of (v - lower) / cell size, clamped to [0, count - 1]; NaN goes to 0.
int clampedCell(float v, float lower, int count)
{
    const float cell = std::floor((v - lower) / moLandDatabase::kCellSize);
    if (!(cell > 0.0f) || count <= 0)
        return 0;
    if (cell >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(cell);
}

// The edge from a to b in x-z: its unit direction and whether it has a
// length. Taken once a triangle; the area query's distances use it as is.
void describeEdge(const geF3v& a, const geF3v& b, moLandEdges& edges, int edge)
{
    const float ex = b.x - a.x;
    const float ez = b.z - a.z;
    const float length = std::sqrt(ex * ex + ez * ez);
    edges.hasLength[edge] = length > 0.0f;
    edges.ux[edge] = edges.hasLength[edge] ? ex / length : 0.0f;
    edges.uz[edge] = edges.hasLength[edge] ? ez / length : 0.0f;
}

// Nearest to height 0 first, ties in the order found. Without a NaN the
// order is a strict weak one and any stable sort gives the one answer: a few
// hits are sorted in place, with no buffer to take and give back.
void sortByHeight(std::vector<moLandHit>& hits)
{
    auto nearer = [](const moLandHit& l, const moLandHit& r) { return l.absT < r.absT; };
    const bool ordered =
        std::none_of(hits.begin(), hits.end(), [](const moLandHit& hit) { return std::isnan(hit.absT); });
    if (!ordered || hits.size() > kFewHits)
    {
        std::stable_sort(hits.begin(), hits.end(), nearer);
        return;
    }
    for (std::size_t i = 1; i < hits.size(); ++i)
        for (std::size_t j = i; j > 0 && nearer(hits[j], hits[j - 1]); --j)
            std::swap(hits[j], hits[j - 1]);
}

// The closed test over x and z, a point on an edge under the triangle: the
// corners go round upward-facing (the first and last swap when the normal
// does not point up), and a triangle standing on its edge is under nothing.
// The corners and edges are kept once per triangle; the per-point sums and
// products are the same as from the corners.
moLandOutline outlineOf(const moLandTriangle& triangle)
{
    const geF3v* a = &triangle.corners[0];
    const geF3v& b = triangle.corners[1];
    const geF3v* c = &triangle.corners[2];
    if (!(triangle.normal.y >= 0.0f))
        std::swap(a, c);
    return moLandOutline::over(a->x, a->z, b.x, b.z, c->x, c->z, triangle.normal.y == 0.0f);
}

} // namespace

moLandDatabase::moLandDatabase()
{
    m_areaResult.reserve(kAreaResultRoom);
    markLayoutsStale();
}

bool moLandDatabase::gridFor(const geF3v& lower, const geF3v& upper, int& columns, int& rows)
{
    columns = 0;
    rows = 0;
    if (!std::isfinite(lower.x) || !std::isfinite(lower.z) || !std::isfinite(upper.x) || !std::isfinite(upper.z))
        return false;
    // In floats, as every stored grid was counted; two finite corners far
    // apart differ by infinity, which the cap refuses.
    const float width = std::ceil((upper.x - lower.x) / kCellSize);
    const float depth = std::ceil((upper.z - lower.z) / kCellSize);
    // Bounds that were never widened give no grid at all.
    if (width < 0.0f || depth < 0.0f)
        return true;
    // A ground of no width still gets one cell so its triangles can be found.
    const double cells = std::max(1.0, static_cast<double>(width)) * std::max(1.0, static_cast<double>(depth));
    if (!(cells <= static_cast<double>(kMostCells)))
        return false;
    columns = std::max(1, static_cast<int>(width));
    rows = std::max(1, static_cast<int>(depth));
    return true;
}

void moLandDatabase::clearResults()
{
    m_visited.clear();
    m_hits.clear();
    m_areaResult.clear();
}

bool moLandDatabase::reset(const geF3v& lower, const geF3v& upper)
{
    m_lower = lower;
    m_upper = upper;
    m_triangles.clear();
    m_edges.clear();
    clearResults();
    markLayoutsStale();
    const bool fits = gridFor(lower, upper, m_columns, m_rows);
    m_cells.assign(static_cast<std::size_t>(m_columns) * static_cast<std::size_t>(m_rows), {});
    return fits;
}

int moLandDatabase::columnOf(float x) const
{
    return clampedCell(x, m_lower.x, m_columns);
}

int moLandDatabase::rowOf(float z) const
{
    return clampedCell(z, m_lower.z, m_rows);
}

void moLandDatabase::addTriangle(const geF3v& p0, const geF3v& p1, const geF3v& p2, enName material)
{
    const auto index = static_cast<std::int32_t>(m_triangles.size());
    if (!m_cells.empty())
    {
        const int c0 = columnOf(std::min({p0.x, p1.x, p2.x}));
        const int c1 = columnOf(std::max({p0.x, p1.x, p2.x}));
        const int r0 = rowOf(std::min({p0.z, p1.z, p2.z}));
        const int r1 = rowOf(std::max({p0.z, p1.z, p2.z}));
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c)
                m_cells[static_cast<std::size_t>(c + r * m_columns)].push_back(index);
    }

    moLandTriangle triangle;
    triangle.corners[0] = p2;
    triangle.corners[1] = p1;
    triangle.corners[2] = p0;
    const geF3v& a = triangle.corners[0];
    const long double ux = static_cast<long double>(triangle.corners[1].x) - a.x;
    const long double uy = static_cast<long double>(triangle.corners[1].y) - a.y;
    const long double uz = static_cast<long double>(triangle.corners[1].z) - a.z;
    const long double vx = static_cast<long double>(triangle.corners[2].x) - a.x;
    const long double vy = static_cast<long double>(triangle.corners[2].y) - a.y;
    const long double vz = static_cast<long double>(triangle.corners[2].z) - a.z;
    long double nx = uy * vz - uz * vy;
    long double ny = uz * vx - ux * vz;
    long double nz = ux * vy - uy * vx;
    const long double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0.0L)
    {
        nx /= length;
        ny /= length;
        nz /= length;
    }
    triangle.normal = {static_cast<float>(nx), static_cast<float>(ny), static_cast<float>(nz)};
    triangle.d = static_cast<float>(-(nx * a.x + ny * a.y + nz * a.z));
    triangle.name = material.getId();
    m_triangles.push_back(triangle);
    describeTriangle(triangle);
}

bool moLandDatabase::restore(const geF3v& lower, const geF3v& upper, int columns, int rows,
                             std::vector<std::vector<std::int32_t>> cells, std::vector<moLandTriangle> triangles)
{
    // Queries place points by the corners: a grid the corners do not give
    // would send them to cells that are not there.
    int expectedColumns = 0;
    int expectedRows = 0;
    if (!gridFor(lower, upper, expectedColumns, expectedRows) || columns != expectedColumns || rows != expectedRows ||
        static_cast<std::int64_t>(columns) * rows != static_cast<std::int64_t>(cells.size()))
        return false;
    const auto triangleCount = static_cast<std::int64_t>(triangles.size());
    for (const std::vector<std::int32_t>& cell : cells)
        for (const std::int32_t triangle : cell)
            if (triangle < 0 || triangle >= triangleCount)
                return false;
    clearResults();
    m_lower = lower;
    m_upper = upper;
    m_columns = columns;
    m_rows = rows;
    m_cells = std::move(cells);
    markLayoutsStale();
    m_triangles = std::move(triangles);
    m_edges.clear();
    m_edges.reserve(m_triangles.size());
    for (const moLandTriangle& triangle : m_triangles)
        describeTriangle(triangle);
    return true;
}

void moLandDatabase::describeTriangle(const moLandTriangle& triangle)
{
    moLandEdges edges;
    for (int edge = 0; edge < 3; ++edge)
        describeEdge(triangle.corners[edge], triangle.corners[(edge + 1) % 3], edges, edge);
    m_edges.push_back(edges);
    markLayoutsStale();
}

void moLandDatabase::compactCells()
{
    for (auto& list : m_cells)
        list.shrink_to_fit();
}

const std::vector<std::int32_t>& moLandDatabase::cell(int column, int row) const
{
    static const std::vector<std::int32_t> none;
    if (column < 0 || row < 0 || column >= m_columns || row >= m_rows)
        return none;
    return m_cells[static_cast<std::size_t>(column + row * m_columns)];
}

void moLandDatabase::resetVisited()
{
    if (m_visited.size() < m_triangles.size())
        m_visited.assign(m_triangles.size(), 0);
    // Only listed triangles are marked.
    for (const std::int32_t index : m_areaResult)
        m_visited[static_cast<std::size_t>(index)] = 0;
}

void moLandDatabase::markLayoutsStale()
{
    m_cellOutlinesStale = true;
    m_cellReachStale = true;
    m_materialsStale = true;
    m_stamp = enGroundMaterials::newStamp();
}

const std::vector<std::int32_t>& moLandDatabase::materials() const
{
    if (m_materialsStale)
    {
        m_materials.clear();
        for (const moLandTriangle& triangle : m_triangles)
            if (std::find(m_materials.begin(), m_materials.end(), triangle.name) == m_materials.end())
                m_materials.push_back(triangle.name);
        m_materialsStale = false;
    }
    return m_materials;
}

const std::vector<std::int32_t>& moLandDatabase::queryArea(float x, float z, float radius)
{
    resetVisited();
    m_areaResult.clear();
    if (m_cells.empty())
        return m_areaResult;
    if (m_cellReachStale)
    {
        m_cellReach.build(m_cells, m_triangles, m_edges);
        m_cellReachStale = false;
    }
    const float bound = moLandCellReach::rootBound(radius);
    const int c0 = columnOf(x - radius);
    const int c1 = columnOf(x + radius);
    const int r0 = rowOf(z - radius);
    const int r1 = rowOf(z + radius);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
        {
            const auto cell = static_cast<std::size_t>(c + r * m_columns);
            // Worked out for the whole cell at once. A triangle gets the same
            // answer in every cell it is in, so one that reaches is listed
            // where it is first met, and only those need marking.
            const std::int32_t* reaches = m_cellReach.reaches(cell, x, z, radius, bound);
            const std::vector<std::int32_t>& entries = m_cells[cell];
            for (std::size_t k = 0; k < entries.size(); ++k)
            {
                if (reaches[k] == 0)
                    continue;
                const std::int32_t index = entries[k];
                auto& visited = m_visited[static_cast<std::size_t>(index)];
                if (visited != 0)
                    continue;
                visited = 1;
                m_areaResult.push_back(index);
            }
        }
    return m_areaResult;
}

const std::vector<moLandHit>& moLandDatabase::queryPoint(float x, float z) const
{
    m_hits.clear();
    if (m_cells.empty())
        return m_hits;
    if (m_cellOutlinesStale)
    {
        std::vector<moLandOutline> outlines;
        outlines.reserve(m_triangles.size());
        for (const moLandTriangle& triangle : m_triangles)
            outlines.push_back(outlineOf(triangle));
        m_cellOutlines.build(m_cells, outlines, moLandCellGrid{m_lower.x, m_lower.z, m_columns, kCellSize});
        m_cellOutlinesStale = false;
    }
    m_under.clear();
    m_cellOutlines.under(static_cast<std::size_t>(columnOf(x) + rowOf(z) * m_columns), x, z, m_under);
    for (const std::int32_t index : m_under)
    {
        const moLandTriangle& triangle = m_triangles[static_cast<std::size_t>(index)];
        moLandHit hit;
        hit.triangle = index;
        hit.x = x;
        hit.z = z;
        hit.normal = triangle.normal;
        hit.t = (triangle.normal.x * x + triangle.normal.z * z + triangle.d) / triangle.normal.y;
        hit.height = -hit.t;
        hit.absT = std::fabs(hit.t);
        m_hits.push_back(hit);
    }
    sortByHeight(m_hits);
    return m_hits;
}

void moLandDatabase::queryPoint(float x, float z, std::vector<wsDxLandHit>& hits) const
{
    hits.clear();
    for (const moLandHit& hit : queryPoint(x, z))
    {
        const char* text = enName::fromId(m_triangles[static_cast<std::size_t>(hit.triangle)].name).getText();
        hits.push_back({hit.height, text != nullptr ? text : ""});
    }
}
