/*
 * Moves the three kinds of flow grid between files and memory, and derives the direction grid from
 * a flow grid. The path functions hand the matching stream function to readFile or writeFile,
 * which deal with opening and saving. Each stream reader parses the header, has headerFits judge
 * it, and only then allocates the grid and copies the cells into its store; a refused header ends
 * in flowUseFallback instead. The writers send the header and then the cells, and flowWriteSfl
 * builds a temporary direction grid for its cells.
 */
#include "framework/flow/enFlowFiles.h"

#include "core/files/enByteReader.h"
#include "core/files/enFile.h"
#include "core/files/enFileUtil.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <span>

namespace
{
// The header as it lies in the file.
struct Header
{
    float cellSize = 0.0f;
    std::int32_t nx = 0;
    std::int32_t nz = 0;
    float originX = 0.0f;
    float originZ = 0.0f;
};
// writeHeader sends this struct to the file as raw memory, so its size and field offsets must
// match the file layout exactly. A new or moved field would change the format.
static_assert(sizeof(Header) == flowFiles::kHeaderBytes);
static_assert(offsetof(Header, cellSize) == 0 && offsetof(Header, nx) == 4 && offsetof(Header, nz) == 8);
static_assert(offsetof(Header, originX) == 12 && offsetof(Header, originZ) == 16);

// Cells go to the file in pieces that a 32-bit write count holds.
constexpr std::size_t kWritePiece = std::size_t{1} << 20;

// Fields that could not be read stay 0 (and fail the check).
Header readHeader(enByteReader& bytes)
{
    // The reads advance the reader, so they must stay in file order.
    Header header;
    header.cellSize = bytes.f32();
    header.nx = bytes.i32();
    header.nz = bytes.i32();
    header.originX = bytes.f32();
    header.originZ = bytes.f32();
    return header;
}

// True when the header sizes a grid whose cells, cellBytes each, all follow.
// The cell size is checked too: the look-ups divide by it and make the
// quotient an index.
bool headerFits(const Header& header, enByteReader& bytes, std::size_t cellBytes)
{
    if (bytes.failed() || !std::isfinite(header.cellSize) || !(header.cellSize > 0.0f))
        return false;
    // Zero counts pass: a grid with no cells is a valid file.
    if (header.nx < 0 || header.nz < 0)
        return false;
    // The product is taken in 64 bits because two valid counts can overflow an int: 65536 x 65536
    // is 2^32. Two int32 counts stay below 2^62, so this product cannot overflow. canHold then
    // compares it with the bytes present before anything is allocated.
    const std::int64_t cells = std::int64_t{header.nx} * std::int64_t{header.nz};
    return cells <= std::numeric_limits<int>::max() && bytes.canHold(cells, cellBytes);
}

template <class Cell>
bool readCells(enByteReader& bytes, enFlowCellStore<Cell>& store)
{
    // The cells are copied as raw bytes straight into the store, so floats must have the same byte
    // order in memory as in the file. The span's size comes from the store, which has to be
    // allocated from the checked header first.
    const std::span<Cell> cells = store.cells();
    return bytes.bytes(cells.data(), cells.size_bytes());
}

template <class Grid>
bool writeHeader(enFile& file, const Grid& grid)
{
    const Header header{grid.cellSize(), grid.nx(), grid.nz(), grid.originX(), grid.originZ()};
    return file.write(&header, sizeof(header));
}

// No store: no cells.
template <class Cell>
bool writeCells(enFile& file, const enFlowCellStore<Cell>* store)
{
    if (!store)
        return true;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(store->cells().data());
    const std::size_t size = store->cells().size_bytes();
    // The last piece is whatever remains. A grid of 1024 x 1024 floats is 4 MiB and goes out in
    // four pieces; a store with no cells writes nothing and still succeeds.
    for (std::size_t at = 0; at < size; at += kWritePiece)
    {
        const std::size_t piece = std::min(kWritePiece, size - at);
        if (!file.write(bytes + at, static_cast<std::uint32_t>(piece)))
            return false;
    }
    return true;
}

template <class Grid>
bool readFile(const char* path, Grid& grid, bool (*read)(enByteReader&, Grid&))
{
    // A null path is not passed to readDataFile; an empty enByteFile takes its place.
    const enByteFile file = path ? enByteFile::readDataFile(path) : enByteFile();
    if (!file.loaded())
    {
        flowUseFallback(grid);
        return false;
    }
    enByteReader bytes = file.reader();
    return read(bytes, grid);
}

template <class Grid>
bool writeFile(const char* path, const Grid& grid, bool (*write)(enFile&, const Grid&))
{
    // A null path gives false before any file is touched. The callback's result tells
    // writeFileSafely whether the header and all cells were written.
    return path && writeFileSafely(path, nullptr, [&grid, write](enFile& file) { return write(file, grid); });
}
} // namespace

