// The results pages: ranking, the texts of each column, the totals kept in
// the competitor table, and where select leads after each kind of race.

#include "game/frontend/afterrace/gaFEScreenRaceResultsAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "game/frontend/afterrace/tests/gaAfterRaceScreenTools.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaProgress.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// One car of a test race; its place in the vector becomes its slot in the race and in the
// competitor table.
struct resultsCar
{
    std::int32_t driver;
    std::int32_t car;
    bool finished;
    float time;
};

// Copies a broker list into plain strings so that a whole column can be compared at once. A list
// that does not exist gives an empty vector too, so an empty result does not tell the two apart.
std::vector<std::string> resultsList(const char* key)
{
    std::vector<std::string> texts;
    const enStringList* list = enBroker::instance().getStringList(enName(key));
    if (list != nullptr)
        for (const enString& text : *list)
            texts.emplace_back(text.getText() != nullptr ? text.getText() : "");
    return texts;
}

std::string resultsText(std::int32_t id, std::int32_t variant) { return gaLocal::instance().textVariant(id, variant); }

// Sets up a race as the results screen finds it. The competitor table receives only the driver and
// car ids; its race times, totals and points are left to the test or to the page being built.
void resultsSetRace(std::int32_t raceType, const std::vector<resultsCar>& cars)
{
    gaRaceData& race = gaRaceData::instance();
    race.setRaceType(raceType);
    race.setNumCars(static_cast<std::int32_t>(cars.size()));
    for (std::size_t i = 0; i < cars.size(); ++i)
    {
        const auto slot = static_cast<std::int32_t>(i);
        race.setCarDriverId(slot, cars[i].driver);
        race.setCarId(slot, cars[i].car);
        race.setCarFinished(slot, cars[i].finished);
        race.setCarTime(slot, cars[i].time);
        // The ids go into both stores under the same slot, so a row names the same driver and car
        // whichever of them a page reads.
        gaCompetitorTable::instance().setCompetitorDriverId(slot, cars[i].driver);
        gaCompetitorTable::instance().setCompetitorCarId(slot, cars[i].car);
    }
}
} // namespace

class gaFEScreenRaceResultsTest : public gaAfterRaceScreenWorld
{
};

