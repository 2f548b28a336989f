/*
 * Checks the flow-file readers and writers against bytes built by hand, in memory and through real
 * files in a temporary folder. The helpers build a header, two grids whose cells are easy to tell
 * apart, and the checks for geometry and for the fallback grid. The tests go from the layout of
 * the cells and the direction bytes, through grids without cells, to refused input and failed
 * writes. Two rules run through them: a reader that returns false leaves a 16 x 16 blank grid
 * behind, and a save that fails leaves the previous file as it was.
 */
#include "framework/flow/enFlowFiles.h"

#include "core/files/enByteReader.h"
#include "core/files/enFileUtil.h"
#include "core/tests/fileTestFolder.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "framework/flow/tests/flowTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <limits>
#include <string>

namespace
{
namespace fs = std::filesystem;
using FlowFiles = fileTest::TempFolder;
using flowTest::FailingFile;
using flowTest::MemoryFile;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The value's bytes as they lie in memory, so the expected files follow the byte order of the
// machine that runs the test.
template <class T>
std::string bytesOf(T value)
{
    std::string bytes(sizeof(T), '\0');
    std::memcpy(bytes.data(), &value, sizeof(T));
    return bytes;
}

// Five fields of four bytes each, which is the 20 that the offsets in these tests start from.
std::string header(float cellSize, std::int32_t nx, std::int32_t nz, float originX, float originZ)
{
    return bytesOf(cellSize) + bytesOf(nx) + bytesOf(nz) + bytesOf(originX) + bytesOf(originZ);
}

// Arrival times that fall toward cell (3, 4) and differ in every cell.
enFlowGrid bowl(int nx, int nz)
{
    enFlowGrid grid;
    grid.allocate(2.5f, nx, nz, -12.0f, 40.0f);
    // The bottom cell (3, 4) holds 0.12. The small i * j term separates cells that would otherwise
    // mirror each other: (2, 4) holds 1.08 and (4, 4) holds 1.16, so swapped or shifted cells show
    // up.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            grid.setValue(i, j, static_cast<float>((i - 3) * (i - 3) + 2 * (j - 4) * (j - 4)) + 0.01f * i * j);
    return grid;
}

enFlowMap speedsOf(int nx, int nz)
{
    enFlowMap speeds;
    speeds.allocate(4.0f, nx, nz);
    speeds.setOrigin(7.5f, -3.25f);
    // Cells with i + j divisible by 3 are blocked, and the others fall off with distance from the
    // origin: (4, 1) holds 1/6.
    for (int i = 0; i < nx; ++i)
        for (int j = 0; j < nz; ++j)
            speeds.setValue(i, j, (i + j) % 3 == 0 ? enFlowMap::kBlocked : 1.0f / static_cast<float>(1 + i + j));
    return speeds;
}

template <class Grid>
void expectGeometry(const Grid& grid, float cellSize, int nx, int nz, float originX, float originZ)
{
    // Exact comparison of floats is right here: the values are stored and copied, not computed.
    EXPECT_EQ(grid.cellSize(), cellSize);
    EXPECT_EQ(grid.nx(), nx);
    EXPECT_EQ(grid.nz(), nz);
    EXPECT_EQ(grid.originX(), originX);
    EXPECT_EQ(grid.originZ(), originZ);
}

template <class Grid, class Cell>
void expectFallback(const Grid& grid, Cell cell)
{
    expectGeometry(grid, 16.0f, 16, 16, 0.0f, 0.0f);
    // Ends this helper when there is no store, because the loop below would go through a null
    // pointer.
    ASSERT_TRUE(grid.hasStore());
    for (Cell value : grid.store()->cells())
        EXPECT_EQ(value, cell);
}

TEST_F(FlowFiles, FlAndSfWriteTheirCellsAsFloatsAndReadBack)
{
    // The folder has to exist first: the writers do not make it, as the save into nofolder further
    // down shows.
    fs::create_directories(m_root / "datascene");
    const enFlowGrid grid = bowl(7, 9);
    ASSERT_TRUE(flowWriteFlFile("datascene\\Set.fl", grid));
    const enFlowMap speeds = speedsOf(5, 3);
    ASSERT_TRUE(flowWriteSfFile("datascene\\Set.sf", speeds));

    const std::string fl = fileTest::readAll(m_root / "datascene/Set.fl");
    ASSERT_EQ(fl.size(), 20u + 4u * 7u * 9u);
    EXPECT_EQ(fl.substr(0, 20), header(2.5f, 7, 9, -12.0f, 40.0f));
    // Here i = 2, nz = 9 and j = 5 give cell 23, at byte 20 + 92 = 112. Unequal nx and nz make a
    // file written with the axes swapped fail.
    EXPECT_EQ(fl.substr(20 + 4 * (2 * 9 + 5), 4), bytesOf(grid.value(2, 5))) << "cell (2, 5) at 20 + 4 (i nz + j)";
    EXPECT_EQ(fl.substr(fl.size() - 4), bytesOf(grid.value(6, 8)));
    const std::string sf = fileTest::readAll(m_root / "datascene/Set.sf");
    ASSERT_EQ(sf.size(), 20u + 4u * 5u * 3u);
    EXPECT_EQ(sf.substr(0, 20), header(4.0f, 5, 3, 7.5f, -3.25f));
    EXPECT_EQ(sf.substr(20 + 4 * (4 * 3 + 1), 4), bytesOf(speeds.value(4, 1)));

    enFlowGrid gridBack;
    // Another case and another slash than the file was saved with: the look-up must find it all
    // the same.
    ASSERT_TRUE(flowReadFlFile("DATASCENE/set.FL", gridBack));
    expectGeometry(gridBack, 2.5f, 7, 9, -12.0f, 40.0f);
    enFlowMap speedsBack;
    ASSERT_TRUE(flowReadSfFile("datascene\\Set.sf", speedsBack));
    expectGeometry(speedsBack, 4.0f, 5, 3, 7.5f, -3.25f);
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 9; ++j)
            EXPECT_EQ(gridBack.value(i, j), grid.value(i, j)) << i << ", " << j;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(speedsBack.value(i, j), speeds.value(i, j)) << i << ", " << j;

