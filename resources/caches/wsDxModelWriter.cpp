/*
 * Encodes a model into one growing byte sink and saves the finished bytes in a single call. The
 * mesh goes first, and each optional part follows behind its own tag constant; an absent part
 * leaves neither tag nor bytes, so the tags alone tell which parts are there. Variable-length
 * lists go behind a count. The order of the put calls is the file layout, so a change to any
 * sequence here has to be matched wherever the cache is read.
 */
#include "resources/caches/wsDxModelWriter.h"

#include "collision/bsp/moBspNode.h"
#include "collision/bsp/moCellGrid.h"
#include "render/model/wsDxModel.h"
#include "resources/caches/enCacheFile.h"
#include "resources/caches/moBspStream.h"
#include "resources/caches/moHullStream.h"
#include "resources/caches/wsDxModelFormat.h"

#include <algorithm>
#include <span>

namespace
{
void putPoint(const geF3v& p, enByteSink& out)
{
    out.put(p.x);
    out.put(p.y);
    out.put(p.z);
}

void putPoints(const std::vector<geF3v>& points, enByteSink& out)
{
    for (const geF3v& p : points)
        putPoint(p, out);
}

// Stores the grid's dimensions and then its cells in index order. A cell's number is not written,
// so its place in the sequence is the only thing that identifies it.
void writeTriangleGrid(moCellGrid& grid, enByteSink& out)
{
    out.put(grid.cellSize());
    putPoint(grid.extent(), out);
    // Six zero integers stand between the extent and the origin. They are part of the layout:
    // leaving them out would shift every later field.
    for (int reserved = 0; reserved < 6; ++reserved)
        out.put(std::int32_t{0});
    putPoint(grid.origin(), out);
    putPoint(grid.maximum(), out);
    const geI3v& counts = grid.counts();
    out.put(counts.i);
    out.put(counts.j);
    out.put(counts.k);
    // The product is derived from the two counts before it: counts of 10, 4 and 3 store 40 here.
    out.put(counts.i * counts.j);
    out.put(static_cast<std::int32_t>(grid.cellCount()));
    for (int c = 0; c < grid.cellCount(); ++c)
    {
        const moCellGrid::Cell& cell = *grid.cellAt(c);
        // An empty cell still stores its count of 0, which keeps the cells after it at their right
        // index.
        out.put(static_cast<std::int32_t>(cell.size()));
        for (const geI3v& item : cell)
        {
            out.put(item.i);
            out.put(item.j);
            out.put(item.k);
        }
    }
}
} // namespace

std::vector<std::uint8_t> wsDxModelWriter::encode(const wsDxModel& model) const
{
    namespace f = wsDxModelFormat;
    enByteSink out;
    out.put(f::kMagic);
    out.put(f::kVersion);
    out.put(f::kMesh);
    writeMesh(model, out);
    if (model.animation)
    {
        out.put(f::kAnimation);
        writeAnimation(model, out);
    }
    // No tag is put here, because a model can have several collision parts and writeCollision tags
    // each of them itself.
    writeCollision(model, out);
    if (model.bounds)
    {
        out.put(f::kBounds);
        writeBounds(model, out);
    }
    if (model.landDatabase)
    {
        out.put(f::kLandDatabase);
        writeLandDatabase(*model.landDatabase, out);
    }
    if (model.boinds)
    {
        out.put(f::kBoinds);
        writeBoinds(model, out);
    }
    return out.bytes;
}

bool wsDxModelWriter::write(const char* path, const wsDxModel& model) const
{
    // encode dereferences the mesh without a check, so this test has to come first. A model
    // without a mesh gives false and no file is saved.
    if (!model.mesh)
        return false;
    const std::vector<std::uint8_t> bytes = encode(model);
    return enCacheFile::save(path, bytes.data(), bytes.size());
}

void wsDxModelWriter::writeMesh(const wsDxModel& model, enByteSink& out) const
{
    const wsDxMesh& mesh = *model.mesh;
    // The position count is stored once and also rules the normals, the colours and every texture
    // set, which carry no counts of their own. Entries beyond it in a longer array are dropped.
    const auto n = static_cast<std::int32_t>(mesh.positions.size());
    out.put(n);
    putPoints(mesh.positions, out);
    // Arrays shorter than the positions are padded, so every array has N entries.
    for (std::int32_t v = 0; v < n; ++v)
        putPoint(v < static_cast<std::int32_t>(mesh.normals.size()) ? mesh.normals[v] : geF3v(), out);
    // With 4 positions and 2 colours, the two stored colours are followed by two zeros.
    for (std::int32_t v = 0; v < n; ++v)
        out.put(v < static_cast<std::int32_t>(mesh.colours.size()) ? mesh.colours[v] : std::uint32_t{0});
    // Sets of no vertices hold nothing: a mesh without vertices stores none.
    const auto sets = n > 0 ? static_cast<std::int32_t>(mesh.textureSets.size()) : 0;
    out.put(sets);
    // The span is either all the sets or none, so the loop always matches the count just written.
    for (const std::vector<geF2v>& set : std::span(mesh.textureSets).first(static_cast<std::size_t>(sets)))
    {
        for (std::int32_t v = 0; v < n; ++v)
        {
            const geF2v uv = v < static_cast<std::int32_t>(set.size()) ? set[v] : geF2v{};
            out.put(uv.x);
            out.put(uv.y);
        }
    }
    out.put(static_cast<std::int32_t>(mesh.indices.size()));
    for (const std::uint16_t index : mesh.indices)
        out.put(index);
    // A mesh without a tree is written as a group node with no children, so a node record follows
    // the indices in either case.
    if (mesh.root)
        writeNode(model, *mesh.root, out);
    else
    {
        out.put(wsDxModelFormat::kGroupNode);
        out.put(std::int32_t{0});
    }
}

