/*
 * Checks when the flow loader reads a file and when it hands out the grid it already holds. The
 * tests write small grid files into a temporary scene folder and ask for them by name through the
 * service slot. Files under one name get different cell counts, so nx tells which content was
 * read. The loader logs one line for each attempt to read, so comparing the whole log also counts
 * the reads.
 */
#include "game/drivers/flow/enFlowLoader.h"

#include "core/services/enServiceSlot.h"
#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/scene/enSceneManager.h"
#include "game/drivers/flow/gaFlowLoaderMaker.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

namespace
{
namespace fs = std::filesystem;

// A loader made by the drivers' maker and installed in the slot, as set-up
// does, over a scene folder of the test's own.
class FlowLoaderTest : public fileTest::TempFolder
{
protected:
    // The base class makes the folder first, since m_root is used below. The fixture owns the
    // loader, and the slot gets only a plain pointer to it.
    void SetUp() override
    {
        TempFolder::SetUp();
        // The name table's first use logs its allocation: not in a test's log.
        enName("FlowLoaderTest");
        fs::create_directories(m_root / "datascene");
        m_loader = gaFlowLoaderMaker().make();
        ASSERT_NE(m_loader, nullptr);
        enServiceSlot<enFlowDataService>::instance().install(m_loader.get());
    }

    void TearDown() override
    {
        // The slot is emptied while m_loader is still alive; the fixture's destructor frees the
        // loader later, and the slot must not point to it then.
        enServiceSlot<enFlowDataService>::instance().clear();
        TempFolder::TearDown();
    }

    // Usable only between SetUp and TearDown, while the slot holds a loader.
    static enFlowDataService& service() { return *enServiceSlot<enFlowDataService>::instance().get(); }

    // A direction grid of n x n cells of cell size n, every cell the byte.
    void writeDirections(const char* name, int n, std::uint8_t byte)
    {
        // The file is a 20-byte header, cell size, two counts and two origins of 4 bytes each,
        // followed by one byte per cell: 36 bytes for n = 4. The fill covers the header too, which
        // the copies below then overwrite.
        std::string bytes(20 + n * n, static_cast<char>(byte));
        const float cellSize = static_cast<float>(n);
        const float origin = 0.0f;
        std::memcpy(&bytes[0], &cellSize, 4);
        std::memcpy(&bytes[4], &n, 4);
        std::memcpy(&bytes[8], &n, 4);
        std::memcpy(&bytes[12], &origin, 4);
        std::memcpy(&bytes[16], &origin, 4);
        fileTest::writeAll(m_root / "datascene" / (std::string(name) + ".sfl"), bytes);
    }

    // A flow grid of n x n cells, all 0.
    void writeFlow(const char* name, int n)
    {
        enFlowGrid grid;
        grid.allocate(1.0f, n, n, 0.0f, 0.0f);
        ASSERT_TRUE(flowWriteFlFile(("datascene\\" + std::string(name) + ".fl").c_str(), grid));
    }

    // The loader's wording letter for letter, spelling included, because the tests compare the log
    // as a whole.
    static std::string loaded(const char* name) { return "Flow Loader : " + std::string(name) + " loaded Succesfully\n"; }
    static std::string missing(const char* name)
    {
        return "Flow Loader : " + std::string(name) + " can NOT be loaded the File is Missing\n";
    }