    // What was read writes the same bytes again.
    MemoryFile flAgain;
    MemoryFile sfAgain;
    ASSERT_TRUE(flowWriteFl(flAgain, gridBack));
    ASSERT_TRUE(flowWriteSf(sfAgain, speedsBack));
    EXPECT_EQ(flAgain.bytes, fl);
    EXPECT_EQ(sfAgain.bytes, sf);
}

TEST_F(FlowFiles, SflHoldsTheDirectionOfEachCellAsAByteAndReadsBack)
{
    fs::create_directories(m_root / "datascene");
    const enFlowGrid grid = bowl(8, 10);
    ASSERT_TRUE(flowWriteSflFile("datascene\\Set.sfl", grid));

    // The same directions made in memory, to hold the file and flowMakeDirections to one result.
    enFlowDirMap made;
    flowMakeDirections(grid, made);
    const std::string sfl = fileTest::readAll(m_root / "datascene/Set.sfl");
    ASSERT_EQ(sfl.size(), 20u + 8u * 10u);
    EXPECT_EQ(sfl.substr(0, 20), header(2.5f, 8, 10, -12.0f, 40.0f));
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 10; ++j)
        {
            // The expected byte comes from descentAt, not gradientAt. Cells near the border
            // therefore carry the direction of the interior cell they are clamped to, where
            // gradientAt on the border itself would give zero.
            const std::uint8_t expected = enFlowDirMap::encode(grid.descentAt(grid.cellCentre(i, j)));
            ASSERT_EQ(static_cast<std::uint8_t>(sfl[20 + i * 10 + j]), expected) << i << ", " << j;
            EXPECT_EQ(made.store()->at(i, j), expected);
        }

    enFlowDirMap back;
    ASSERT_TRUE(flowReadSflFile("datascene\\Set.sfl", back));
    expectGeometry(back, 2.5f, 8, 10, -12.0f, 40.0f);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(back.store()->at(i, j), made.store()->at(i, j));
    // The bowl's bottom is cell (3, 4): a car east of it is sent mostly west.
    const geF3v east = back.directionAt(back.cellCentre(6, 4));
    // On 8 columns descentAt moves column 6 to column 5. There the time is 4.20 and the lower x
    // neighbour 1.16, so gx = -3.04 / 2.5 = -1.22; along z the lower neighbour is 6.15, so gz =
    // 1.95 / 2.5 = 0.78. As a unit vector x is about -0.84, which leaves only a little room under
    // the limit for the rounding to a byte.
    EXPECT_LT(east.x, -0.8f);
}

