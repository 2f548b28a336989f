/*
 * Checks the band colours, the pixel layout and the speed range on images in memory, then writes
 * both kinds of image and reads them back through wsGxiReader. The file tests run in a temporary
 * folder, so plain file names are enough there.
 */
#include "tools/flowbuilder/images/enFlowImageWriter.h"

#include "core/graphics/enImage.h"
#include "core/tests/fileTestFolder.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "game/drivers/flow/enFlowColourRamp.h"
#include "resources/images/wsGxiReader.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
// Pixels hold alpha in the top byte, then blue, green and red, so red fills the lowest byte.
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kBlack = 0xFF000000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFFFF0000u;
constexpr std::uint32_t kYellow = 0xFF00FFFFu;
constexpr std::uint32_t kMagenta = 0xFFFF00FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

TEST(enFlowImageWriterTest, ArrivalTimesAreDrawnInBandsFromTheirLowerBound)
{
    struct Case
    {
        float time;
        std::uint32_t colour;
    };
    // A bound belongs to the band it opens: 9.99 is still red and 10 is black.
    const Case cases[] = {
        {0.0f, kRed},        {9.99f, kRed},        {10.0f, kBlack},      {999.9f, kBlack},
        {1000.0f, kGreen},   {1999.0f, kGreen},    {2000.0f, kBlue},     {4000.0f, kYellow},
        {8000.0f, kMagenta}, {16000.0f, kWhite},   {1.0e10f, kWhite},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.time);
        EXPECT_EQ(enFlowImageWriter::flowColour(c.time), c.colour);
    }
}

TEST(enFlowImageWriterTest, APixelPerCellColumnsAlongX)
{
    enFlowGrid flow;
    // The sides differ, so swapped axes would show in the image's size.
    flow.allocate(1.0f, 3, 2, 0.0f, 0.0f);
    flow.setValue(2, 0, 1000.0f);
    flow.setValue(1, 1, 999.9f);
    flow.setValue(0, 1, 20000.0f);
    enImage image;
    enFlowImageWriter::makeFlowImage(flow, image);
    ASSERT_EQ(image.width(), 3);
    ASSERT_EQ(image.height(), 2);
    EXPECT_EQ(image.pixel(2, 0), kGreen);
    EXPECT_EQ(image.pixel(1, 1), kBlack);
    EXPECT_EQ(image.pixel(0, 1), kWhite);
    // This cell was never set; red shows that a new grid's cells start below 10.
    EXPECT_EQ(image.pixel(0, 0), kRed);
}

TEST(enFlowImageWriterTest, SpeedsAreDrawnThroughTheRampOverTheirOwnRange)
{
    enFlowMap speeds;
    speeds.allocate(1.0f, 2, 2);
    speeds.setValue(0, 0, enFlowMap::kBlocked);
    speeds.setValue(1, 0, 0.3f);
    speeds.setValue(0, 1, 0.6f);
    speeds.setValue(1, 1, 1.0f);
    enFlowImageWriter writer;
    EXPECT_EQ(writer.steps(), 0.0f);
    enImage image;
    writer.makeSpeedImage(speeds, image);
    EXPECT_EQ(writer.steps(), 2.0f);
    EXPECT_EQ(writer.minimum(), enFlowMap::kBlocked);
    EXPECT_EQ(writer.maximum(), 1.0f);
    // The expected colours come from the same ramp with the range written out, so this checks the
    // steps and range passed to it, not the ramp itself.
    for (const auto& [i, j] : {std::pair{0, 0}, {1, 0}, {0, 1}, {1, 1}})
    {
        SCOPED_TRACE(i * 2 + j);
        EXPECT_EQ(image.pixel(i, j),
                  flowColourRamp::pack(flowColourRamp::colourOf(speeds.value(i, j), 2.0f, enFlowMap::kBlocked, 1.0f)));
    }
    EXPECT_EQ(image.pixel(0, 0), kWhite) << "blocked";

    enFlowMap empty;
    // The writer and image are used again: the last grid's range must not carry over, and without
    // cells the start values of the scan remain.
    writer.makeSpeedImage(empty, image);
    EXPECT_EQ(image.width(), 0);
    EXPECT_EQ(writer.minimum(), 10000000.0f);
    EXPECT_EQ(writer.maximum(), -10000000.0f);
}

class FlowImageFiles : public fileTest::TempFolder
{
};

TEST_F(FlowImageFiles, ImagesAreWrittenAsGxiFiles)
{
    enFlowGrid flow;
    flow.allocate(1.0f, 4, 3, 0.0f, 0.0f);
    // 1500 lies between 1000 and 2000, so the last pixel must read back green.
    flow.setValue(3, 2, 1500.0f);
    ASSERT_TRUE(enFlowImageWriter::writeFlowImage("flowFL.gxi", flow));
    std::unique_ptr<enImage> read = wsGxiReader().read("flowFL.gxi");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width(), 4);
    EXPECT_EQ(read->height(), 3);
    EXPECT_EQ(read->pixel(3, 2), kGreen);

    enFlowMap speeds;
    speeds.allocate(1.0f, 2, 5);
    enFlowImageWriter writer;
    ASSERT_TRUE(writer.writeSpeedImage("flowSF.gxi", speeds));
    read = wsGxiReader().read("flowSF.gxi");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->width(), 2);
    // No speed was set, so this reads the colour of a cell as allocate left it.
    EXPECT_EQ(read->pixel(1, 4), kWhite);
}
} // namespace