    std::unique_ptr<enFlowDataService> m_loader;
};

TEST_F(FlowLoaderTest, ADirectionGridIsReadOnceForItsName)
{
    writeDirections("DefaultFlow", 4, 64);
    enLogCapture log;
    const enFlowDirMap& first = service().getDirectionGrid(enName("DefaultFlow"));
    EXPECT_EQ(first.nx(), 4);
    EXPECT_EQ(first.store()->at(2, 2), 64);

    // A changed file is not read again while the name is asked for.
    writeDirections("DefaultFlow", 5, 0);
    const enFlowDirMap& second = service().getDirectionGrid(enName("DefaultFlow"));
    // The address alone would not prove that nothing was read, as a loader could refill the same
    // object; the old size of 4 and the single log line do.
    EXPECT_EQ(&second, &first);
    EXPECT_EQ(second.nx(), 4);
    EXPECT_EQ(log.text(), loaded("DefaultFlow"));
}

TEST_F(FlowLoaderTest, AnotherNameReadsAgainAndSoDoesTheFirstAfterIt)
{
    writeDirections("A", 3, 10);
    writeDirections("B", 4, 20);
    enLogCapture log;
    EXPECT_EQ(service().getDirectionGrid(enName("A")).nx(), 3);
    EXPECT_EQ(service().getDirectionGrid(enName("B")).nx(), 4);
    // The new size tells a fresh read from a grid kept since the first request.
    writeDirections("A", 6, 30);
    const enFlowDirMap& again = service().getDirectionGrid(enName("A"));
    EXPECT_EQ(again.nx(), 6) << "read a third time";
    EXPECT_EQ(log.text(), loaded("A") + loaded("B") + loaded("A"));
}

// A request for one kind must not push out the grid held for the other: B's directions keep their
// address after flow grid A is read, and the log shows B loaded once.
TEST_F(FlowLoaderTest, FlowAndDirectionGridsAreKeptApart)
{
    writeDirections("B", 4, 20);
    writeFlow("A", 8);
    enLogCapture log;
    const enFlowDirMap& directions = service().getDirectionGrid(enName("B"));
    const enFlowGrid& flow = service().getFlowGrid(enName("A"));
    EXPECT_EQ(flow.nx(), 8);
    EXPECT_EQ(&service().getDirectionGrid(enName("B")), &directions);
    EXPECT_EQ(&service().getFlowGrid(enName("A")), &flow);
    // The same name of the other kind is its own file.
    EXPECT_EQ(service().getFlowGrid(enName("B")).nx(), 16) << "B.fl is missing";
    EXPECT_EQ(log.text(), loaded("B") + loaded("A") + missing("B"));
}

TEST_F(FlowLoaderTest, AMissingFileGivesTheFallbackGridCachedUnderItsName)
{
    enLogCapture log;
    const enFlowDirMap& fallback = service().getDirectionGrid(enName("Nowhere"));
    // The fallback is 16 by 16 cells of size 16, a size no file in these tests uses.
    EXPECT_EQ(fallback.nx(), 16);
    EXPECT_EQ(fallback.nz(), 16);
    EXPECT_EQ(fallback.cellSize(), 16.0f);
    EXPECT_EQ(fallback.directionAt({40.0f, 0.0f, 40.0f}), geF3v::unitZ);
    // A good file now exists, but the name already has its fallback grid, so the failed read
    // counts as this name's answer until another name is asked for or the grids are dropped.
    writeDirections("Nowhere", 4, 64);
    EXPECT_EQ(&service().getDirectionGrid(enName("Nowhere")), &fallback) << "not tried again";
    EXPECT_EQ(fallback.nx(), 16);
    EXPECT_EQ(log.text(), missing("Nowhere"));
}

TEST_F(FlowLoaderTest, ANameThatLeavesTheSceneFolderOpensNoFile)
{
    // Both would name a good grid outside the scene folder.
    writeDirections("Inside", 4, 64);
    // The copy has 4 cells a side, all 64, so the 16 cells and the 0 expected below show that it
    // was not opened.
    fileTest::writeAll(m_root / "x.sfl", fileTest::readAll(m_root / "datascene/Inside.sfl"));
    enLogCapture log;
    for (const char* name : {"..\\x", "../x", "/x"})
    {
        SCOPED_TRACE(name);
        const enFlowDirMap& grid = service().getDirectionGrid(enName(name));
        EXPECT_EQ(grid.nx(), 16) << "the fallback grid";
        EXPECT_EQ(grid.store()->at(1, 1), 0);
    }
    // Flow requests refuse such names too, which adds the fourth line to the log.
    EXPECT_EQ(service().getFlowGrid(enName("..\\x")).nx(), 16);
    EXPECT_EQ(log.text(), missing("..\\x") + missing("../x") + missing("/x") + missing("..\\x"));
}

// The default name leads to the file called Null, and it is never taken as already loaded, so two
// requests in a row leave two log lines.
TEST_F(FlowLoaderTest, NullIsReadEveryTime)
{
    writeDirections("Null", 5, 0);
    enLogCapture log;
    EXPECT_EQ(service().getDirectionGrid(enName()).nx(), 5);
    EXPECT_EQ(service().getDirectionGrid(enName("Null")).nx(), 5);
    EXPECT_EQ(log.text(), loaded("Null") + loaded("Null"));
}

TEST_F(FlowLoaderTest, DroppingTheGridsMakesTheNextRequestReadAgain)
{
    writeDirections("DefaultFlow", 4, 64);
    writeFlow("DefaultFlow", 7);
    enLogCapture log;
    service().getDirectionGrid(enName("DefaultFlow"));
    service().getFlowGrid(enName("DefaultFlow"));
    // References handed out earlier must not be used after this call, so the test keeps none.
    service().dropGrids();
    writeDirections("DefaultFlow", 9, 0);
    EXPECT_EQ(service().getDirectionGrid(enName("DefaultFlow")).nx(), 9);
    // The flow file has not changed, so its size cannot show a second read; the four lines in the
    // log do.
    EXPECT_EQ(service().getFlowGrid(enName("DefaultFlow")).nx(), 7);
    EXPECT_EQ(log.text(), loaded("DefaultFlow") + loaded("DefaultFlow") + loaded("DefaultFlow") + loaded("DefaultFlow"));
}

TEST_F(FlowLoaderTest, TheSceneResetDropsTheInstalledLoadersGrids)
{
    writeDirections("DefaultFlow", 4, 64);
    enLogCapture log;
    service().getDirectionGrid(enName("DefaultFlow"));
    // Nothing here calls dropGrids directly: the reset has to reach the loader through the slot.
    enSceneManager::instance().resetScene();
    writeDirections("DefaultFlow", 6, 0);
    EXPECT_EQ(service().getDirectionGrid(enName("DefaultFlow")).nx(), 6);
    EXPECT_EQ(log.text(), loaded("DefaultFlow") + loaded("DefaultFlow"));
}

} // namespace
