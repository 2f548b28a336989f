// Fuzz target: bytes fed to the three flow-file readers. Whatever they are,
// a reader either refuses them (the 16 x 16 fallback grid) or gives a grid
// that writes back to the same header and cells, and every look-up on it
// answers a unit vector, the zero vector or +z - never a read outside the
// cells, a NaN heading or an abort under the sanitizers.
//
// The first byte picks how the rest is read: odd, as a whole file; even, as
// a file whose header is shaped from a few bytes (a small grid that the cells
// after it may or may not fill), so that a run without coverage feedback
// still reaches the cells and the look-ups.
#include "core/files/enByteReader.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "framework/flow/tests/flowTestFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace
{
constexpr std::size_t kMaxCellsToWriteDirections = 4096;

void require(bool holds, const char* what)
{
    if (!holds)
    {
        std::fprintf(stderr, "enFlowFiles_fuzz: %s\n", what);
        std::abort();
    }
}

template <class T>
T take(const std::uint8_t* data, std::size_t size, std::size_t& at)
{
    T value{};
    if (at + sizeof(T) <= size)
        std::memcpy(&value, data + at, sizeof(T));
    at += sizeof(T);
    return value;
}

template <class T>
void put(std::string& bytes, T value)
{
    bytes.append(reinterpret_cast<const char*>(&value), sizeof(T));
}

// A header of a small grid, then the rest of the input as cells.
std::string shapedFile(const std::uint8_t* data, std::size_t size)
{
    constexpr std::array<float, 8> kCellSizes = {16.0f, 1.0f, 0.25f, 3.5f, 1e-20f, 1e20f, 0.0f, -2.0f};
    std::size_t at = 1;
    const auto shape = take<std::uint8_t>(data, size, at);
    const auto nx = take<std::uint8_t>(data, size, at);
    const auto nz = take<std::uint8_t>(data, size, at);
    const float originX = take<float>(data, size, at);
    const float originZ = take<float>(data, size, at);
    std::string bytes;
    put(bytes, kCellSizes[shape % kCellSizes.size()]);
    put(bytes, static_cast<std::int32_t>(nx % 16) - (shape & 0x80 ? 1 : 0));
    put(bytes, static_cast<std::int32_t>(nz % 16));
    put(bytes, shape & 0x40 ? originX : static_cast<float>(nx % 7) * 3.0f);
    put(bytes, shape & 0x20 ? originZ : -5.0f);
    if (at < size)
        bytes.append(reinterpret_cast<const char*>(data + at), size - at);
    return bytes;
}

// Points around and inside the grid, and ones no grid holds.
std::vector<geF3v> probes(const enFlowLattice<float>* floats, const enFlowLattice<std::uint8_t>* bytes,
                          const std::string& file)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<geF3v> points = {{0.0f, 0.0f, 0.0f}, {nan, 0.0f, nan}, {inf, 0.0f, -inf}, {-1e30f, 0.0f, 1e30f}};
    const int nx = floats ? floats->nx() : bytes->nx();
    const int nz = floats ? floats->nz() : bytes->nz();
    for (int i : {-1, 0, 1, nx / 2, nx - 1, nx})
        for (int j : {-1, 0, nz / 2, nz})
            points.push_back(floats ? floats->cellCentre(i, j) : bytes->cellCentre(i, j));
    for (std::size_t at = 0; at + 8 <= file.size() && points.size() < 40; at += 8)
    {
        float x = 0.0f;
        float z = 0.0f;
        std::memcpy(&x, file.data() + at, 4);
        std::memcpy(&z, file.data() + at + 4, 4);
        points.push_back({x, 0.0f, z});
    }
    return points;
}

bool unitOrZero(const geF3v& v)
{
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
        return false;
    const float squared = v.x * v.x + v.y * v.y + v.z * v.z;
    return squared == 0.0f || std::fabs(squared - 1.0f) < 1e-3f;
}

