/*
 * Loads image banks by name from real files in a temporary folder and checks the bank returned,
 * the files left on disk and the log. A small painted grid is saved with a chosen age, sometimes
 * with a map or cache beside it, before the manager is asked for the bank. Age helps decide
 * whether the source is built or the cache read. One resource manager serves a whole test and
 * remembers loaded and failed banks alike, so a second look at the disk needs forgetAll or another
 * name.
 */
#include "resources/managers/enImageBankManager.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/graphics/enImage.h"
#include "core/graphics/enImageBankData.h"
#include "platform/win32/DebugOutput.h"
#include "render/buffers/wsDxTexture.h"
#include "resources/images/enImageBank.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/tests/enResourceFixture.h"
#include "resources/caches/wsDxbWriter.h"
#include "resources/images/wsGxiWriter.h"

namespace
{
namespace fs = std::filesystem;

constexpr std::uint32_t kGridColour = 0xFF00FF00u;
constexpr std::uint32_t kInkColour = 0xFFFFFFFFu;

// A font of two frames, 3 x 2 and 2 x 2, between grid lines.
enImage twoFrameGrid()
{
    // Columns 0, 4 and 7 and rows 0 and 3 are grid, which leaves x 1 to 3 and 5 to 6 on rows 1 and
    // 2: the 3 x 2 and 2 x 2 frames that the size checks below count on.
    const char* rows[] = {"########", "#xxx#xx#", "#xxx#xx#", "########"};
    enImage image(8, 4);
    for (std::int32_t y = 0; y < 4; ++y)
        for (std::int32_t x = 0; x < 8; ++x)
            image.setPixel(x, y, rows[y][x] == '#' ? kGridColour : kInkColour);
    return image;
}

class ImageBanks : public resourceTest::ResourceFolder
{
protected:
    void writeSource(const std::string& file, const enImage& image, int secondsBefore = 0)
    {
        fs::create_directories(m_root / "datagx");
        const std::string path = "datagx/" + file;
        ASSERT_TRUE(wsGxiWriter().write(path.c_str(), image));
        // Stamped after the write, which would itself leave the current time. Counting from
        // m_start makes the gap between two files exactly the difference of their arguments.
        fs::last_write_time(m_root / path, m_start - std::chrono::seconds(secondsBefore));
    }

    const enImageBankData* load(const char* name)
    {
        win32::DebugOutputRecorder packerReports;
        return resources.getImageBank(enName(name));
    }

    std::string gx() const { return enDataFolders::instance().getGxPath(); }
    std::string backslashed(std::string text) const
    {
        for (char& c : text)
            if (c == '/')
                c = '\\';
        return text;
    }