TEST(enFlowFiles, SflBytesOfSimpleFields)
{
    // Each field slopes the same way everywhere; descentAt keeps to interior
    // cells, so every byte of the file is the same.
    struct Case
    {
        const char* name;
        std::function<float(int, int)> time;
        // The bytes run from 0 at +z through -x and -z to +x, about 64 for each quarter turn.
        std::uint8_t byte;
    };
    // For the field falling toward +x, the neighbour at i + 1 is lower by 1, so gx = -1 / -1 = 1;
    // the z neighbours are equal to the cell and give 0. The flat field has no direction, and its
    // byte is the same 63 as for -x, so a reader of the file cannot tell the two apart.
    const Case cases[] = {
        {"flat: four equal neighbours give the zero direction", [](int, int) { return 7.0f; }, 63},
        {"falling toward +x", [](int i, int) { return -static_cast<float>(i); }, 191},
        {"falling toward -z", [](int, int j) { return static_cast<float>(j); }, 127},
        {"falling toward +z", [](int, int j) { return -static_cast<float>(j); }, 0},
        {"falling toward -x", [](int i, int) { return static_cast<float>(i); }, 63},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enFlowGrid grid;
        // Both counts must be at least kMinCellsToDescend; on a smaller grid descentAt gives zero
        // everywhere and each case would yield the flat byte.
        grid.allocate(1.0f, 9, 8, 0.0f, 0.0f);
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 8; ++j)
                grid.setValue(i, j, c.time(i, j));
        MemoryFile file;
        ASSERT_TRUE(flowWriteSfl(file, grid));
        ASSERT_EQ(file.bytes.size(), 20u + 72u);
        EXPECT_EQ(file.bytes.substr(20), std::string(72, static_cast<char>(c.byte)));
    }
}

TEST(enFlowFiles, GridsWithoutCellsWriteTheHeaderAlone)
{
    MemoryFile sf;
    // A grid that was never sized has no store, yet it still writes a header, with zero counts and
    // cell size.
    ASSERT_TRUE(flowWriteSf(sf, enFlowMap()));
    EXPECT_EQ(sf.bytes, header(0.0f, 0, 0, 0.0f, 0.0f));

    enFlowMap placed;
    // The origin belongs to the lattice and not to its store, so it reaches the header even
    // without cells.
    placed.setOrigin(3.0f, -4.0f);
    MemoryFile placedFile;
    ASSERT_TRUE(flowWriteSf(placedFile, placed));
    EXPECT_EQ(placedFile.bytes, header(0.0f, 0, 0, 3.0f, -4.0f));

    // As many columns as an int holds, of no cells: no column is walked.
    enFlowGrid wide;
    wide.allocate(1.0f, std::numeric_limits<std::int32_t>::max(), 0, 0.0f, 0.0f);
    MemoryFile wideSfl;
    ASSERT_TRUE(flowWriteSfl(wideSfl, wide));
    EXPECT_EQ(wideSfl.bytes, header(1.0f, std::numeric_limits<std::int32_t>::max(), 0, 0.0f, 0.0f));

    // A sized grid of no cells reads back as one.
    enFlowGrid empty;
    empty.allocate(8.0f, 0, 5, 1.0f, 2.0f);
    MemoryFile fl;
    ASSERT_TRUE(flowWriteFl(fl, empty));
    EXPECT_EQ(fl.bytes, header(8.0f, 0, 5, 1.0f, 2.0f));
    enByteReader bytes(fl.bytes.data(), fl.bytes.size());
    enFlowGrid back;
    // 0 x 5 asks for no cells, so a file of 20 bytes is complete and must not end in the fallback.
    EXPECT_TRUE(flowReadFl(bytes, back));
    expectGeometry(back, 8.0f, 0, 5, 1.0f, 2.0f);
}

