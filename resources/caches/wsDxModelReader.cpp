/*
 * Turns the bytes of a compiled-model cache into a wsDxModel, or into null at the first thing that
 * does not fit. Both entry points end in parse, which matches the header, then loops over tags and
 * hands each known one to readSection. The section readers take their payload from the shared
 * reader, whose position is the only link between them, and hang the result on the model. parse
 * also sets the texture folder and the switch counter, which the node records use while the mesh
 * section is read. indicesAreValid has the last word before the model is handed out.
 */
#include "resources/caches/wsDxModelReader.h"

#include "core/files/enByteReader.h"
#include "render/model/wsDxGroupNode.h"
#include "render/model/wsDxModel.h"
#include "collision/bsp/moBspTree.h"
#include "resources/caches/moBspStream.h"
#include "resources/caches/moHullStream.h"
#include "resources/managers/resources_local.h"
#include "resources/caches/wsDxModelFormat.h"

#include <set>

namespace
{
namespace f = wsDxModelFormat;

// Size of a stored int32, which is also the least any counted list takes: its own count.
constexpr std::size_t kDxModelReaderIntBytes = 4;
// Three int32 of a grid cell entry, 3 * 4 bytes.
constexpr std::size_t kTripleBytes = 12;

// Leaves the reader just behind the eight header bytes, where parse expects the first tag.
bool headerMatches(enByteReader& in)
{
    // Both values are read before ok() is asked, so one test covers a file too short for either.
    const std::int32_t magic = in.i32();
    const std::int32_t version = in.i32();
    return in.ok() && magic == f::kMagic && version == f::kVersion;
}

// Does not report a short read: callers must test in.ok() before they rely on the point.
geF3v readPoint(enByteReader& in)
{
    const float x = in.f32();
    const float y = in.f32();
    const float z = in.f32();
    return {x, y, z};
}

// Must list the same tags as the switch in readSection. A tag left out here would cost only its
// four bytes, and its payload would then be read as further tags.
bool isKnownTag(std::int32_t tag)
{
    for (const std::int32_t known : {f::kMesh, f::kAnimation, f::kTriangleList, f::kTriangleGrid, f::kBspTree, f::kHulls,
                                     f::kCylinder, f::kBounds, f::kLandDatabase, f::kBoinds})
        if (tag == known)
            return true;
    return false;
}

// Creates the collision part on first use, so its sections share one object whatever their order,
// and a model without such sections keeps a null pointer, which indicesAreValid tests for.
wsDxModelCollision& collisionOf(wsDxModel& model)
{
    if (!model.collision)
        model.collision = std::make_unique<wsDxModelCollision>();
    return *model.collision;
}
} // namespace

bool wsDxModelReader::checkFile(const char* path)
{
    const enByteFile file = enByteFile::readDataFile(path);
    if (!file.loaded())
        return false;
    enByteReader reader = file.reader();
    return headerMatches(reader);
}

std::unique_ptr<wsDxModel> wsDxModelReader::read(const char* path)
{
    const enByteFile file = enByteFile::readDataFile(path);
    if (!file.loaded())
        return nullptr;
    enByteReader reader = file.reader();
    // The folder goes in front of each texture name as it is, so it comes from the path of the
    // cache itself.
    return parse(reader, folderOf(path));
}

std::unique_ptr<wsDxModel> wsDxModelReader::parse(enByteReader& in, const std::string& folder)
{
    m_folder = folder;
    if (!headerMatches(in))
        return nullptr;
    auto model = std::make_unique<wsDxModel>();
    // Switch numbers start at 0 for each model, so one reader can parse several files in turn.
    m_nextSwitch = 0;
    std::set<std::int32_t> seen;
    // No lengths, no end marker: the data ends where a tag cannot be read.
    while (in.remaining() >= sizeof(std::int32_t))
    {
        const std::int32_t tag = in.i32();
        if (!isKnownTag(tag))
            continue; // costs its four bytes, as the game reads it
        // The writer never repeats a section: a repeated one is corruption.
        if (!seen.insert(tag).second || !readSection(tag, in, *model) || !in.ok())
            return nullptr;
    }
    // Waits for the end because a triangle list may stand before the mesh whose vertices it names.
    if (!indicesAreValid(*model))
        return nullptr;
    model->size = static_cast<std::uint32_t>(in.size());
    return model;
}

