/*
 * The Builder constructor does all the work: it sizes the grid, fills a height table, registers
 * colours and a material, then appends ground and box triangles to the model's one triangle list.
 * Mesh nodes hold only a start and a size in that list, so the triangles of each part are added in
 * one unbroken run just before its node. Every random value comes from one generator, so adding,
 * removing or reordering draws changes the model that a seed gives.
 */
#pragma once
// A generated stage as an artist would export it, for the compile tests and
// the bench: a square ground grid of about the given number of triangles
// with gentle height noise under "ground$bsp$landdb" (each triangle with
// its own corners, vertex colours, one textured material), and box-shaped
// walls and posts standing on it, each its own mesh node under "walls$bsp".
// The same size and seed give the same model.

#include "resources/source/moGroup.h"
#include "resources/source/moMesh.h"
#include "resources/source/moModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace moTerrainModel
{
constexpr float kCellSize = 2.0f;  // m
constexpr float kHillHeight = 3.0f; // m, of the long swells
// This is the full spread, so a point moves by at most half of it, 0.075 m, up or down.
constexpr float kNoise = 0.15f;     // m, of each grid point
constexpr int kDefaultBoxes = 300;

class Random
{
public:
    explicit Random(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    // [0, 1)
    float unit()
    {
        // The unsigned arithmetic wraps modulo 2^32 by definition, which keeps the sequence the
        // same on every platform. Dropping the low 8 bits leaves 24, which a float holds exactly,
        // so the quotient cannot round up to 1.
        m_state = m_state * 1664525u + 1013904223u;
        return static_cast<float>(m_state >> 8) / 16777216.0f;
    }

private:
    std::uint32_t m_state;
};

class Builder
{
public:
    Builder(int groundTriangles, std::uint32_t seed, int boxes) : m_random(seed)
    {
        // Each cell gives two triangles, and rounding down keeps the total at or below the
        // request: 1000 gives sqrt(500) = 22.4, so 22 cells a side and 968 triangles. A request of
        // 0 still gives one cell.
        m_cells = std::max(1, static_cast<int>(std::sqrt(groundTriangles / 2.0)));
        m_heights.resize(static_cast<std::size_t>((m_cells + 1) * (m_cells + 1)));
        const float phase = m_random.unit() * 6.0f;
        for (int i = 0; i <= m_cells; ++i)
        {
            for (int k = 0; k <= m_cells; ++k)
            {
                const float x = i * kCellSize, z = k * kCellSize;
                m_heights[index(i, k)] = kHillHeight * std::sin(x * 0.031f + phase) * std::cos(z * 0.027f - phase) +
                                         kNoise * (m_random.unit() - 0.5f);
            }
        }
        m_model->setName("terrain");
        // The order matters: addTriangle's callers refer to these colours as 0 and 1, and its
        // material index 0 means the single material added below.
        m_model->colours.push_back({0.55f, 0.5f, 0.35f, 1.0f});
        m_model->colours.push_back({0.4f, 0.45f, 0.3f, 1.0f});
        moMaterial ground;
        ground.name = "ground";
        ground.parseTags();
        ground.layerUsed[0] = true;
        ground.layers[0].textureName = "ground.tga";
        m_model->materials.push_back(ground);

        // Both calls read m_heights, so the table has to be complete by now.
        addGround();
        addBoxes(boxes);
    }

    // Hands over ownership and leaves the builder without a model, so it can be called only once.
    std::unique_ptr<moModel> take() { return std::move(m_model); }

private:
    // There is one more point than cells along each side, hence the stride of m_cells + 1; both
    // indices may run from 0 to m_cells inclusive.
    std::size_t index(int i, int k) const { return static_cast<std::size_t>(i * (m_cells + 1) + k); }
    geF3v gridPoint(int i, int k) const { return {i * kCellSize, m_heights[index(i, k)], k * kCellSize}; }

    float groundHeight(float x, float z) const
    {
        // Takes the height of the grid point at the cell's lower corner without interpolating: x =
        // 3.9 uses the point at x = 2. Clamping keeps positions off the grid inside the table.
        const int i = std::clamp(static_cast<int>(x / kCellSize), 0, m_cells);
        const int k = std::clamp(static_cast<int>(z / kCellSize), 0, m_cells);
        return m_heights[index(i, k)];
    }

    // A triangle with corners of its own, facing the winding's way.
    void addTriangle(const geF3v& a, const geF3v& b, const geF3v& c, std::int32_t colour)
    {
        // Positions and texture coordinates grow in step, one of each per corner, so the same
        // index serves both.
        const std::int32_t first = m_model->positions.size();
        moTriangle t;
        const geF3v corners[3] = {a, b, c};
        for (int n = 0; n < 3; ++n)
        {
            m_model->positions.append(corners[n]);
            m_model->textureCoordinates.append({corners[n].x / 8.0f, corners[n].z / 8.0f, 0.0f});
            t.V[n] = first + n;
            t.Te[n] = first + n;
            t.C[n] = colour;
        }
        t.M = 0;
        m_model->Triangles.push_back(t);
    }

    void addMesh(moNode& parent, const std::string& name, std::int32_t first)
    {
        auto mesh = std::make_unique<moMesh>();
        mesh->setName(name);
        mesh->Index = first;
        // Counts everything added since first, so the caller must record first before its
        // triangles and call this before adding others.
        mesh->Size = static_cast<std::int32_t>(m_model->Triangles.size()) - first;
        parent.appendChild(std::move(mesh));
    }

    void addGround()
    {
        const std::int32_t first = static_cast<std::int32_t>(m_model->Triangles.size());
        for (int i = 0; i < m_cells; ++i)
        {
            for (int k = 0; k < m_cells; ++k)
            {
                const geF3v a = gridPoint(i, k), b = gridPoint(i + 1, k);
                const geF3v c = gridPoint(i + 1, k + 1), d = gridPoint(i, k + 1);
                // (p0 - p1) × (p0 - p2) points up for this winding.
                addTriangle(a, c, b, 0);
                addTriangle(a, d, c, 1);
            }
        }
        addMesh(*m_model, "ground$bsp$landdb", first);
    }

    // Quads of a box from lo to hi, faces outward.
    void addBox(const geF3v& lo, const geF3v& hi)
    {
        const float x[2] = {lo.x, hi.x}, y[2] = {lo.y, hi.y}, z[2] = {lo.z, hi.z};
        // The corners go round the face in order and are taken by value, since two may be swapped.
        // Exchanging q and s reverses the winding but keeps the diagonal p to r, so both triangles
        // still cover the face. The outward directions assume lo is below hi on each axis.
        auto quad = [&](geF3v p, geF3v q, geF3v r, geF3v s, const geF3v& outward) {
            const geF3v n = cross(p - q, p - r);
            if (dot(n, outward) < 0.0f)
                std::swap(q, s);
            addTriangle(p, q, r, 1);
            addTriangle(p, r, s, 1);
        };
        for (int e = 0; e < 2; ++e)
        {
            const float out = e == 0 ? -1.0f : 1.0f;
            quad({x[e], y[0], z[0]}, {x[e], y[1], z[0]}, {x[e], y[1], z[1]}, {x[e], y[0], z[1]}, {out, 0, 0});
            quad({x[0], y[e], z[0]}, {x[1], y[e], z[0]}, {x[1], y[e], z[1]}, {x[0], y[e], z[1]}, {0, out, 0});
            quad({x[0], y[0], z[e]}, {x[1], y[0], z[e]}, {x[1], y[1], z[e]}, {x[0], y[1], z[e]}, {0, 0, out});
        }
    }

    void addBoxes(int count)
    {
        auto group = std::make_unique<moGroup>();
        group->setName("walls$bsp");
        // The tree now owns the group; the returned pointer is kept as the parent for the box
        // meshes.
        moNode* walls = m_model->appendChild(std::move(group));
        const float size = m_cells * kCellSize;
        for (int n = 0; n < count; ++n)
        {
            const std::int32_t first = static_cast<std::int32_t>(m_model->Triangles.size());
            // Boxes 0, 3, 6 and so on are posts, so the default 300 gives 100 posts and 200 walls.
            const bool post = n % 3 == 0;
            const float cx = (0.05f + 0.9f * m_random.unit()) * size;
            const float cz = (0.05f + 0.9f * m_random.unit()) * size;
            const bool alongX = m_random.unit() < 0.5f;
            // Walls are 4 to 12 m long and 0.5 m thick. A post skips this draw, so changing which
            // boxes are posts shifts all later random values.
            const float half = post ? 0.15f : 2.0f + 4.0f * m_random.unit();
            const float halfX = alongX ? half : 0.25f, halfZ = post ? 0.15f : (alongX ? 0.25f : half);
            // The bottom is sunk 0.5 m below the sampled height, so posts rise 1.5 m and walls 1 m
            // above it.
            const float base = groundHeight(cx, cz) - 0.5f;
            const float top = base + (post ? 2.0f : 1.5f);
            addBox({cx - (post ? 0.15f : halfX), base, cz - halfZ}, {cx + (post ? 0.15f : halfX), top, cz + halfZ});
            char name[32];
            std::snprintf(name, sizeof(name), post ? "post%03d" : "wall%03d", n);
            addMesh(*walls, name, first);
        }
    }

    Random m_random;
    int m_cells = 1;
    std::vector<float> m_heights;
    std::unique_ptr<moModel> m_model = std::make_unique<moModel>();
};

inline std::unique_ptr<moModel> make(int groundTriangles, std::uint32_t seed, int boxes = kDefaultBoxes)
{
    return Builder(groundTriangles, seed, boxes).take();
}
} // namespace moTerrainModel
