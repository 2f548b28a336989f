/*
 * Tests the standings side of the race HUD: the progress bar, the markers along it, the rank
 * display and the time gaps between cars. The tests write race state into gaRaceData and the
 * broker, put a widget on an entity, which starts it at once, and read the result back from the
 * entity's 2D part. State that matters on starting therefore has to be set before the widget is
 * placed, while later changes show after step or update. The marker tests make a bar first,
 * because the positions they expect follow from the bar's place and width.
 */
#include "game/race/hud/gaHudAiRaceProgress.h"
#include "game/race/hud/gaHudAiRaceProgressBar.h"
#include "game/race/hud/gaHudRankAi.h"
#include "game/race/hud/gaHudTimeDiffsAi.h"
#include "game/race/hud/tests/gaHudTest.h"
#include "game/race/player/gaPlayerState.h"

#include <optional>
#include <string>

namespace
{
class gaHudStandingsTest : public gaHudTest
{
protected:
    // A bar of 40 centre pieces 8 wide between ends 6 wide, at (200, 100);
    // or of the pieces and centre width given, read from its parameters.
    enEntity& makeBar(std::optional<std::int32_t> pieces = {}, std::int32_t centreWidth = 8)
    {
        // Each bar gets a bank name of its own, so a second bar in the same test does not map its
        // frames into the first one's bank.
        const enName bank(("StandingsBar" + std::to_string(++m_bars)).c_str());
        enImageBankData& data = renderer.banks[bank];
        // The three frames differ in height (10, 12, 14), so a published height of 12 can only be
        // the centre piece's.
        data.mapCode(8, static_cast<std::uint16_t>(data.addFrame(6, 10)));
        data.mapCode(9, static_cast<std::uint16_t>(data.addFrame(centreWidth, 12)));
        data.mapCode(10, static_cast<std::uint16_t>(data.addFrame(6, 14)));
        enEntity* entity = makeEntity();
        // Bank and position have to be in place before setAI below, which starts the bar: the
        // tests read its size and place without running an update.
        entity->get2d()->setRunImageBank(bank);
        entity->get2d()->matrix.setRow(3, geF3v{200.0f, 100.0f, 0.0f});
        auto bar = std::make_unique<gaHudAiRaceProgressBar>();
        // Without a count readParams is not called at all, so the bar keeps the values it was
        // constructed with.
        if (pieces)
        {
            enXmlElement element{enName(gaHudAiRaceProgressBar::kClassName)};
            enParamNode node(&element);
            node.setInt(gaHudWidget::kHudNoKey, 0);
            node.setInt("No of Center Pieces inBar", *pieces);
            bar->readParams(entity, element);
        }
        entity->setAI(kHudWidgetSlot, std::move(bar));
        return *entity;
    }

    int m_bars = 0;

    static float xOf(enEntity& entity) { return entity.get2d()->matrix.m[3][0]; }