bool wsDxModelReader::readSection(std::int32_t tag, enByteReader& in, wsDxModel& model)
{
    switch (tag)
    {
    case f::kMesh:
        return readMesh(in, model);
    case f::kAnimation:
        return readAnimation(in, model);
    case f::kTriangleList:
        return readTriangleList(in, model);
    case f::kTriangleGrid:
        return readTriangleGrid(in, model);
    case f::kBspTree:
        // collisionOf has made the collision part by the time the next line looks through the
        // plain pointer. A null tree fails the whole file.
        collisionOf(model).bspTree = moBspStream::read(in);
        return model.collision->bspTree != nullptr;
    case f::kHulls:
        collisionOf(model).hulls = moHullStream::read(in);
        return model.collision->hulls != nullptr;
    case f::kCylinder:
    {
        auto cylinder = std::make_unique<moCylinderTemplate>();
        cylinder->radius = in.f32();
        cylinder->length = in.f32();
        collisionOf(model).cylinder = std::move(cylinder);
        return in.ok();
    }
    case f::kBounds:
        return readBounds(in, model);
    case f::kLandDatabase:
        return readLandDatabase(in, model);
    case f::kBoinds:
        return readBoinds(in, model);
    // Not reached from parse, which filters the tags through isKnownTag first.
    default:
        return true;
    }
}

// Reads the vertex arrays, the texture sets, the indices and then the node tree. One count n
// governs positions, normals, colours and each texture set, so these arrays have equal lengths.
bool wsDxModelReader::readMesh(enByteReader& in, wsDxModel& model)
{
    auto mesh = std::make_unique<wsDxMesh>();
    const std::int32_t n = in.i32();
    auto positions = in.array<geF3v>(n);
    auto normals = in.array<geF3v>(n);
    auto colours = in.array<std::uint32_t>(n);
    if (!positions || !normals || !colours)
        return false;
    mesh->positions = std::move(*positions);
    mesh->normals = std::move(*normals);
    mesh->colours = std::move(*colours);
    // Sets of no vertices hold nothing: they are read as none.
    const std::int32_t sets = in.i32();
    // The bytes needed are sets times n pairs of coordinates. With n = 0 that product bounds
    // nothing, so the test is left out and the loop below does not run, however large the set
    // count is.
    if (sets < 0 || (n > 0 && !in.canHold(sets, static_cast<std::size_t>(n) * sizeof(geF2v))))
        return false;
    for (std::int32_t s = 0; n > 0 && s < sets; ++s)
    {
        auto set = in.array<geF2v>(n);
        if (!set)
            return false;
        mesh->textureSets.push_back(std::move(*set));
    }
    auto indices = in.array<std::uint16_t>(in.i32());
    if (!indices)
        return false;
    mesh->indices = std::move(*indices);
    // The stored root becomes the only child of a new, empty group.
    mesh->root = std::make_unique<wsDxGroupNode>();
    // The reference outlives the move on the next line: moving the pointer to the mesh leaves the
    // mesh and its root where they are.
    wsDxNode& root = *mesh->root;
    // The mesh must be in the model before readNode runs, because wrapBoindChildren measures
    // vertices through model.mesh.
    model.mesh = std::move(mesh);
    return readNode(in, model, root, 0);
}

