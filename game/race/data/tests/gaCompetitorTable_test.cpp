// The competitor table: every field at its key and type, numbers without a
// separator, the defaults of a competitor never written, and names read
// through the shared buffer.

#include "game/race/data/gaCompetitorTable.h"

#include "game/race/data/tests/gaBrokerTest.h"

#include <functional>
#include <string>
#include <vector>

namespace
{
// The table is one shared instance, so a value set in one test could reach the next if the base
// class did not empty the broker around each.
class gaCompetitorTableTest : public gaBrokerTest
{
protected:
    gaCompetitorTable& table = gaCompetitorTable::instance();
};

using Table = gaCompetitorTable;
} // namespace

// Checks the type at a path spelled out in full as well as the round trip: a setter and getter
// sharing a wrong path would pass the round trip alone.
TEST_F(gaCompetitorTableTest, EveryFieldLiesAtItsKeyWithItsTypeAndReadsBack)
{
    struct Case
    {
        const char* path;
        enXmlData::Type type;
        std::function<void(Table&)> set;
        std::function<bool(Table&)> readsBack;
    };
    // No value here is its type's default, so a getter that found nothing would fail. 95.5 and
    // 512.25 are exact in binary, which lets the floats be compared with ==. The two-digit index
    // 10 shows that the whole number enters the path.
    const std::vector<Case> cases = {
        {"RaceData/Competitor10/Name", enXmlData::kString, [](Table& t) { t.setCompetitorName(10, "Ilse Varga"); },
         [](Table& t) { return std::string(t.getCompetitorName(10)) == "Ilse Varga"; }},
        {"RaceData/Competitor10/CarID", enXmlData::kInt, [](Table& t) { t.setCompetitorCarId(10, 5); },
         [](Table& t) { return t.getCompetitorCarId(10) == 5; }},
        {"RaceData/Competitor10/CarClass", enXmlData::kInt, [](Table& t) { t.setCompetitorCarClass(10, 2); },
         [](Table& t) { return t.getCompetitorCarClass(10) == 2; }},
        {"RaceData/Competitor10/DriverID", enXmlData::kInt, [](Table& t) { t.setCompetitorDriverId(10, 31); },
         [](Table& t) { return t.getCompetitorDriverId(10) == 31; }},
        {"RaceData/Competitor10/RaceTime", enXmlData::kFloat, [](Table& t) { t.setCompetitorRaceTime(10, 95.5f); },
         [](Table& t) { return t.getCompetitorRaceTime(10) == 95.5f; }},
        {"RaceData/Competitor10/TotalTime", enXmlData::kFloat, [](Table& t) { t.setCompetitorTotalTime(10, 512.25f); },
         [](Table& t) { return t.getCompetitorTotalTime(10) == 512.25f; }},
        {"RaceData/Competitor10/RacePosition", enXmlData::kInt, [](Table& t) { t.setCompetitorRacePosition(10, 3); },
         [](Table& t) { return t.getCompetitorRacePosition(10) == 3; }},
        {"RaceData/Competitor10/TotalPosition", enXmlData::kInt,
         [](Table& t) { t.setCompetitorTotalPosition(10, 4); },
         [](Table& t) { return t.getCompetitorTotalPosition(10) == 4; }},
        {"RaceData/Competitor10/RacePoints", enXmlData::kInt, [](Table& t) { t.setCompetitorRacePoints(10, 2); },
         [](Table& t) { return t.getCompetitorRacePoints(10) == 2; }},
        {"RaceData/Competitor10/TotalPoints", enXmlData::kInt, [](Table& t) { t.setCompetitorTotalPoints(10, 9); },
         [](Table& t) { return t.getCompetitorTotalPoints(10) == 9; }},
        {"RaceData/VehicleClass", enXmlData::kInt, [](Table& t) { t.setVehicleClass(1); },
         [](Table& t) { return t.getVehicleClass() == 1; }},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.path);
        test.set(table);
        EXPECT_EQ(broker.getEntry(enName(test.path))->getType(), test.type);
        EXPECT_TRUE(test.readsBack(table));
    }
    // Would read 5 if the index were cut to its first digit.
    EXPECT_EQ(table.getCompetitorCarId(1), 0) << "competitor 10 is no competitor 1";
    EXPECT_EQ(table.getCompetitorCarId(0), 0);
}

TEST_F(gaCompetitorTableTest, ACompetitorNeverWrittenReadsEmpty)
{
    EXPECT_EQ(table.getCompetitorRaceTime(4), 0.0f);
    EXPECT_EQ(table.getCompetitorTotalPoints(4), 0);
    EXPECT_STREQ(table.getCompetitorName(4), "Null");
    // The name read above left an entry behind, so the result of findEntry is used without a null
    // test. That the entry is still empty shows that "Null" was not stored.
    EXPECT_TRUE(broker.findEntry(enName("RaceData/Competitor4/Name").getId())->isEmpty());
    // An Int under the name's key: the getter must fall back to "Null" rather than turn 3 into
    // text.
    broker.setInt(enName("RaceData/Competitor4/Name"), 3);
    EXPECT_STREQ(table.getCompetitorName(4), "Null") << "a value of another type";
}

TEST_F(gaCompetitorTableTest, NamesReadBackAsSetThroughOneSharedBuffer)
{
    // An empty name must stay empty and not become "Null"; the third holds a backslash and an n,
    // not a line break, and the last has letters outside ASCII.
    const char* const names[] = {"Ilse Varga", "", "Name with blanks and a \\n", "Ødegård"};
    for (std::int32_t competitor = 0; competitor < 4; ++competitor)
        table.setCompetitorName(competitor, names[competitor]);
    for (std::int32_t competitor = 0; competitor < 4; ++competitor)
    {
        // Copied into a string at once, because the next read reuses the buffer behind the
        // pointer.
        const std::string name = table.getCompetitorName(competitor);
        EXPECT_EQ(name, names[competitor]);
    }
    const char* first = table.getCompetitorName(0);
    const std::string kept = first;
    // After this call first may show another name, so only kept is compared.
    table.getCompetitorName(3);
    EXPECT_EQ(kept, "Ilse Varga") << "a copy outlives the next read";
}