    // The drawn line: its text run and its icon code (-1 without).
    static std::pair<std::string, int> lineOf(const gaHudTimeDiffsAi& diffs, int line)
    {
        // Runs without codes are passed over, and a run counts as the icon by its image bank
        // alone. Should several text runs have codes, the last one is kept.
        const en2d& part = *diffs.getLine(line)->get2d();
        std::pair<std::string, int> shown{"", -1};
        for (const en2dRun& run : part.getRuns())
        {
            if (run.codes.empty())
                continue;
            if (run.imageBank == enName("frontend\\raceresults\\smallcarsheet"))
                shown.second = run.codes.front();
            else
                shown.first = codesOf(run);
        }
        return shown;
    }
};

TEST_F(gaHudStandingsTest, TheBarCentresItselfAndPublishesItsCentreWidthAndHeight)
{
    enEntity& bar = makeBar();
    // 40 centre pieces and the two ends make 42 codes.
    EXPECT_EQ(bar.get2d()->getRuns().back().codes.size(), 42u);
    // The whole bar is 6 + 40 * 8 + 6 = 332 wide, so its left edge lies 166 left of the centre at
    // 200.
    EXPECT_EQ(xOf(bar), 200.0f - 166.0f);
    gaRaceData& race = gaRaceData::instance();
    EXPECT_EQ(race.getHudProgressBarPosition(), (geF3v{200.0f, 100.0f, 0.0f}));
    // The published width leaves out the ends: 40 * 8 = 320. The markers' range is measured
    // against this width, not against the 332 drawn.
    EXPECT_EQ(race.getHudProgressBarWidth(), 320.0f);
    EXPECT_EQ(race.getHudProgressBarHeight(), 12.0f);
}

TEST_F(gaHudStandingsTest, ALayoutsCentrePieceCountIsHeldToAScreensWorth)
{
    struct Case
    {
        const char* name;
        std::int32_t pieces;
        std::int32_t centreWidth;
        std::size_t codes;
        float width;
    };
    // The code counts include the two ends, so no centre pieces still gives 2 and the upper bound
    // of 512 gives 514. In the last case 512 * 4194304 is 2147483648, one more than a std::int32_t
    // holds, so the width must not be multiplied out in that type.
    const Case cases[] = {
        {"none", 0, 8, 2, 0.0f},
        {"below none", -5, 8, 2, 0.0f},
        {"a million", 1000000, 8, 514, 512.0f * 8.0f},
        {"the largest count", 2147483647, 8, 514, 512.0f * 8.0f},
        {"wide pieces", 4096, 1 << 22, 514, 512.0f * (1 << 22)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity& bar = makeBar(c.pieces, c.centreWidth);
        EXPECT_EQ(bar.get2d()->getRuns().back().codes.size(), c.codes);
        EXPECT_EQ(gaRaceData::instance().getHudProgressBarWidth(), c.width);
    }
}

TEST_F(gaHudStandingsTest, CarMarkersRunAlongTheBarInTheirCarsColour)
{
    makeBar();
    gaRaceData::instance().setNumCars(2);
    gaRaceData::instance().setNumPlayers(1);
    gaRaceData::instance().setCarColour(1, geF4v{1.0f, 0.0f, 0.0f, 1.0f});
    gaHudAiRaceProgress& marker = place<gaHudAiRaceProgress>(0, [](enParamNode& node) {
        node.setBool("Use CarID", true);
        node.setInt("Display Car ID", 1);
        node.setInt("Display Car Offset", 4);
    }, false);
    enEntity& entity = entityOf(marker);
    // Without any progress the marker stands at the left end of the centre pieces: 200 - 320 / 2 =
    // 40.
    EXPECT_EQ(xOf(entity), 40.0f);
    EXPECT_EQ(entity.get2d()->colour.y, 0.0f);
    setCarFloat("Progress", 1, 1.0f);
    step(marker);
    // Full progress is the right end, 40 + 1.0 * 320 = 360, and the height below is the bar's 100
    // plus the offset of 4.
    EXPECT_EQ(xOf(entity), 360.0f);
    EXPECT_EQ(entity.get2d()->matrix.m[3][1], 104.0f);

    // The finish marker is checked without a step, so it has to be at the right end from its start
    // on.
    gaHudAiRaceProgress& finish = place<gaHudAiRaceProgress>(0, [](enParamNode& node) {
        node.setBool("Use Finish Line", true);
    }, false);
    EXPECT_EQ(xOf(entityOf(finish)), 360.0f);
}

TEST_F(gaHudStandingsTest, TheMarkerAfterThePlayersShowsTheGhostOrRemovesItself)
{
    makeBar();
    gaRaceData::instance().setNumCars(1);
    gaRaceData::instance().setNumPlayers(1);
    const auto ghostMarker = [](enParamNode& node) {
        // With one car in the race the only car index is 0, so ID 1 is the first one past the
        // cars, which stands for the ghost.
        node.setBool("Use CarID", true);
        node.setInt("Display Car ID", 1);
    };
    EXPECT_TRUE(entityOf(place<gaHudAiRaceProgress>(0, ghostMarker, false)).isKilled()) << "no ghost run";

    // Both values go in before the marker is placed, since the choice between staying and removing
    // itself is already made when it starts, as the check above shows.
    enBroker::instance().setBool(enName("Race/GhostPlayback"), true);
    enBroker::instance().setFloat(enName("Race/Ghost/Progress"), 0.5f);
    gaHudAiRaceProgress& ghost = place<gaHudAiRaceProgress>(0, ghostMarker, false);
    enEntity& entity = entityOf(ghost);
    EXPECT_FALSE(entity.isKilled());
    EXPECT_EQ(entity.get2d()->colour.w, 0.5f) << "half transparent";
    step(ghost);
    // Halfway along the bar: 40 + 0.5 * 320 = 200.
    EXPECT_EQ(xOf(entity), 200.0f);
}

TEST_F(gaHudStandingsTest, SplitMarkersSitAtTheirPercentageAndHideWithTheirHud)
{
    makeBar();
    enBroker::instance().setFloat(enName("Race/SplitTime2/Percentage"), 0.25f);
    const auto split = [](std::int32_t k) {
        return [k](enParamNode& node) {
            node.setBool("Use Split Time", true);
            node.setInt("Display Split Time BK", k);
        };
    };
    // The marker on HUD 1 is placed while that HUD is hidden: it must still take its position, 40
    // + 0.25 * 320 = 120, and only lose its visible flag. Split 3 has no percentage in the broker,
    // and that marker is killed instead.
    gaRaceData::instance().setHudVisable(1, false);
    gaHudAiRaceProgress& marker = place<gaHudAiRaceProgress>(1, split(2), false);
    EXPECT_EQ(xOf(entityOf(marker)), 120.0f);
    EXPECT_FALSE(entityOf(marker).isKilled()) << "hides instead";
    EXPECT_EQ(entityOf(marker).get2d()->flags & en2d::kVisible, 0);
    EXPECT_TRUE(entityOf(place<gaHudAiRaceProgress>(0, split(3), false)).isKilled()) << "no such split";

    // The node only points at its element, so the released element is deleted by hand at the end.
    // The marker was placed with split 2, yet -1 is what it writes; k starts at 0 so that the -1
    // must come from the element.
    const enParamNode written(marker.writeParams().release());
    std::int32_t k = 0;
    ASSERT_TRUE(written.getInt("Display Split Time BK", k));
    EXPECT_EQ(k, -1);
    delete written.getElement();
}

struct gaRankCase
{
    std::int32_t rank;
    const char* digits;
    const char* suffix;
};

TEST_F(gaHudStandingsTest, RanksShowTheirDigitsAndOrdinalSuffix)
{
    // Only the suffixes of the ranks used below are given: ST for 1, RD for 3 and TH for 0.
    texts.variants[1120] = "ST";
    texts.variants[1122] = "RD";
    texts.variants[1129] = "TH";
    enName digits;
    digits.setFromPath("HUD/newhud");
    renderer.addFont(digits, 12, 20);
    enEntity* entity = makeEntity();
    entity->get2d()->setRunImageBank(digits);
    auto owned = std::make_unique<gaHudRankAi>();
    gaHudRankAi& rank = *owned;
    entity->setAI(kHudWidgetSlot, std::move(owned));
    // No rank has been written and no update has run, so this is what the widget draws on
    // starting.
    EXPECT_EQ(textsOf(*entity->get2d()), (std::vector<std::string>{"1", "ST"}));
    EXPECT_EQ(entity->getDrawPriority(), 2);

    // The last case goes back to the rank first drawn, so a return to an earlier value has to be
    // redrawn as well.
    const gaRankCase cases[] = {{3, "3", "RD"}, {0, "0", "TH"}, {1, "1", "ST"}};
    for (const gaRankCase& c : cases)
    {
        setCarInt("Rank", 0, c.rank);
        rank.update(*entity);
        EXPECT_EQ(textsOf(*entity->get2d()), (std::vector<std::string>{c.digits, c.suffix}));
        const en2dRun* suffix = runWith(*entity->get2d(), c.suffix);
        ASSERT_NE(suffix, nullptr);
        EXPECT_EQ(suffix->position, (geF3v{7.0f, 3.0f, 0.0f}));
    }
}

TEST_F(gaHudStandingsTest, ProgressFallsInOneOf500Buckets)
{
    // The bucket is the progress times 500, cut to a whole number and held to 0 to 499: 0.9999
    // gives 499.95 and so 499, while 1.0 would give 500 and is held to 499.
    EXPECT_EQ(gaHudTimeDiffsAi::bucketOf(0.5f), 250);
    EXPECT_EQ(gaHudTimeDiffsAi::bucketOf(0.9999f), 499);
    EXPECT_EQ(gaHudTimeDiffsAi::bucketOf(1.0f), 499);
    EXPECT_EQ(gaHudTimeDiffsAi::bucketOf(3.0f), 499);
    EXPECT_EQ(gaHudTimeDiffsAi::bucketOf(-0.5f), 0);

    // At 1.0 a car stays in the last bucket: later steps reach nothing new,
    // so the own car is never shown as the car ahead of itself.
    gaRaceData::instance().setNumCars(2);
    gaRaceData::instance().setCarId(1, 2);
    gaHudTimeDiffsAi& diffs = place<gaHudTimeDiffsAi>(0, {}, false);
    // Both cars are in bucket 499, the other one at 100.00 and the own car at 100.25, which gives
    // 100.00 - 100.25 = -0.25 on the line ahead.
    setCarFloat("Progress", 1, 1.0f);
    setCarFloat("Time", 1, 100.0f);
    setCarFloat("Progress", 0, 1.0f);
    setCarFloat("Time", 0, 100.25f);
    for (int update = 0; update < 3; ++update)
    {
        SCOPED_TRACE(update);
        step(diffs);
        EXPECT_EQ(lineOf(diffs, 0).first, "-0.25");
        EXPECT_EQ(diffs.getLineCar(0), 1);
        EXPECT_EQ(lineOf(diffs, 2).first, "");
    }
}

TEST_F(gaHudStandingsTest, TheGapLinesAreDrawnWhereTheWidgetIs)
{
    gaRaceData::instance().setNumCars(2);
    for (const std::int32_t mode : {en2d::kDrawOnFrame, en2d::kDrawOnView})
    {
        SCOPED_TRACE(mode);
        enEntity* entity = makeEntity();
        // Set before setAI, because the widget makes its lines when it starts and they are checked
        // without an update.
        entity->get2d()->drawMode = mode;
        auto widget = std::make_unique<gaHudTimeDiffsAi>();
        gaHudTimeDiffsAi& diffs = *widget;
        entity->setAI(kHudWidgetSlot, std::move(widget));
        for (int line = 0; line < 3; ++line)
        {
            ASSERT_NE(diffs.getLine(line), nullptr);
            EXPECT_EQ(diffs.getLine(line)->get2d()->drawMode, mode) << "line " << line;
        }
    }
}

TEST_F(gaHudStandingsTest, TheGapsNameTheCarsThatPassedTheSamePointAndStopAtTheFinish)
{
    gaRaceData& race = gaRaceData::instance();
    race.setNumCars(3);
    race.setCarId(2, 5);
    race.setCarId(1, 2);
    // The name has to be in the broker before the widget is placed, as the middle line already
    // shows it without a step.
    enBroker::instance().setString(enName("Settings/Player1Name"), enName("Ada"));
    gaHudTimeDiffsAi& diffs = place<gaHudTimeDiffsAi>(0, {}, false, geF3v{10.0f, 300.0f, 0.0f});
    EXPECT_EQ(diffs.getLine(1)->get2d()->matrix.m[3][1], 285.0f);
    EXPECT_EQ(lineOf(diffs, 1).first, "Ada");
    EXPECT_EQ(lineOf(diffs, 0).first, "");

    // Car 2 passed bucket 250 at 61.20 and the own car at 62.45, so the gap is -1.25. The icon
    // goes by the car ID 5 set above, whereas getLineCar gives the race index 2.
    setCarFloat("Progress", 2, 0.5f);
    setCarFloat("Time", 2, 61.20f);
    setCarFloat("Progress", 0, 0.5f);
    setCarFloat("Time", 0, 62.45f);
    step(diffs);
    EXPECT_EQ(lineOf(diffs, 0), std::make_pair(std::string("-1.25"), gaPlayerState::instance().getCar(5).image));
    EXPECT_EQ(diffs.getLineCar(0), 2);

    setCarFloat("Progress", 0, 0.6f);
    setCarFloat("Time", 0, 70.0f);
    step(diffs);
    EXPECT_EQ(lineOf(diffs, 0).first, "") << "nobody reached this bucket before";

    // The own car went from bucket 250 to 300 in one step at time 70.0, and the buckets it jumped
    // over count as reached then. Car 1 comes to bucket 275 at 75.0, hence +5.00.
    setCarFloat("Progress", 1, 0.55f);
    setCarFloat("Time", 1, 75.0f);
    step(diffs);
    EXPECT_EQ(lineOf(diffs, 2).first, "+5.00");
    EXPECT_EQ(diffs.getLineCar(2), 1);

    setCarBool("Finished", 0, true);
    step(diffs);
    EXPECT_EQ(lineOf(diffs, 0).first, "");
    EXPECT_EQ(lineOf(diffs, 2).first, "");
    // Finished is taken back and both other cars move on, which would otherwise be a reason to
    // show a gap again.
    setCarFloat("Progress", 1, 0.9f);
    setCarFloat("Progress", 2, 0.9f);
    setCarBool("Finished", 0, false);
    step(diffs);
    EXPECT_EQ(lineOf(diffs, 2).first, "") << "stays empty for the rest of the race";

    const std::unique_ptr<enXmlElement> written = diffs.writeParams();
    std::int32_t hud = -1;
    ASSERT_TRUE(enParamNode(written.get()).getInt("Hud No", hud));
    EXPECT_EQ(hud, 0);
}
}