    enResourceManager resources;
};

TEST_F(ImageBanks, GridSourceBuildsPiecesAndACacheThatIsReadBack)
{
    writeSource("font.gxb", twoFrameGrid());
    enLogCapture log;
    const enImageBankData* data = load("font");
    ASSERT_NE(data, nullptr);
    // The order shows that the bank returned is read from the cache just saved, not handed over
    // from the build.
    EXPECT_EQ(log.text(), "Cached image bank out of date or missing. Reading GX image file: [" + gx() +
                              "font.gxb]\nSaved cached image bank: [" + gx() + "font.dxb]\nLoaded cached image bank: [" +
                              backslashed(gx()) + "font.dxb]\n");
    EXPECT_TRUE(fs::exists(m_root / "datagx/font_000_000.dxt"));
    EXPECT_TRUE(fs::exists(m_root / "datagx/font_001_000.dxt"));

    // Sizes are the triangles' extents, not the 4 x 4 pieces'.
    ASSERT_EQ(data->frameCount(), 2u);
    EXPECT_EQ(data->frame(0).size.width, 3);
    EXPECT_EQ(data->frame(0).size.height, 2);
    EXPECT_EQ(data->frame(1).size.width, 2);
    EXPECT_EQ(data->frame(1).size.height, 2);
    ASSERT_NE(data->findFrame(1), nullptr) << "without a map frame i is code i";
    EXPECT_EQ(data->findFrame(1), &data->frame(1));

    const enImageFramePart& part = data->frame(1).glyph.parts().at(0);
    ASSERT_NE(part.texture, 0u);
    const wsDxTexture* texture = resources.getTexture(part.texture);
    ASSERT_NE(texture->image(), nullptr);
    EXPECT_EQ(texture->image()->width(), 4) << "the piece, loaded from its own cache";

    log.clear();
    EXPECT_EQ(load("font"), data) << "loaded once";
    EXPECT_EQ(log.text(), "");
}

TEST_F(ImageBanks, ACachedBankWithAShortPieceIsBuiltAgainFromItsSource)
{
    // What a crash of the machine may leave of a piece saved without a flush,
    // behind a whole bank cache newer than its source.
    writeSource("font.gxb", twoFrameGrid(), 60);
    // The source is 60 s old and this load saves a cache stamped now, so age gives no reason to
    // build again later; only the cut piece does.
    ASSERT_NE(load("font"), nullptr);
    const fs::path piece = m_root / "datagx/font_001_000.dxt";
    const auto wholeSize = fs::file_size(piece);
    // An empty file, and one a single byte short of the header: the second catches a check that
    // only asks whether the piece exists or has content.
    for (const std::uintmax_t left : {std::uintmax_t(0), std::uintmax_t(wsDxTexture::kCacheHeaderBytes - 1)})
    {
        SCOPED_TRACE("the piece cut to " + std::to_string(left) + " bytes");
        fs::resize_file(piece, left);
        resources.forgetAll();
        enLogCapture log;
        const enImageBankData* data = load("font");
        ASSERT_NE(data, nullptr);
        EXPECT_NE(log.text().find("Cached image bank pieces short. Cached image bank out of date or missing."),
                  std::string::npos)
            << log.text();
        EXPECT_EQ(fs::file_size(piece), wholeSize);
        const enImageFramePart& part = data->frame(1).glyph.parts().at(0);
        const wsDxTexture* texture = resources.getTexture(part.texture);
        ASSERT_NE(texture->image(), nullptr);
        EXPECT_EQ(texture->image()->width(), 4) << "the piece, loaded from its cache made again";
    }

    // Whole pieces: the cached bank is read, nothing is built.
    resources.forgetAll();
    enLogCapture log;
    ASSERT_NE(load("font"), nullptr);
    EXPECT_EQ(log.text(), "Loaded cached image bank: [" + backslashed(gx()) + "font.dxb]\n");
}

TEST_F(ImageBanks, MapLinesAssignCodesAndTheLaterLineWins)
{
    writeSource("font.gxb", twoFrameGrid());
    // In order: 65 gets 3, then A, also code 65, replaces it with 4; B1 needs no blank; a lone 65
    // splits into the character 6 and frame 5; the word and the empty line add nothing. Frame -2
    // is kept as 65534, and the last line counts without a line feed.
    writeFile("datagx/font.map", "65 3\r\nA 4\n\tB1\n65\nnothing\n\n300 -2\n7 0");
    const enImageBankData* data = load("font");
    ASSERT_NE(data, nullptr);
    const std::map<std::uint16_t, std::uint16_t> expected = {
        {'6', 5}, {7, 0}, {'A', 4}, {'B', 1}, {300, std::uint16_t(-2)}};
    EXPECT_EQ(data->codes(), expected);
    EXPECT_EQ(data->findFrame('B'), &data->frame(1));
    EXPECT_EQ(data->findFrame('A'), nullptr) << "kept, but its frame does not exist";
}

TEST_F(ImageBanks, AMapLineTooLongForTheLineBufferEndsTheMapTheLastOneToo)
{
    // "65 3" padded with blanks to the length: 256 characters do not fit.
    const auto padded = [](std::size_t length) { return "65 3" + std::string(length - 4, ' '); };
    const struct
    {
        const char* edge;
        std::string text;
        bool mapsTheLongLine;
    } cases[] = {
        {"255 characters, then a line feed", "7 0\n" + padded(255) + "\n", true},
        {"255 characters at the end", "7 0\n" + padded(255), true},
        {"256 characters, then a line feed", "7 0\n" + padded(256) + "\n", false},
        {"256 characters at the end", "7 0\n" + padded(256), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resources.forgetAll(); // the bank is made anew
        writeSource("long.gxb", twoFrameGrid());
        writeFile("datagx/long.map", c.text);
        // A cache left by an earlier round would be newer than the source, which is stamped
        // m_start; removing it makes the load build from this round's map.
        std::filesystem::remove(m_root / "datagx" / "long.dxb");
        const enImageBankData* data = load("long");
        ASSERT_NE(data, nullptr);
        // Expected in all four cases: an overlong line ends the reading, but what was mapped
        // before it stays.
        std::map<std::uint16_t, std::uint16_t> expected = {{7, 0}};
        if (c.mapsTheLongLine)
            expected[65] = 3;
        EXPECT_EQ(data->codes(), expected);
    }
}

TEST_F(ImageBanks, MapLineRules)
{
    const struct
    {
        const char* line;
        bool parses;
        std::int16_t key;
        std::int16_t frame;
    } cases[] = {
        {"65 3", true, 65, 3},    {"A 4", true, 'A', 4},  {"A4", true, 'A', 4},    {"65", true, '6', 5},
        {" \t-1 -7", true, -1, -7}, {"  x  12", true, 'x', 12}, {"", false, 0, 0},  {" \t", false, 0, 0},
        {"A", false, 0, 0},       {"AB", false, 0, 0},    {"\xe9 2", true, -23, 2}, {"70000 1", true, 4464, 1},
    };
    // A line that does not give two numbers is tried as one character and a number: 65 becomes '6'
    // and 5, while AB has no number after the A. Values are cut to signed 16 bits, so 70000
    // becomes 70000 - 65536 = 4464, and the byte 0xE9 is read as a signed character, 233 - 256 =
    // -23.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.line);
        std::int16_t key = 99;
        std::int16_t frame = 99;
        ASSERT_EQ(enImageBankManager::parseMapLine(c.line, key, frame), c.parses);
        if (!c.parses)
            continue;
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(frame, c.frame);
    }
}

TEST_F(ImageBanks, SingleFrameSourceComesFirst)
{
    writeSource("logo.gxb", twoFrameGrid());
    writeSource("logo.gxp", enImage(100, 20));
    const enImageBankData* data = load("logo");
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->frameCount(), 1u);
    EXPECT_EQ(data->frame(0).size.width, 100);
    EXPECT_EQ(data->frame(0).size.height, 20);
    EXPECT_EQ(data->frame(0).glyph.parts().size(), 2u) << "one 128 x 32 piece";
}