template <class Grid>
bool isFallback(const Grid& grid)
{
    return grid.hasStore() && grid.nx() == flowFiles::kFallbackCells && grid.nz() == flowFiles::kFallbackCells &&
           grid.cellSize() == flowFiles::kFallbackCellSize && grid.originX() == 0.0f && grid.originZ() == 0.0f;
}

// What was read writes back to the bytes it came from.
template <class Grid>
void requireRoundTrip(const Grid& grid, const std::string& file, std::size_t cellBytes,
                      bool (*write)(enFile&, const Grid&))
{
    flowTest::MemoryFile back;
    require(write(back, grid), "a grid read does not write");
    const std::size_t length = flowFiles::kHeaderBytes + grid.store()->size() * cellBytes;
    require(back.bytes.size() == length && file.compare(0, length, back.bytes) == 0,
            "a grid read writes other bytes");
}

void checkFl(const std::string& file)
{
    enByteReader bytes(file.data(), file.size());
    enFlowGrid grid;
    if (!flowReadFl(bytes, grid))
    {
        require(isFallback(grid), "a refused FL file gives no fallback grid");
        return;
    }
    requireRoundTrip(grid, file, sizeof(float), &flowWriteFl);
    for (const geF3v& point : probes(&grid, nullptr, file))
    {
        require(unitOrZero(grid.descentAt(point)), "FL descent is no unit vector");
        require(unitOrZero(grid.blendedDescentAt(point)), "FL blended descent is no unit vector");
        require(unitOrZero(grid.lowestNeighbourDirection(point)), "FL lowest neighbour is no unit vector");
    }
    if (grid.store()->size() <= kMaxCellsToWriteDirections)
    {
        flowTest::MemoryFile sfl;
        require(flowWriteSfl(sfl, grid), "an FL grid does not write as SFL");
        require(sfl.bytes.size() == flowFiles::kHeaderBytes + grid.store()->size(), "SFL of another size");
    }
}

void checkSf(const std::string& file)
{
    enByteReader bytes(file.data(), file.size());
    enFlowMap speeds;
    if (!flowReadSf(bytes, speeds))
    {
        require(isFallback(speeds), "a refused SF file gives no fallback grid");
        for (float cell : speeds.store()->cells())
            require(cell == enFlowMap::kBlocked, "a fallback speed cell is not blocked");
        return;
    }
    requireRoundTrip(speeds, file, sizeof(float), &flowWriteSf);
    for (const geF3v& point : probes(&speeds, nullptr, file))
    {
        const enFlowCell cell = speeds.cellOf(point);
        const float value = speeds.valueAt(point);
        if (!speeds.store()->contains(cell.i, cell.j))
            require(value == enFlowMap::kBlocked, "a speed outside the grid is not blocked");
    }
}

void checkSfl(const std::string& file)
{
    enByteReader bytes(file.data(), file.size());
    enFlowDirMap directions;
    if (!flowReadSfl(bytes, directions))
    {
        require(isFallback(directions), "a refused SFL file gives no fallback grid");
        return;
    }
    // SFL cells are written from a flow grid, not from a direction grid: the
    // header and the cells are compared here.
    const std::span<const std::uint8_t> cells = directions.store()->cells();
    require(file.size() >= flowFiles::kHeaderBytes + cells.size() &&
                std::equal(cells.begin(), cells.end(), file.begin() + flowFiles::kHeaderBytes,
                           [](std::uint8_t cell, char byte) { return cell == static_cast<std::uint8_t>(byte); }),
            "SFL cells differ from the file");
    for (const geF3v& point : probes(nullptr, &directions, file))
    {
        const geF3v heading = directions.directionAt(point);
        require(unitOrZero(heading) && heading.lengthSquared() > 0.5f, "SFL heading is no unit vector");
        require(unitOrZero(directions.byteDescentAt(point)), "SFL byte descent is no unit vector");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string file = data[0] & 1 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1)
                                         : shapedFile(data, size);
    checkFl(file);
    checkSf(file);
    checkSfl(file);
    return 0;
}