void wsDxModelWriter::writeAnimation(const wsDxModel& model, enByteSink& out)
{
    const wsDxAnimation& frames = *model.animation;
    out.put(static_cast<std::int32_t>(frames.size()));
    for (int f = 0; f < frames.size(); ++f)
    {
        const geF3vArray* frame = frames.frame(f);
        // A missing frame is stored as one with no points instead of being skipped, so the frame
        // count holds and later frames keep their numbers.
        const int n = frame ? frame->size() : 0;
        out.put(static_cast<std::int32_t>(n));
        for (int v = 0; v < n; ++v)
            putPoint((*frame)[v], out);
    }
}

// The parts are independent of each other: each is tested and tagged on its own, in this fixed
// order. A model without collision data adds nothing to the file.
void wsDxModelWriter::writeCollision(const wsDxModel& model, enByteSink& out)
{
    namespace f = wsDxModelFormat;
    if (!model.collision)
        return;
    const wsDxModelCollision& collision = *model.collision;
    if (collision.triangles)
    {
        out.put(f::kTriangleList);
        out.put(static_cast<std::int32_t>(collision.triangles->getSize()));
        for (int i = 0; i < collision.triangles->getSize(); ++i)
            out.put(collision.triangles->getAt(i));
    }
    if (collision.triangleGrid)
    {
        out.put(f::kTriangleGrid);
        writeTriangleGrid(*collision.triangleGrid, out);
    }
    if (collision.bspTree)
    {
        out.put(f::kBspTree);
        moBspStream::write(*collision.bspTree, out);
    }
    if (collision.hulls)
    {
        out.put(f::kHulls);
        moHullStream::write(*collision.hulls, out);
    }
    if (collision.cylinder)
    {
        out.put(f::kCylinder);
        out.put(collision.cylinder->radius);
        out.put(collision.cylinder->length);
    }
}

void wsDxModelWriter::writeBounds(const wsDxModel& model, enByteSink& out)
{
    const wsDxModelBounds& bounds = *model.bounds;
    putPoint(bounds.centre, out);
    out.put(bounds.radius);
    putPoint(bounds.boxMinimum, out);
    putPoint(bounds.boxMaximum, out);
}

// Builds the name table that writeLandDatabase stores and indexes into. Each triangle searches the
// names found so far, so the cost grows with triangles times distinct names. Triangles named A, B,
// A give the table A, B.
std::vector<std::string> wsDxModelWriter::collectSurfaceNames(const moLandDatabase& land)
{
    std::vector<std::string> names;
    for (const moLandTriangle& triangle : land.triangles())
    {
        const char* text = enName::fromId(triangle.name).getText();
        // A name without text counts as the empty string, which takes one table entry like any
        // other name.
        const std::string name = text ? text : "";
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    }
    return names;
}

// Writes the cell grid, then the surface-name table, then the triangles. The cells refer to
// triangles by number, so the triangles must go out in the order land.triangles() gives them.
void wsDxModelWriter::writeLandDatabase(const moLandDatabase& land, enByteSink& out)
{
    out.put(moLandDatabase::kCellSize);
    out.put(static_cast<std::int32_t>(land.columns()));
    out.put(static_cast<std::int32_t>(land.rows()));
    putPoint(land.lower(), out);
    putPoint(land.upper(), out);
    for (int row = 0; row < land.rows(); ++row)
    {
        for (int column = 0; column < land.columns(); ++column)
        {
            // Cells go row by row with the column changing fastest: with 3 columns, column 1 of
            // row 1 is the fifth cell written, after 3 + 1 others.
            const std::vector<std::int32_t>& cell = land.cell(column, row);
            out.put(static_cast<std::int32_t>(cell.size()));
            for (const std::int32_t triangle : cell)
                out.put(triangle);
        }
    }
    const std::vector<std::string> names = collectSurfaceNames(land);
    out.put(static_cast<std::int32_t>(names.size()));
    for (const std::string& name : names)
        out.putText(name);
    out.put(static_cast<std::int32_t>(land.triangles().size()));
    for (const moLandTriangle& triangle : land.triangles())
    {
        for (const geF3v& corner : triangle.corners)
            putPoint(corner, out);
        const char* text = enName::fromId(triangle.name).getText();
        // The null text has to become the empty string just as in collectSurfaceNames. Then the
        // search finds each name, and the stored value is its position in the table: 0, 1, 0 for
        // triangles named A, B, A.
        const auto at = std::find(names.begin(), names.end(), std::string(text ? text : ""));
        out.put(static_cast<std::int32_t>(at - names.begin()));
        putPoint(triangle.normal, out);
        out.put(triangle.d);
    }
}

// Each entry holds two lists of separate lengths, so each list has its own count: first the
// outline points, then the node numbers.
void wsDxModelWriter::writeBoinds(const wsDxModel& model, enByteSink& out)
{
    const std::vector<wsDxBoind>& boinds = model.boinds->boinds;
    out.put(static_cast<std::int32_t>(boinds.size()));
    for (const wsDxBoind& boind : boinds)
    {
        out.put(static_cast<std::int32_t>(boind.outline.size()));
        for (const wsDxBoindPoint& point : boind.outline)
        {
            putPoint(point.position, out);
            putPoint(point.second, out);
            out.put(point.neighbour);
        }
        out.put(static_cast<std::int32_t>(boind.nodes.size()));
        for (const std::int32_t node : boind.nodes)
            out.put(node);
    }
}