// Hundredths are cut off, not rounded: 59.999 stays 00:59:99 and does not become a full minute.
// Minutes are not limited to two digits, so 6000 seconds print as 100:00:00. Points run 4, 3, 2,
// 1, and from the fifth rank on there are none.
TEST(gaFEScreenRaceResultsRules, TimesArePrintedInSinglePrecisionAndANonFinisherAsDashes)
{
    const struct
    {
        float seconds;
        const char* text;
    } cases[] = {{0.0f, "00:00:00"}, {61.25f, "01:01:25"}, {59.999f, "00:59:99"}, {3599.5f, "59:59:50"},
                 {6000.0f, "100:00:00"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        EXPECT_STREQ(gaFEScreenRaceResultsAI::formatTime(c.seconds).getText(), c.text);
    }
    // The mark for a car that did not finish must come out as a text, never as a very long time.
    EXPECT_EQ(std::string(gaFEScreenRaceResultsAI::formatTime(gaRaceResultRow::kNotFinished).getText()),
              resultsText(11, 1));
    const std::int32_t points[] = {4, 3, 2, 1, 0, 0};
    for (std::int32_t rank = 0; rank < 6; ++rank)
        EXPECT_EQ(gaFEScreenRaceResultsAI::pointsForRank(rank), points[rank]);
}

// Times and points are chosen to collide. By time, slots 1 and 3 (40 s) come before 0 and 2 (50
// s), each pair in its old order. By points, slot 2 leads with 3 in spite of its slower time, and
// the three rows with 2 points go by time: 1, 3, then 0.
TEST(gaFEScreenRaceResultsRules, EqualRowsKeepTheirOrderAndEqualPointsGoToTheSmallerTime)
{
    std::vector<gaRaceResultRow> rows(4);
    const float times[] = {50.0f, 40.0f, 50.0f, 40.0f};
    const std::int32_t points[] = {2, 2, 3, 2};
    for (std::int32_t i = 0; i < 4; ++i)
    {
        rows[i].slot = i;
        rows[i].time = times[i];
        rows[i].points = points[i];
    }
    // The first sort works on a copy, so the second one also starts from slot order; otherwise its
    // ties would show the order left by the first.
    std::vector<gaRaceResultRow> byTime = rows;
    gaFEScreenRaceResultsAI::sortRows(byTime, false);
    const std::int32_t timeOrder[] = {1, 3, 0, 2};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(byTime[i].slot, timeOrder[i]) << i;
    gaFEScreenRaceResultsAI::sortRows(rows, true);
    const std::int32_t pointsOrder[] = {2, 1, 3, 0};
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(rows[i].slot, pointsOrder[i]) << i;
}

// Slot 0 did not finish, so it ranks last although its stored 10 s is the smallest time. Slots 1
// and 2 tie at 61.25 s and keep their slot order. The drivers are player 1, network car 2 (id 42)
// and one that is neither, and each gets its name from a different source.
TEST_F(gaFEScreenRaceResultsTest, RaceTimesRankFinishersFirstAndNameEveryKindOfDriver)
{
    broker.setStringText("Settings/Player1Name", "ANNA");
    // A network name may contain percent signs; it must reach the list unchanged and not be read
    // as a print format.
    broker.setStringText("Network/Car2/Name", "%s%n");
    resultsSetRace(2, {{30, 1, false, 10.0f}, {42, 2, true, 61.25f}, {9, 3, true, 61.25f}});
    gaFrontendSettings::instance().setRaceResultsType(0);
    startScreen<gaFEScreenRaceResultsAI>();

    EXPECT_EQ(resultsList("Frontend/RaceResults/PositionList"), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(resultsList("Frontend/RaceResults/Position2List"),
              (std::vector<std::string>{resultsText(11, 20), resultsText(11, 21), resultsText(11, 22)}));
    EXPECT_EQ(resultsList("Frontend/RaceResults/NameList"),
              (std::vector<std::string>{"%s%n", resultsText(57, 3), "ANNA"}));
    EXPECT_EQ(resultsList("Frontend/RaceResults/TimeList"),
              (std::vector<std::string>{"01:01:25", "01:01:25", resultsText(11, 1)}));
    // The time page fills no points, so that column stays empty.
    EXPECT_TRUE(resultsList("Frontend/RaceResults/PointsList").empty());
    EXPECT_STREQ(broker.getString(enName("Frontend/RaceResults/ResultsType")).getText(), resultsText(11, 2).c_str());
    // Pictures go by rank, not by slot: Car0 is the winner's car 2, and Car2 is car 1 of the
    // driver who did not finish.
    EXPECT_EQ(broker.getInt(enName("Frontend/RaceResults/Car0")), gaPlayerState::instance().getCar(2).image);
    EXPECT_EQ(broker.getInt(enName("Frontend/RaceResults/Car2")), gaPlayerState::instance().getCar(1).image);
    // Ranks without a car hold 12 in their picture value, up to the eighth.
    for (int j = 3; j < 8; ++j)
        EXPECT_EQ(broker.getInt(enName(("Frontend/RaceResults/Car" + std::to_string(j)).c_str())), 12) << j;

    gaCompetitorTable& table = gaCompetitorTable::instance();
    // Stored positions count from 1, while slots count from 0: the car in slot 0 came third.
    EXPECT_EQ(table.getCompetitorRacePosition(0), 3);
    EXPECT_EQ(table.getCompetitorRacePosition(1), 1);
    EXPECT_EQ(table.getCompetitorRacePosition(2), 2);
    EXPECT_FLOAT_EQ(table.getCompetitorRaceTime(1), 61.25f);
    // The page leaves no control active, which is the state in which select moves on.
    EXPECT_EQ(enUIBrokerAccess::instance().getActive(), 0);
}

// A page has room for eight rows, so each of the four page kinds must limit the stored number of
// cars, just above the limit as well as far beyond it.
TEST_F(gaFEScreenRaceResultsTest, AStoredCarCountAboveEightShowsEightRows)
{
    for (const std::int32_t stored : {9, 2000})
    {
        SCOPED_TRACE(stored);
        resultsSetRace(2, {{30, 1, true, 70.0f}, {9, 3, true, 61.25f}});
        // Replaces the count of two that resultsSetRace took from the vector.
        gaRaceData::instance().setNumCars(stored);
        for (std::int32_t page = 0; page < 4; ++page)
        {
            SCOPED_TRACE(page);
            gaFrontendSettings::instance().setRaceResultsType(page);
            startScreen<gaFEScreenRaceResultsAI>();
            EXPECT_EQ(resultsList("Frontend/RaceResults/PositionList").size(), 8u);
        }
    }
}

// Slot 0 starts 45 s ahead on total time but does not finish, so 999999.875 is added to its 5 s,
// while slot 1 goes from 50 to 150. The totals page must therefore put slot 1 first.
TEST_F(gaFEScreenRaceResultsTest, AChampionshipAddsTheNonFinishersMarkToItsTotalAndRanksTotals)
{
    resultsSetRace(5, {{30, 1, false, 0.0f}, {9, 2, true, 100.0f}});
    gaCompetitorTable::instance().setCompetitorTotalTime(0, 5.0f);
    gaCompetitorTable::instance().setCompetitorTotalTime(1, 50.0f);
    gaFrontendSettings::instance().setRaceResultsType(0);
    startScreen<gaFEScreenRaceResultsAI>();
    EXPECT_FLOAT_EQ(gaCompetitorTable::instance().getCompetitorTotalTime(0), 5.0f + gaRaceResultRow::kNotFinished);
    EXPECT_FLOAT_EQ(gaCompetitorTable::instance().getCompetitorTotalTime(1), 150.0f);

    // A page is built when the screen starts, so the totals need a new start. The competitor table
    // keeps what the first page added.
    enEntityManager::instance().clear();
    gaFrontendSettings::instance().setRaceResultsType(1);
    startScreen<gaFEScreenRaceResultsAI>();
    EXPECT_EQ(gaCompetitorTable::instance().getCompetitorTotalPosition(1), 1);
    EXPECT_EQ(gaCompetitorTable::instance().getCompetitorTotalPosition(0), 2);
    EXPECT_STREQ(broker.getString(enName("Frontend/RaceResults/ResultsType")).getText(), resultsText(11, 3).c_str());
}

// The race times passed in are all 0; the ranking comes from the table's race times set below.
// Those put the slots in the order 1, 2, 0, 3, 4, which earn 4, 3, 2, 1 and 0 points.
TEST_F(gaFEScreenRaceResultsTest, RacePointsGoByRankAndACupAddsThemToTheTotals)
{
    resultsSetRace(6, {{9, 1, true, 0.0f}, {9, 2, true, 0.0f}, {9, 3, true, 0.0f}, {9, 4, true, 0.0f},
                       {9, 5, true, 0.0f}});
    const float raceTimes[] = {30.0f, 10.0f, 20.0f, 40.0f, 50.0f};
    for (std::int32_t i = 0; i < 5; ++i)
    {
        gaCompetitorTable::instance().setCompetitorRaceTime(i, raceTimes[i]);
        // Equal totals above zero show that the points are added and do not replace what was
        // there.
        gaCompetitorTable::instance().setCompetitorTotalPoints(i, 10);
    }
    gaFrontendSettings::instance().setRaceResultsType(2);
    startScreen<gaFEScreenRaceResultsAI>();
    // This list is in rank order, whereas the expected points further down are in slot order.
    EXPECT_EQ(resultsList("Frontend/RaceResults/PointsList"),
              (std::vector<std::string>{"4", "3", "2", "1", "0"}));
    EXPECT_TRUE(resultsList("Frontend/RaceResults/TimeList").empty());
    const std::int32_t expected[] = {2, 4, 3, 1, 0};
    for (std::int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(gaCompetitorTable::instance().getCompetitorRacePoints(i), expected[i]) << i;
        EXPECT_EQ(gaCompetitorTable::instance().getCompetitorTotalPoints(i), 10 + expected[i]) << i;
    }
}

// Slot 1 wins with 70 s. Slot 0 finished as well, in 80 s, but must show the same text as slot 2,
// which did not finish.
TEST_F(gaFEScreenRaceResultsTest, InAChallengeOnlyTheWinnerShowsATime)
{
    resultsSetRace(7, {{30, 1, true, 80.0f}, {9, 2, true, 70.0f}, {9, 3, false, 0.0f}});
    gaFrontendSettings::instance().setRaceResultsType(0);
    startScreen<gaFEScreenRaceResultsAI>();
    EXPECT_EQ(resultsList("Frontend/RaceResults/TimeList"),
              (std::vector<std::string>{"01:10:00", resultsText(211, 1), resultsText(211, 1)}));
}

TEST_F(gaFEScreenRaceResultsTest, AnUnknownResultsTypeShowsAnEmptyPage)
{
    resultsSetRace(2, {{30, 1, true, 80.0f}});
    gaFrontendSettings::instance().setRaceResultsType(7);
    startScreen<gaFEScreenRaceResultsAI>();
    EXPECT_TRUE(resultsList("Frontend/RaceResults/NameList").empty());
    EXPECT_TRUE(resultsList("Frontend/RaceResults/PointsList").empty());
    EXPECT_EQ(broker.getInt(enName("Frontend/RaceResults/Car0")), 12);
    // The car's 80 s must not reach the table: with no page to build, nothing is stored.
    EXPECT_FLOAT_EQ(gaCompetitorTable::instance().getCompetitorRaceTime(0), 0.0f);
}

// Each row leaves one page and gives the results type and screen expected next. Screen 11 is this
// screen again with another page: cup race 10 goes from page 0 to 2 and then to screen 5, while
// race 11 goes on from page 2 to the total points. In the rows that leave the results, the type
// returns to 0.
TEST_F(gaFEScreenRaceResultsTest, SelectMovesOnByRaceKindAndBackDoesNothing)
{
    const struct
    {
        std::int32_t raceType;
        std::int32_t raceId;
        std::int32_t page;
        std::int32_t nextPage;
        std::int32_t screen;
    } cases[] = {
        {2, 0, 0, 0, 25},   {5, 0, 0, 0, 5},    {5, 3, 0, 1, 11},   {5, 3, 1, 0, 5},  {6, 10, 0, 2, 11},
        {6, 10, 2, 0, 5},   {6, 11, 2, 3, 11},  {6, 12, 3, 0, 5},   {8, 36, 0, 2, 11}, {7, 25, 0, 0, 5},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.raceType << " " << c.raceId << " " << c.page);
        clearWorld();
        resultsSetRace(c.raceType, {{30, 1, true, 80.0f}});
        gaRaceData::instance().setRaceId(c.raceId);
        broker.setInt(enName("Frontend/VandorCup/Cup"), 0);
        gaFrontendSettings::instance().setRaceResultsType(c.page);
        // With no best time stored, the 80 s of a quick race is certain to count as the new best.
        gaProgress::instance().setBestTimes(c.raceId, gaProgress::kNoBestTime);
        startScreen<gaFEScreenRaceResultsAI>();
        // Back is pressed first on the same screen, so it must load nothing and also leave the
        // following select working.
        EXPECT_EQ(press(gaFrontendScreenController::kEventBack), "");
        EXPECT_EQ(press(gaFrontendScreenController::kEventSelect), sceneOf(c.screen));
        EXPECT_EQ(gaFrontendSettings::instance().getRaceResultsType(), c.nextPage);
        if (c.raceType == 2) // a quick race's time is recorded on leaving
            EXPECT_FLOAT_EQ(gaProgress::instance().getBestTimes(c.raceId), 80.0f);
    }
}

// The lobby is screen 34, or screen 21 when the host has been lost. The finish flags must be
// cleared in both cases, so that the finished race leaves none behind for these cars.
TEST_F(gaFEScreenRaceResultsTest, ANetworkRaceClearsTheFinishFlagsAndGoesBackToTheLobby)
{
    for (const bool lostHost : {false, true})
    {
        SCOPED_TRACE(lostHost);
        clearWorld();
        // Drivers 40 and 41 are network cars 0 and 1. Both have finished, so both flags start out
        // set and the clearing can be seen.
        resultsSetRace(10, {{40, 1, true, 80.0f}, {41, 2, true, 90.0f}});
        broker.setBool(enName("Network/LostHost"), lostHost);
        startScreen<gaFEScreenRaceResultsAI>();
        EXPECT_EQ(press(gaFrontendScreenController::kEventSelect), sceneOf(lostHost ? 21 : 34));
        for (std::int32_t car = 0; car < 2; ++car)
        {
            const enName key(("Race/Car" + std::to_string(car) + "/Finished").c_str());
            EXPECT_FALSE(broker.getBool(key));
            EXPECT_EQ(broker.getLevel(key), 0);
        }
    }
}
