// The camera set's parameters: names, round trip, defaults and bounds.

#include "game/race/cameras/gaCameraManagerParams.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

#include <gtest/gtest.h>

namespace
{
// A name is the kind, the number, a blank and then the suffix, which begins with a blank of its
// own; that makes the two blanks. Saved data is looked up by the exact text, so both must stay.
TEST(gaCameraManagerParamsTest, RecordValuesAreNamedByKindNumberAndSuffixWithTwoBlanks)
{
    EXPECT_EQ(gaCameraManagerParams::followName(0, " Dist Front"), "FollowCamera 0  Dist Front");
    EXPECT_EQ(gaCameraManagerParams::fixedName(12, " FOV"), "FixedCamera 12  FOV");
    const gaCameraManagerParams defaults;
    // The default set has counts of 3 and 2 but empty lists. Writing goes by the counts and fills
    // in defaults for records that the lists lack.
    const std::unique_ptr<enXmlElement> element = defaults.writeParams();
    const enParamNode node(element.get());
    float front = 0.0f;
    EXPECT_TRUE(node.getFloat("FollowCamera 0  Dist Front", front));
    EXPECT_EQ(front, 10.0f) << "a record the list lacks is written with the defaults";
    std::int32_t type = -1;
    EXPECT_TRUE(node.getInt("FixedCamera 1  Type", type));
    EXPECT_FALSE(node.getInt("FixedCamera 2  Type", type)) << "two fixed cameras";
    std::int32_t count = 0;
    EXPECT_TRUE(node.getInt("No Follow Cameras", count));
    EXPECT_EQ(count, 3);
}

TEST(gaCameraManagerParamsTest, WrittenRecordsReadBackAndACopyKeepsTheOrbit)
{
    gaCameraManagerParams written;
    written.followCount = 2;
    written.fixedCount = 1;
    // The counts and the list sizes are set to match here, so that the records below are written
    // and none is made up from defaults.
    written.follow.resize(2);
    written.follow[1].distFront = 14.5f;
    written.follow[1].usePitchSystem = true;
    written.follow[1].accel = true;
    written.fixed.resize(1);
    written.fixed[0].type = 4;
    written.fixed[0].flattenDir = true;
    written.fixed[0].fov = 70.0f;
    const std::unique_ptr<enXmlElement> element = written.writeParams();

    gaCameraManagerParams read;
    read.readParams(element.get());
    EXPECT_EQ(read.followCount, 2);
    ASSERT_EQ(read.follow.size(), 2u);
    EXPECT_EQ(read.follow[1].distFront, 14.5f);
    EXPECT_TRUE(read.follow[1].usePitchSystem);
    EXPECT_TRUE(read.follow[1].accel);
    // A field left alone comes back with its default, so record 1's changes did not spill into
    // record 0.
    EXPECT_EQ(read.follow[0].pitchLimitDeg, 50.0f);
    ASSERT_EQ(read.fixed.size(), 1u);
    EXPECT_EQ(read.fixed[0].type, 4);
    EXPECT_TRUE(read.fixed[0].flattenDir);
    EXPECT_EQ(read.fixed[0].fov, 70.0f);

    // Changed after the element was written, so this value can reach the result only through
    // clone().
    written.orbit.distAway = 8.0f;
    const std::unique_ptr<enParams> copy = written.clone();
    const auto& copied = dynamic_cast<const gaCameraManagerParams&>(*copy);
    EXPECT_EQ(copied.orbit.distAway, 8.0f);
    EXPECT_EQ(copied.follow.size(), 2u);
}

TEST(gaCameraManagerParamsTest, CountsFromDataReadNoMoreRecordsThanTheCapAndNoneBelowZero)
{
    struct Case
    {
        std::int32_t count;
        std::size_t records;
    };
    // Below zero gives no records, and two billion, which still fits an int32, gives kMaxRecords.
    // The count itself is kept as read; only the lists are bounded.
    for (const Case& c : {Case{-5, 0}, Case{0, 0}, Case{2000000000, gaCameraManagerParams::kMaxRecords}})
    {
        SCOPED_TRACE(c.count);
        enXmlElement element{enName(gaCameraManagerParams::kClassName)};
        enParamNode node(&element);
        node.setInt("No Follow Cameras", c.count);
        node.setInt("No Fixed Cameras", c.count);
        gaCameraManagerParams read;
        read.readParams(&element);
        EXPECT_EQ(read.followCount, c.count);
        EXPECT_EQ(read.follow.size(), c.records);
        EXPECT_EQ(read.fixed.size(), c.records);
        // Writing goes by the count, which is still -5 or two billion here, so it needs its own
        // bound to come to an end.
        EXPECT_NE(read.writeParams(), nullptr);
    }
    gaCameraManagerParams none;
    none.readParams(nullptr);
    // The default count is 3, so 0 shows that reading from no element overwrites the member and
    // does not leave it alone.
    EXPECT_EQ(none.followCount, 0) << "a missing key reads as 0";
    EXPECT_TRUE(none.follow.empty());
}
}