TEST_F(FlowFiles, AMissingFileGivesTheFallbackGridAndFalse)
{
    fs::create_directories(m_root / "datascene");
    enFlowDirMap directions;
    // Sized and placed differently from the fallback beforehand, so the check shows that a failed
    // read replaces the old grid and its origin.
    directions.allocate(1.0f, 3, 3, 5.0f, 5.0f);
    EXPECT_FALSE(flowReadSflFile("datascene\\Missing.sfl", directions));
    expectFallback(directions, std::uint8_t{0});

    enFlowGrid grid = bowl(7, 7);
    EXPECT_FALSE(flowReadFlFile("datascene\\Missing.fl", grid));
    expectFallback(grid, 0.0f);

    enFlowMap speeds = speedsOf(2, 2);
    EXPECT_FALSE(flowReadSfFile("nofolder\\Missing.sf", speeds));
    expectFallback(speeds, enFlowMap::kBlocked);

    // A null path is answered like a missing file.
    EXPECT_FALSE(flowReadFlFile(nullptr, grid));
    expectFallback(grid, 0.0f);
}

TEST(enFlowFiles, AHeaderThatFailsGivesTheFallbackGridAndFalse)
{
    // Enough bytes for 2 x 2 cells of either kind, so in the cases with a bad cell size the cell
    // size alone is the reason to refuse.
    const std::string cells20(20, '\x01');
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // Some products mislead: 65536 x 65536 wraps to 0 in 32 bits and would pass for an empty grid,
    // and -2 x -2 gives 4, which the bytes could fill. The lowest int is spelled as a subtraction
    // because 2147483648 is no int literal. In the last case 3 x 7 needs 21 direction bytes and
    // finds 20; the float readers would need 84.
    const Case cases[] = {
        {"100000 x 100000 cells in a 40-byte file", header(1.0f, 100000, 100000, 0.0f, 0.0f) + cells20},
        {"nx x nz beyond an int", header(1.0f, 65536, 65536, 0.0f, 0.0f) + cells20},
        {"negative nx", header(1.0f, -1, 4, 0.0f, 0.0f) + cells20},
        {"negative nz", header(1.0f, 4, -2147483647 - 1, 0.0f, 0.0f) + cells20},
        {"both negative, a positive product", header(1.0f, -2, -2, 0.0f, 0.0f) + cells20},
        {"NaN cell size", header(kNaN, 2, 2, 0.0f, 0.0f) + cells20},
        {"zero cell size", header(0.0f, 2, 2, 0.0f, 0.0f) + cells20},
        {"negative cell size", header(-16.0f, 2, 2, 0.0f, 0.0f) + cells20},
        {"infinite cell size", header(std::numeric_limits<float>::infinity(), 2, 2, 0.0f, 0.0f) + cells20},
        {"a header cut short", header(16.0f, 1, 1, 0.0f, 0.0f).substr(0, 12)},
        {"no bytes", ""},
        {"one byte short of 3 x 7 direction cells", header(1.0f, 3, 7, 0.0f, 0.0f) + std::string(20, '\0')},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each format reads the same bytes through a reader of its own, starting at the first
        // byte.
        enByteReader flBytes(c.bytes.data(), c.bytes.size());
        enFlowGrid grid;
        EXPECT_FALSE(flowReadFl(flBytes, grid));
        expectFallback(grid, 0.0f);

        enByteReader sfBytes(c.bytes.data(), c.bytes.size());
        enFlowMap speeds;
        EXPECT_FALSE(flowReadSf(sfBytes, speeds));
        expectFallback(speeds, enFlowMap::kBlocked);

        enByteReader sflBytes(c.bytes.data(), c.bytes.size());
        enFlowDirMap directions;
        EXPECT_FALSE(flowReadSfl(sflBytes, directions));
        expectFallback(directions, std::uint8_t{0});
    }
}

