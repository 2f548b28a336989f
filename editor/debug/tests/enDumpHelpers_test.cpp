/*
 * Checks the exact text the list dump sends to the log, and the bitwise float search through a
 * table of named cases.
 */
#include "editor/debug/enDumpHelpers.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

TEST(enDumpHelpersTest, Float4ListIsOneIndexedBlock)
{
    std::vector<geF4v> list;
    // Makes the capacity differ from the size, so the expected title line shows 4 beside 2 and a
    // mix-up of the two would fail.
    list.reserve(4);
    list.push_back({1.0f, 2.5f, -3.25f, 0.0f});
    // 0.004 is below half a hundredth, so two decimals print it as 0.00.
    list.push_back({0.004f, 10.0f, 11.0f, 12.0f});
    enLogCapture log;
    dumpGeF4vList(list, "Corners");
    EXPECT_EQ(log.text(), "Corners(Size 2 Capacity 4)\n"
                          "{\n"
                          "   0 [1.00 2.50 -3.25 0.00]\n"
                          "   1 [0.00 10.00 11.00 12.00]\n"
                          "}\n");
}

TEST(enDumpHelpersTest, Float4ListWithoutTitleOrElements)
{
    // An empty vector still gets its title line and an empty pair of braces.
    const std::vector<geF4v> list;
    enLogCapture log;
    dumpGeF4vList(list);
    EXPECT_EQ(log.text(), "geF4v(Size 0 Capacity 0)\n{\n}\n");
}

TEST(enDumpHelpersTest, FloatListMembershipIsBitForBit)
{
    // The list and the searched value copy this one NaN, so their bits agree.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        std::vector<float> list;
        float value;
        bool found;
    };
    const Case cases[] = {
        {"empty list", {}, 0.0f, false},
        {"present", {1.0f, 2.0f, 3.0f}, 2.0f, true},
        {"absent", {1.0f, 2.0f, 3.0f}, 2.5f, false},
        {"0.0 is not -0.0", {-0.0f}, 0.0f, false},
        {"-0.0 is not 0.0", {0.0f}, -0.0f, false},
        {"-0.0 matches itself", {1.0f, -0.0f}, -0.0f, true},
        {"the same NaN matches", {nan}, nan, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(floatListContains(c.list, c.value), c.found);
    }
}

} // namespace