bool wsDxModelReader::readAnimation(enByteReader& in, wsDxModel& model)
{
    const std::int32_t count = in.i32();
    // Even an empty frame takes four bytes for its count, so that is the least size per frame.
    if (!in.canHold(count, kDxModelReaderIntBytes))
        return false;
    auto animation = std::make_unique<wsDxAnimation>();
    for (std::int32_t i = 0; i < count; ++i)
    {
        const std::int32_t n = in.i32();
        // Negative counts are taken as empty too. The null entry keeps later frames at their
        // numbers: counts 8, 0, 8 give frames 0 and 2 with points and a null frame 1.
        if (n <= 0)
        {
            animation->append(nullptr); // an empty frame stays missing
            continue;
        }
        auto points = in.array<geF3v>(n);
        if (!points)
            return false;
        auto frame = std::make_unique<geF3vArray>();
        frame->reserve(n);
        for (const geF3v& p : *points)
            frame->append(p);
        animation->append(std::move(frame));
    }
    model.animation = std::move(animation);
    return in.ok();
}

bool wsDxModelReader::readTriangleList(enByteReader& in, wsDxModel& model)
{
    // The values are vertex indices. They are checked in indicesAreValid, not here.
    auto values = in.array<std::int32_t>(in.i32());
    if (!values)
        return false;
    auto list = std::make_unique<enIntArray>();
    list->init(static_cast<int>(values->size()));
    for (std::size_t i = 0; i < values->size(); ++i)
        list->setAt(static_cast<int>(i), (*values)[i]);
    collisionOf(model).triangles = std::move(list);
    return true;
}

// Rebuilds the cell grid from its stored measures and one list of index triples per cell. Nothing
// is attached to the model until restore has accepted the whole set.
bool wsDxModelReader::readTriangleGrid(enByteReader& in, wsDxModel& model)
{
    const float cellSize = in.f32();
    const geF3v extent = readPoint(in);
    in.skip(6 * kDxModelReaderIntBytes); // reserved
    const geF3v origin = readPoint(in);
    const geF3v maximum = readPoint(in);
    geI3v counts;
    counts.i = in.i32();
    counts.j = in.i32();
    counts.k = in.i32();
    const std::int32_t layer = in.i32();
    const std::int32_t total = in.i32();
    if (!in.canHold(total, kDxModelReaderIntBytes))
        return false;
    // The layer size is redundant and serves as a check: counts of 4 and 3 need a layer of 12. The
    // product is formed in 64 bits so that large counts cannot overflow into a match.
    if (static_cast<std::int64_t>(layer) != std::int64_t{counts.i} * counts.j)
        return false;
    std::vector<moCellGrid::Cell> cells(static_cast<std::size_t>(total));
    for (moCellGrid::Cell& cell : cells)
    {
        const std::int32_t k = in.i32();
        // Tested before the resize, so a corrupt count cannot ask for more memory than the file
        // could fill.
        if (!in.canHold(k, kTripleBytes))
            return false;
        cell.resize(static_cast<std::size_t>(k));
        for (geI3v& item : cell)
        {
            item.i = in.i32();
            item.j = in.i32();
            item.k = in.i32();
        }
    }
    auto grid = std::make_unique<moCellGrid>();
    // The file stores the extent before the origin, while restore takes the origin first.
    if (!in.ok() || !grid->restore(cellSize, origin, extent, maximum, counts, std::move(cells)))
        return false;
    collisionOf(model).triangleGrid = std::move(grid);
    return true;
}

bool wsDxModelReader::readBounds(enByteReader& in, wsDxModel& model)
{
    auto bounds = std::make_unique<wsDxModelBounds>();
    bounds->centre = readPoint(in);
    bounds->radius = in.f32();
    // Derived rather than stored: a radius of 3 gives 9.
    bounds->radiusSquared = bounds->radius * bounds->radius;
    bounds->boxMinimum = readPoint(in);
    bounds->boxMaximum = readPoint(in);
    model.bounds = std::move(bounds);
    return in.ok();
}