TEST_F(ImageBanks, CacheOfAnotherVersionFailsUnlessTheSourceIsNewer)
{
    writeSource("font.gxb", twoFrameGrid(), 100);
    {
        enImageBank old;
        old.frames.emplace_back();
        std::vector<std::uint8_t> bytes = wsDxbWriter([](std::uint32_t) { return enName(); }).encode(old);
        // Only this byte is changed from what the writer made. At 90 s old against the source's
        // 100 the file counts as current, so no build from the source replaces it.
        bytes[4] = 124;
        writeFile("datagx/font.dxb", std::string(bytes.begin(), bytes.end()), 90);
    }
    enLogCapture log;
    EXPECT_EQ(load("font"), nullptr);
    EXPECT_EQ(log.text(), "Cannot load cached image bank: [" + backslashed(gx()) + "font.dxb]\n");
    log.clear();
    EXPECT_EQ(load("font"), nullptr) << "failed for good";
    EXPECT_EQ(log.text(), "");

    writeSource("news.gxb", twoFrameGrid(), 60);
    fs::copy_file(m_root / "datagx/font.dxb", m_root / "datagx/news.dxb");
    // The copy has the same changed byte. At 100 s against the source's 60 it is 40 s older, past
    // the 20 s limit, so a new build replaces it.
    fs::last_write_time(m_root / "datagx/news.dxb", m_start - std::chrono::seconds(100));
    const enImageBankData* rebuilt = load("news");
    ASSERT_NE(rebuilt, nullptr) << "a source more than 20 s newer rebuilds the cache";
    EXPECT_EQ(rebuilt->frameCount(), 2u);
}

TEST_F(ImageBanks, MissingOrUnsafeBanksLogAndStayFailed)
{
    enLogCapture log;
    EXPECT_EQ(load("nothing"), nullptr);
    EXPECT_EQ(log.text(), "Cannot load cached image bank: [" + backslashed(gx()) + "nothing.dxb]\n");
    log.clear();
    EXPECT_EQ(load("../outside"), nullptr);
    // The refusal is the only line: a name that climbs out of the folder does not get as far as
    // the cache message above.
    EXPECT_EQ(log.text(), "enImageBankManager: refused image-bank name [../outside]\n");
}

TEST_F(ImageBanks, UnwritablePieceAbandonsTheBuild)
{
    writeSource("font.gxb", twoFrameGrid());
    fs::create_directories(m_root / "datagx/font_000_000.dxt"); // a folder where the piece goes
    enLogCapture log;
    EXPECT_EQ(load("font"), nullptr);
    // A bank cache left here could make the next load take a bank whose piece was never written.
    // The cache is still tried after the failed build, which gives the last message.
    EXPECT_FALSE(fs::exists(m_root / "datagx/font.dxb"));
    EXPECT_NE(log.text().find("Cannot load cached image bank"), std::string::npos);
}
} // namespace