TEST_F(FlowFiles, AHeaderThatFailsInAFileReadsAsTheFallbackToo)
{
    // The header claims ten thousand million cells, and only 20 bytes follow it.
    fileTest::writeAll(m_root / "datascene/Huge.sfl", header(1.0f, 100000, 100000, 0.0f, 0.0f) + std::string(20, 'x'));
    enFlowDirMap directions;
    EXPECT_FALSE(flowReadSflFile("datascene\\Huge.sfl", directions));
    expectFallback(directions, std::uint8_t{0});
}

TEST(enFlowFiles, AnyFailedWriteMakesTheWriterFail)
{
    const enFlowGrid grid = bowl(7, 7);
    const enFlowMap speeds = speedsOf(3, 3);
    struct Case
    {
        const char* name;
        std::function<bool(enFile&)> write;
    };
    const Case cases[] = {
        {"FL", [&](enFile& file) { return flowWriteFl(file, grid); }},
        {"SF", [&](enFile& file) { return flowWriteSf(file, speeds); }},
        {"SFL", [&](enFile& file) { return flowWriteSfl(file, grid); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The unhindered write comes first, so that the failures below can only come from the file
        // and not from the grid.
        MemoryFile whole;
        EXPECT_TRUE(c.write(whole));
        // The number is how many writes go through before they fail: with 0 the header is lost,
        // with 1 the cells are.
        MemoryFile headerFails(0);
        EXPECT_FALSE(c.write(headerFails));
        MemoryFile cellsFail(1);
        EXPECT_FALSE(c.write(cellsFail));
        EXPECT_EQ(cellsFail.bytes.size(), 20u) << "the header went out, the cells did not";
    }
}

TEST_F(FlowFiles, AFailedCellWriteKeepsThePreviousFile)
{
    fs::create_directories(m_root / "datascene");
    // 7 x 7 here and 9 x 9 for the later save, so even a header that slipped through would change
    // the bytes compared at the end.
    const enFlowGrid previous = bowl(7, 7);
    ASSERT_TRUE(flowWriteFlFile("datascene\\Set.fl", previous));
    ASSERT_TRUE(flowWriteSflFile("datascene\\Set.sfl", previous));
    const std::string fl = fileTest::readAll(m_root / "datascene/Set.fl");
    const std::string sfl = fileTest::readAll(m_root / "datascene/Set.sfl");

    // The same saves, on a disk that fills up at the cells.
    const enFlowGrid next = bowl(9, 9);
    // The wrapper lets the header through to the real file and then fails, so the writer returns
    // false. writeFileSafely must pass that on and leave the earlier file in place, although part
    // of the new one was already written.
    EXPECT_FALSE(writeFileSafely("datascene\\Set.fl", nullptr, [&](enFile& file) {
        FailingFile failing(file, 1);
        return flowWriteFl(failing, next);
    }));
    EXPECT_FALSE(writeFileSafely("datascene\\Set.sfl", nullptr, [&](enFile& file) {
        FailingFile failing(file, 1);
        return flowWriteSfl(failing, next);
    }));
    EXPECT_EQ(fileTest::readAll(m_root / "datascene/Set.fl"), fl);
    EXPECT_EQ(fileTest::readAll(m_root / "datascene/Set.sfl"), sfl);

    // A file that cannot be made writes nothing.
    EXPECT_FALSE(flowWriteSfFile("nofolder\\Set.sf", speedsOf(2, 2)));
    // A failed save must not leave a new folder behind either.
    EXPECT_FALSE(fs::exists(m_root / "nofolder"));
    EXPECT_FALSE(flowWriteFlFile(nullptr, previous));
}

} // namespace