bool flowReadFl(enByteReader& bytes, enFlowGrid& grid)
{
    const Header header = readHeader(bytes);
    if (!headerFits(header, bytes, sizeof(float)))
    {
        flowUseFallback(grid);
        return false;
    }
    grid.allocate(header.cellSize, header.nx, header.nz, header.originX, header.originZ);
    // Dereferencing the store relies on the allocate just before it.
    return readCells(bytes, *grid.store());
}

bool flowReadSf(enByteReader& bytes, enFlowMap& speeds)
{
    const Header header = readHeader(bytes);
    if (!headerFits(header, bytes, sizeof(float)))
    {
        flowUseFallback(speeds);
        return false;
    }
    speeds.allocate(header.cellSize, header.nx, header.nz);
    // enFlowMap's allocate takes no origin, unlike that of the other two grids, so the header's
    // origin needs its own call.
    speeds.setOrigin(header.originX, header.originZ);
    return readCells(bytes, *speeds.store());
}

bool flowReadSfl(enByteReader& bytes, enFlowDirMap& directions)
{
    const Header header = readHeader(bytes);
    // Cells here are one byte each: a 16 x 16 grid needs 256 bytes after the header, where the
    // float formats need 1024.
    if (!headerFits(header, bytes, sizeof(std::uint8_t)))
    {
        flowUseFallback(directions);
        return false;
    }
    directions.allocate(header.cellSize, header.nx, header.nz, header.originX, header.originZ);
    return readCells(bytes, *directions.store());
}

bool flowWriteFl(enFile& file, const enFlowGrid& grid)
{
    return writeHeader(file, grid) && writeCells(file, grid.store());
}

bool flowWriteSf(enFile& file, const enFlowMap& speeds)
{
    return writeHeader(file, speeds) && writeCells(file, speeds.store());
}

bool flowWriteSfl(enFile& file, const enFlowGrid& grid)
{
    // The header comes from the flow grid and the cells from the direction grid. They agree
    // because flowMakeDirections allocates with the same cell size, counts and origin.
    if (!writeHeader(file, grid))
        return false;
    enFlowDirMap directions;
    flowMakeDirections(grid, directions);
    return writeCells(file, directions.store());
}

void flowMakeDirections(const enFlowGrid& grid, enFlowDirMap& directions)
{
    directions.allocate(grid.cellSize(), grid.nx(), grid.nz(), grid.originX(), grid.originZ());
    // A grid of 2^31 - 1 columns of no cells is a valid file: walk no columns.
    if (directions.store()->size() == 0)
        return;
    // The inner loop runs along z, which is storage order. Each descent is sampled at the cell's
    // own centre and encoded by setDirection; a zero descent is stored as byte 63.
    for (int i = 0; i < grid.nx(); ++i)
        for (int j = 0; j < grid.nz(); ++j)
            directions.setDirection(i, j, grid.descentAt(grid.cellCentre(i, j)));
}

bool flowReadFlFile(const char* path, enFlowGrid& grid)
{
    return readFile(path, grid, &flowReadFl);
}

bool flowWriteFlFile(const char* path, const enFlowGrid& grid)
{
    return writeFile(path, grid, &flowWriteFl);
}

bool flowReadSfFile(const char* path, enFlowMap& speeds)
{
    return readFile(path, speeds, &flowReadSf);
}

bool flowWriteSfFile(const char* path, const enFlowMap& speeds)
{
    return writeFile(path, speeds, &flowWriteSf);
}

bool flowReadSflFile(const char* path, enFlowDirMap& directions)
{
    return readFile(path, directions, &flowReadSfl);
}

bool flowWriteSflFile(const char* path, const enFlowGrid& grid)
{
    return writeFile(path, grid, &flowWriteSfl);
}

void flowUseFallback(enFlowGrid& grid)
{
    // 16 cells of size 16 span 256 units along each axis.
    grid.allocate(flowFiles::kFallbackCellSize, flowFiles::kFallbackCells, flowFiles::kFallbackCells, 0.0f, 0.0f);
}

void flowUseFallback(enFlowMap& speeds)
{
    speeds.allocate(flowFiles::kFallbackCellSize, flowFiles::kFallbackCells, flowFiles::kFallbackCells);
    // The origin is set back to 0 explicitly, since allocate is not given one and the grid may
    // have held another map's origin.
    speeds.setOrigin(0.0f, 0.0f);
}

void flowUseFallback(enFlowDirMap& directions)
{
    directions.allocate(flowFiles::kFallbackCellSize, flowFiles::kFallbackCells, flowFiles::kFallbackCells, 0.0f,
                        0.0f);
}