// Reads the grid of cells, then the name table, then the triangles. The names come before the
// triangles because each triangle refers to one by its position in that table.
bool wsDxModelReader::readLandDatabase(enByteReader& in, wsDxModel& model)
{
    // Queries place points by the built-in cell size: another one cannot be used.
    if (in.f32() != moLandDatabase::kCellSize)
        return false;
    const std::int32_t columns = in.i32();
    const std::int32_t rows = in.i32();
    const geF3v lower = readPoint(in);
    const geF3v upper = readPoint(in);
    // The corners decide where queries look: they must give exactly the stored grid.
    int cornerColumns = 0;
    int cornerRows = 0;
    // Each cell takes at least its four-byte count, so 3 columns by 2 rows need 24 bytes left. The
    // product is widened to 64 bits before it is tested.
    if (!moLandDatabase::gridFor(lower, upper, cornerColumns, cornerRows) || columns != cornerColumns ||
        rows != cornerRows || !in.canHold(std::int64_t{columns} * rows, kDxModelReaderIntBytes))
        return false;
    std::vector<std::vector<std::int32_t>> cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    for (std::vector<std::int32_t>& cell : cells)
    {
        auto numbers = in.array<std::int32_t>(in.i32());
        if (!numbers)
            return false;
        cell = std::move(*numbers);
    }
    const std::int32_t nameCount = in.i32();
    if (!in.canHold(nameCount, kDxModelReaderIntBytes))
        return false;
    std::vector<enName> names;
    for (std::int32_t i = 0; i < nameCount; ++i)
    {
        const std::int32_t length = in.i32();
        if (length < 1)
            return false;
        const std::optional<std::string> text = in.text(length);
        // A zero byte inside the text would end the name early, since the name is built from a C
        // string.
        if (!text || holdsZeroByte(*text))
            return false;
        names.push_back(enName(text->c_str()));
    }
    const std::int32_t triangleCount = in.i32();
    // A triangle takes 56 bytes: 36 for the corners, 4 for the name number, 12 for the normal and
    // 4 for d.
    if (!in.canHold(triangleCount, f::kLandTriangleBytes))
        return false;
    std::vector<moLandTriangle> triangles(static_cast<std::size_t>(triangleCount));
    for (moLandTriangle& triangle : triangles)
    {
        for (geF3v& corner : triangle.corners)
            corner = readPoint(in);
        const std::int32_t name = in.i32();
        if (name < 0 || name >= nameCount)
            return false;
        // The stored number is only valid within this file, so the triangle keeps the id of the
        // name instead.
        triangle.name = names[static_cast<std::size_t>(name)].getId();
        triangle.normal = readPoint(in);
        triangle.d = in.f32();
    }
    auto land = std::make_unique<moLandDatabase>();
    if (!in.ok() || !land->restore(lower, upper, columns, rows, std::move(cells), std::move(triangles)))
        return false;
    model.landDatabase = std::move(land);
    return true;
}

bool wsDxModelReader::readBoinds(enByteReader& in, wsDxModel& model)
{
    const std::int32_t count = in.i32();
    // A boind takes at least eight bytes: the count of its points and the count of its nodes.
    if (!in.canHold(count, 2 * kDxModelReaderIntBytes))
        return false;
    auto list = std::make_unique<wsDxBoindList>();
    list->boinds.resize(static_cast<std::size_t>(count));
    for (wsDxBoind& boind : list->boinds)
    {
        const std::int32_t points = in.i32();
        if (!in.canHold(points, f::kBoindPointBytes))
            return false;
        boind.outline.resize(static_cast<std::size_t>(points));
        for (wsDxBoindPoint& point : boind.outline)
        {
            point.position = readPoint(in);
            point.second = readPoint(in);
            point.neighbour = in.i32();
            // With 3 boinds the values -1 to 2 pass; -1 is the only one accepted that is not an
            // index into the list.
            if (point.neighbour < -1 || point.neighbour >= count)
                return false;
        }
        auto nodes = in.array<std::int32_t>(in.i32());
        if (!nodes)
            return false;
        // The node numbers are checked in indicesAreValid, since the mesh tree they refer to may
        // not have been read yet.
        boind.nodes = std::move(*nodes);
    }
    model.boinds = std::move(list);
    return in.ok();
}
