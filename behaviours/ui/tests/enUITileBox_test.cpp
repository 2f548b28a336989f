/*
 * Checks how a tile box turns its width, height and tile sheet size into runs of tile codes on an
 * entity's 2d part. The fixture registers a plain and a lit image bank; read() feeds one set of
 * sizes to the box, update() draws, and rows() collects what was drawn as positions and codes. Box
 * and entity are shared by the cases within a test, so every read() has to replace the previous
 * sizes completely. Focus comes from the UI broker access, whose active number is compared with
 * the box's UiNo.
 */
#include "behaviours/ui/enUITileBox.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

#include <limits>

namespace
{
constexpr std::int32_t kTileHeight = 16;

class enUITileBoxTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        for (const char* name : {"Frontend/Box", "Frontend/BoxLit"})
        {
            enName bank;
            bank.setFromPath(name);
            // Nine frames serve the 3 by 3 sheet. The bounds test uses far larger sheets, but it
            // compares codes only and needs no frames for them.
            for (int i = 0; i < 9; ++i)
                renderer.banks[bank].addFrame(16, kTileHeight);
        }
        entity = makeEntity();
    }

    void read(std::int32_t width, std::int32_t height, std::int32_t columns, std::int32_t rows)
    {
        enXmlElement element{enName(enUITileBox::kClassName)};
        enParamNode node(&element);
        // FocusShowsTheActiveSheet relies on this number: it makes 2 active for the lit bank and 1
        // for the plain one.
        node.setInt("UiNo", 2);
        node.setString("ImageBank", enName("Frontend/Box"));
        node.setString("ImageBankActive", enName("Frontend/BoxLit"));
        node.setInt("Width", width);
        node.setInt("Height", height);
        node.setInt("Num Source Horizontal Tiles", columns);
        node.setInt("Num Source Vertical Tiles", rows);
        box.readParams(entity, element);
    }

    // Each run with codes as (y, codes).
    std::vector<std::pair<float, std::vector<std::uint16_t>>> rows()
    {
        std::vector<std::pair<float, std::vector<std::uint16_t>>> result;
        for (const en2dRun& run : entity->get2d()->getRuns())
            if (!run.codes.empty())
                result.emplace_back(run.position.y, run.codes);
        return result;
    }

    enEntity* entity = nullptr;
    enUITileBox box;
};

using Rows = std::vector<std::pair<float, std::vector<std::uint16_t>>>;

TEST_F(enUITileBoxTest, SheetRowsAreTurnedUpsideDownIntoTheBox)
{
    read(4, 3, 3, 3);
    box.update(*entity);
    const float th = kTileHeight;
    // A code is sheet row * columns + column, with sheet row 0 at the bottom of the box. The top
    // box row takes sheet row 2, so it starts at 2 * 3 = 6, and a width of 4 repeats the middle
    // column: 6, 7, 7, 8.
    EXPECT_EQ(rows(), (Rows{{0.0f, {6, 7, 7, 8}}, {th, {3, 4, 4, 5}}, {2 * th, {0, 1, 1, 2}}}));
}

TEST_F(enUITileBoxTest, NarrowSheetsLeaveTilesOut)
{
    struct Case
    {
        const char* name;
        std::int32_t width, height, columns, rows;
        Rows expected;
    };
    const float th = kTileHeight;
    // Tiles without a source are left out, not replaced. Width 3 on two columns gives only first
    // and last, and the upper row starts at 1 * 2 = 2. With one sheet row and height 3, only the
    // bottom row is drawn, at y 2 * 16 = 32.
    const std::vector<Case> cases = {
        {"two columns have no middle", 3, 2, 2, 2, {{0.0f, {2, 3}}, {th, {0, 1}}}},
        {"one column has no last", 3, 1, 1, 1, {{0.0f, {0}}}},
        {"one sheet row is only the bottom", 2, 3, 3, 1, {{2 * th, {0, 2}}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        read(c.width, c.height, c.columns, c.rows);
        box.update(*entity);
        EXPECT_EQ(rows(), c.expected);
    }
}

TEST_F(enUITileBoxTest, FocusShowsTheActiveSheet)
{
    read(3, 3, 3, 3);
    enName lit;
    lit.setFromPath("Frontend/BoxLit");
    enUIBrokerAccess::instance().setActive(2);
    box.update(*entity);
    EXPECT_EQ(entity->get2d()->getRuns().back().imageBank, lit);
    enUIBrokerAccess::instance().setActive(1);
    box.update(*entity);
    EXPECT_NE(entity->get2d()->getRuns().back().imageBank, lit);
}

// Sizes from a scene are data: a height whose last row's place overflowed,
// a width of millions that made every update slow, and sheets whose codes
// passed 16 bits are held to 256 tiles, each with a log line; the box then
// draws as one of that size.
TEST_F(enUITileBoxTest, SizesPastTheirBoundsAreHeldAndLogged)
{
    constexpr std::int32_t kLowest = std::numeric_limits<std::int32_t>::min();
    struct Case
    {
        const char* name;
        std::int32_t width, height, columns, rows;
        const char* log;
        std::size_t drawnRows;   // runs with codes
        std::size_t tilesPerRow; // codes of the bottom row
        float lastRowY;          // in tiles
    };
    // The expected figures follow from the held sizes, not the given ones. A height held to 256
    // puts its last row at tile 255, and a sheet held to one column draws one code per row
    // although the box is 4 wide.
    const std::vector<Case> cases = {
        {"lowest height", 3, kLowest, 3, 3, "enUITileBox: \"Height\" of -2147483648 tiles, held to 0\n", 0, 0, 0.0f},
        {"millions wide", 5000000, 2, 3, 3, "enUITileBox: \"Width\" of 5000000 tiles, held to 256\n", 2, 256, 1.0f},
        {"highest height", 2, std::numeric_limits<std::int32_t>::max(), 3, 3,
         "enUITileBox: \"Height\" of 2147483647 tiles, held to 256\n", 256, 2, 255.0f},
        {"negative sheet", 4, 1, -7, 1, "enUITileBox: \"Num Source Horizontal Tiles\" of -7 tiles, held to 1\n", 1, 1,
         0.0f},
        {"huge sheet", 3, 2, 3, 100000, "enUITileBox: \"Num Source Vertical Tiles\" of 100000 tiles, held to 256\n", 2,
         3, 1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Made anew for each case and before read(), which does the logging. The exact comparison
        // below thus also shows that no second value was reported.
        enLogCapture log;
        read(c.width, c.height, c.columns, c.rows);
        EXPECT_EQ(log.text(), c.log);
        box.update(*entity);
        const Rows drawn = rows();
        ASSERT_EQ(drawn.size(), c.drawnRows);
        // The height held to 0 draws nothing, and back() on an empty vector is undefined.
        if (drawn.empty())
            continue;
        EXPECT_EQ(drawn.back().second.size(), c.tilesPerRow);
        EXPECT_EQ(drawn.back().first, c.lastRowY * kTileHeight);
    }
    // Every code of the largest sheet's top row fits its 16 bits.
    read(3, 2, 256, 256);
    box.update(*entity);
    // The top box row takes sheet row 255, which starts at 255 * 256 = 65280 and ends at 65280 +
    // 255 = 65535, the highest 16-bit value. One more sheet row would start at 65536 and no longer
    // fit.
    EXPECT_EQ(rows().front().second, (std::vector<std::uint16_t>{65280, 65281, 65535}));
}
}
