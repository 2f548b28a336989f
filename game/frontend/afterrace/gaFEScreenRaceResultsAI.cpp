/*
 * Runs the results screen shown after a race: it builds one row per car for the page picked in the
 * frontend settings, sorts the rows, and publishes them through the broker as parallel text lists
 * and car picture numbers. On start the rows are collected first, then turned into lists, and only
 * then added to the competitor table's running figures. When the controller reports its selection,
 * advance() uses the race type and the current page to choose what follows. Another page is
 * reached by storing its number in the settings and requesting this same screen again, so the
 * settings and the competitor table carry the state between pages.
 */
#include "game/frontend/afterrace/gaFEScreenRaceResultsAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/screens/gaFrontendScreenController.h"
#include "game/frontend/screens/gaFrontendScreenIds.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaCompetitorTable.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/ghost/gaSplineManager.h"
#include "game/race/hud/gaHudWidget.h"
#include "game/race/modes/gaVandorCup.h"
#include "game/race/player/gaPlayerState.h"
#include "game/race/player/gaRaceLineUp.h"
#include "game/race/text/gaLocal.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{
// Page numbers as held in the frontend settings. They must stay consecutive from 0: start() checks
// them as a range and adds them to the title base, so page 0 is titled by text 11/2 and page 3 by
// 11/5.
constexpr std::int32_t kRaceTimesPage = 0;
constexpr std::int32_t kTotalTimesPage = 1;
constexpr std::int32_t kRacePointsPage = 2;
constexpr std::int32_t kTotalPointsPage = 3;

constexpr std::int32_t kMaxCars = 8;
// Image number written for a place on the page that has no row.
constexpr std::int32_t kNoCarPicture = 12;
// Indexed by zero-based rank; a rank past the end of the table earns 0.
constexpr std::int32_t kPointsByRank[] = {4, 3, 2, 1};

constexpr std::int32_t kResultsTextId = 11; // 11/1 not finished, 11/(page + 2) titles, 11/(rank + 20) suffixes
constexpr std::int32_t kNotFinishedVariant = 1;
constexpr std::int32_t kTitleVariantBase = 2;
constexpr std::int32_t kSuffixVariantBase = 20;
constexpr std::int32_t kDriverNameTextId = 57;
constexpr std::int32_t kChallengeFailedTextId = 211;
constexpr std::int32_t kChallengeFailedVariant = 1;

using gaFrontendSharedNames::kPlayer1Driver;
using gaFrontendSharedNames::kPlayer2Driver;
using gaFrontendSharedNames::kFirstNetworkDriver;
// Inclusive upper end of the driver ids whose names come from the network keys.
constexpr std::int32_t kLastNetworkDriver = 47;

// Ends of an inclusive range, so race type 2 is handled like 1 and 3.
constexpr std::int32_t kQuickPractice = 1;
constexpr std::int32_t kQuickCheckpoint = 3;
using gaFrontendSharedNames::kChampionship;
using gaFrontendSharedNames::kRallyCup;
using gaFrontendSharedNames::kChallenge;
using gaFrontendSharedNames::kInvitation;
using gaFrontendSharedNames::kFirstNetworkRace;
using gaFrontendSharedNames::kLastNetworkRace;

using gaFrontendScreenIds::kRaceRetryScreen;
using gaFrontendScreenIds::kReplayTheatreScreen;
using gaFrontendScreenIds::kNetworkGamesScreen;
using gaFrontendScreenIds::kNetworkHostScreen;


// The scene binds its texts to these same key strings, so a key changed on one side only leaves
// its column without the text stored here.
constexpr const char* kResultsTypeKey = "Frontend/RaceResults/ResultsType";
constexpr const char* kPositionListKey = "Frontend/RaceResults/PositionList";
constexpr const char* kPosition2ListKey = "Frontend/RaceResults/Position2List";
constexpr const char* kNameListKey = "Frontend/RaceResults/NameList";
constexpr const char* kTimeListKey = "Frontend/RaceResults/TimeList";
constexpr const char* kPointsListKey = "Frontend/RaceResults/PointsList";
using gaFrontendSharedNames::kCarPictureFormat;
constexpr const char* kNetworkNameFormat = "Network/Car%d/Name";
using gaFrontendSharedNames::kPlayer1NameKey;
using gaFrontendSharedNames::kPlayer2NameKey;
constexpr const char* kLostHostKey = "Network/LostHost";

// A race holds at most eight cars, whatever the stored count says.
std::int32_t resultsCarCount()
{
    return std::clamp(gaRaceData::instance().getNumCars(), 0, kMaxCars);
}

// The format must hold exactly one %d. A key longer than 47 characters is cut off rather than
// written past the buffer, and would then name a different broker value.
enName indexedKey(const char* format, std::int32_t index)
{
    char key[48];
    std::snprintf(key, sizeof key, format, static_cast<int>(index));
    return enName(key);
}

enString localText(std::int32_t id, std::int32_t variant)
{
    return enString(gaLocal::instance().textVariant(id, variant));
}

// Sixteen bytes are enough for any 32-bit value: the longest, -2147483648, takes 11 characters and
// the terminator.
enString decimal(std::int32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return enString(text);
}

// A String value's text copied as it stands: names from peers are never a format.
enString brokerText(enName key)
{
    const char* text = enBroker::instance().getString(key).getText();
    return enString(text != nullptr ? text : "");
}

// Network drivers are numbered from kFirstNetworkDriver, so the first of them reads
// "Network/Car0/Name". The two local players have their own name keys. Any other driver is named
// by car, not by driver id: the car id picks the variant of text 57.
enString driverName(const gaRaceResultRow& row)
{
    if (row.driverId >= kFirstNetworkDriver && row.driverId <= kLastNetworkDriver)
        return brokerText(indexedKey(kNetworkNameFormat, row.driverId - kFirstNetworkDriver));
    if (row.driverId == kPlayer1Driver)
        return brokerText(enName(kPlayer1NameKey));
    if (row.driverId == kPlayer2Driver)
        return brokerText(enName(kPlayer2NameKey));
    return localText(kDriverNameTextId, row.carId);
}

// Strict in both modes: two equal rows are not better than each other, which sortRows needs to
// keep them in order. By points, 4 points beat 3 whatever the times; with 3 points each, a time of
// 50 beats 60.
bool isBetter(const gaRaceResultRow& a, const gaRaceResultRow& b, bool byPoints)
{
    if (!byPoints)
        return a.time < b.time;
    return a.points > b.points || (a.points == b.points && a.time < b.time);
}
} // namespace

gaFEScreenRaceResultsAI::gaFEScreenRaceResultsAI() : enAI(enName(kClassName)) {}

gaFEScreenRaceResultsAI::~gaFEScreenRaceResultsAI() = default;

std::unique_ptr<enAI> gaFEScreenRaceResultsAI::create() const { return std::make_unique<gaFEScreenRaceResultsAI>(); }

std::unique_ptr<enXmlElement> gaFEScreenRaceResultsAI::writeParams() const { return nullptr; }

// Rank is zero-based: 0 gives 4 points, 3 gives 1, and both 4 and -1 give 0.
std::int32_t gaFEScreenRaceResultsAI::pointsForRank(std::int32_t rank)
{
    const std::int32_t ranked = static_cast<std::int32_t>(std::size(kPointsByRank));
    return rank >= 0 && rank < ranked ? kPointsByRank[rank] : 0;
}

// The exact float comparison works for rows from collectRaceTimes, because it stores this very
// constant for a car that has not finished instead of calculating a value.
enString gaFEScreenRaceResultsAI::formatTime(float seconds)
{
    if (seconds == gaRaceResultRow::kNotFinished)
        return localText(kResultsTextId, kNotFinishedVariant);
    return enString(gaHudWidget::timeText(seconds).c_str());
}

// Stable selection sort, best row first. For times A 50, B 50, C 40 the first pass picks C and
// rotates to C, A, B, so A stays ahead of B; swapping C with A would have given C, B, A.
void gaFEScreenRaceResultsAI::sortRows(std::vector<gaRaceResultRow>& rows, bool byPoints)
{
    // Written as i + 1 < size because size() - 1 would wrap round to a huge unsigned value when
    // there are no rows.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (isBetter(rows[j], rows[best], byPoints))
                best = j;
        // Moved up rather than swapped: a swap could carry a row past an
        // equal one and break the car order of equal rows.
        std::rotate(rows.begin() + static_cast<std::ptrdiff_t>(i), rows.begin() + static_cast<std::ptrdiff_t>(best),
                    rows.begin() + static_cast<std::ptrdiff_t>(best) + 1);
    }
}

// Takes its figures from the race data, unlike the other three collectors, which read the
// competitor table. Like them it appends, so m_rows has to be empty beforehand.
void gaFEScreenRaceResultsAI::collectRaceTimes()
{
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t count = resultsCarCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        gaRaceResultRow row;
        row.slot = i;
        row.driverId = race.getCarDriverId(i);
        row.carId = race.getCarId(i);
        // A car still driving gets the marker instead of its running time, so formatTime shows the
        // "not finished" text for it.
        row.time = race.getCarFinished(i) ? race.getCarTime(i) : gaRaceResultRow::kNotFinished;
        m_rows.push_back(row);
    }
    sortRows(m_rows, false);
    gaCompetitorTable& table = gaCompetitorTable::instance();
    // The row keeps a zero-based position while the table gets a one-based one: the first row has
    // 0 and its car's slot is given 1. The slot, not the row index, identifies the car once the
    // rows are sorted.
    for (std::size_t r = 0; r < m_rows.size(); ++r)
    {
        m_rows[r].racePosition = static_cast<std::int32_t>(r);
        table.setCompetitorRacePosition(m_rows[r].slot, static_cast<std::int32_t>(r) + 1);
    }
}

// Reads the totals that accumulateTimes added up when a race times page started, so that page has
// to come first for the latest race to be counted.
void gaFEScreenRaceResultsAI::collectTotalTimes()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    const std::int32_t count = resultsCarCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        gaRaceResultRow row;
        row.slot = i;
        row.driverId = table.getCompetitorDriverId(i);
        row.carId = table.getCompetitorCarId(i);
        row.time = table.getCompetitorTotalTime(i);
        m_rows.push_back(row);
    }
    sortRows(m_rows, false);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
    {
        m_rows[r].totalPosition = static_cast<std::int32_t>(r);
        table.setCompetitorTotalPosition(m_rows[r].slot, static_cast<std::int32_t>(r) + 1);
    }
}

// Uses the race times that accumulateTimes stored in the table from the race times page. Points
// depend on the finishing order, so the rows must be sorted by time before they are handed out.
void gaFEScreenRaceResultsAI::collectRacePoints()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    const std::int32_t count = resultsCarCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        gaRaceResultRow row;
        row.slot = i;
        row.driverId = table.getCompetitorDriverId(i);
        row.carId = table.getCompetitorCarId(i);
        row.time = table.getCompetitorRaceTime(i);
        m_rows.push_back(row);
    }
    sortRows(m_rows, false);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        m_rows[r].points = pointsForRank(static_cast<std::int32_t>(r));
    // From fifth place down the rows all have 0 points, so time decides their order.
    sortRows(m_rows, true);
}

// Reads the totals raised by accumulatePoints on the race points page, which therefore has to be
// started before this one.
void gaFEScreenRaceResultsAI::collectTotalPoints()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    const std::int32_t count = resultsCarCount();
    for (std::int32_t i = 0; i < count; ++i)
    {
        gaRaceResultRow row;
        row.slot = i;
        row.driverId = table.getCompetitorDriverId(i);
        row.carId = table.getCompetitorCarId(i);
        row.points = table.getCompetitorTotalPoints(i);
        m_rows.push_back(row);
    }
    sortRows(m_rows, true);
    for (std::size_t r = 0; r < m_rows.size(); ++r)
    {
        m_rows[r].totalPosition = static_cast<std::int32_t>(r);
        table.setCompetitorTotalPosition(m_rows[r].slot, static_cast<std::int32_t>(r) + 1);
    }
}

// Expects m_rows already sorted, since a row's index becomes its place. The lists are parallel:
// entry n of each belongs to the same car, so every row must add one entry to all five.
void gaFEScreenRaceResultsAI::fillLists()
{
    const bool challenge = gaRaceData::instance().getRaceType() == kChallenge;
    enBroker& broker = enBroker::instance();
    std::int32_t rank = 0;
    for (const gaRaceResultRow& row : m_rows)
    {
        m_positions.push_back(decimal(rank + 1));
        // Rank 0 takes suffix variant 20, rank 1 takes 21, and so on.
        m_suffixes.push_back(localText(kResultsTextId, rank + kSuffixVariantBase));
        if (rank < kMaxCars)
            broker.setInt(indexedKey(kCarPictureFormat, rank), gaPlayerState::instance().getCar(row.carId).image);
        m_names.push_back(driverName(row));
        // In a challenge only the first row shows a time; the rows below it show the failure text
        // instead.
        m_times.push_back(rank > 0 && challenge ? localText(kChallengeFailedTextId, kChallengeFailedVariant)
                                                : formatTime(row.time));
        m_points.push_back(decimal(row.points));
        ++rank;
    }
    // Past the rows, not past the car count: an empty page shows no car.
    for (std::int32_t j = rank; j < kMaxCars; ++j)
        broker.setInt(indexedKey(kCarPictureFormat, j), kNoCarPicture);
}

// The list members are moved into the broker, so they must not be read afterwards. The points list
// is overwritten with an empty one because the broker may still hold the points of an earlier
// page, which the bound text would draw beside these times.
void gaFEScreenRaceResultsAI::storeTimeLists()
{
    enBroker& broker = enBroker::instance();
    broker.setStringList(enName(kPositionListKey), std::move(m_positions));
    broker.setStringList(enName(kPosition2ListKey), std::move(m_suffixes));
    broker.setStringList(enName(kNameListKey), std::move(m_names));
    broker.setStringList(enName(kTimeListKey), std::move(m_times));
    broker.setStringList(enName(kPointsListKey), enStringList{});
}

// Counterpart of storeTimeLists: here the time column is emptied and the points are shown.
void gaFEScreenRaceResultsAI::storePointsLists()
{
    enBroker& broker = enBroker::instance();
    broker.setStringList(enName(kPositionListKey), std::move(m_positions));
    broker.setStringList(enName(kPosition2ListKey), std::move(m_suffixes));
    broker.setStringList(enName(kNameListKey), std::move(m_names));
    broker.setStringList(enName(kPointsListKey), std::move(m_points));
    broker.setStringList(enName(kTimeListKey), enStringList{});
}

// Adds to the stored totals, so it must run once per race: a total of 100 and a row of 50 give
// 150, and a second run would give 200.
void gaFEScreenRaceResultsAI::accumulateTimes()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    for (const gaRaceResultRow& row : m_rows)
    {
        table.setCompetitorRaceTime(row.slot, row.time);
        table.setCompetitorTotalTime(row.slot, table.getCompetitorTotalTime(row.slot) + row.time);
    }
}

// Also adds to running totals and must run once per race. It takes the points collectRacePoints
// has put in the rows.
void gaFEScreenRaceResultsAI::accumulatePoints()
{
    gaCompetitorTable& table = gaCompetitorTable::instance();
    for (const gaRaceResultRow& row : m_rows)
    {
        table.setCompetitorRaceTime(row.slot, row.time);
        table.setCompetitorRacePoints(row.slot, row.points);
        table.setCompetitorTotalPoints(row.slot, table.getCompetitorTotalPoints(row.slot) + row.points);
    }
}

void gaFEScreenRaceResultsAI::start(enEntity& /*entity*/)
{
    m_controller = std::make_unique<gaFrontendScreenController>(kScreen);
    m_resultsType = gaFrontendSettings::instance().getRaceResultsType();
    switch (m_resultsType)
    {
    case kRaceTimesPage: collectRaceTimes(); break;
    case kTotalTimesPage: collectTotalTimes(); break;
    case kRacePointsPage: collectRacePoints(); break;
    case kTotalPointsPage: collectTotalPoints(); break;
    default: break; // an empty page
    }
    // An unknown page number gets an empty title; without rows, fillLists then produces empty
    // lists and eight blank pictures.
    const bool knownPage = m_resultsType >= kRaceTimesPage && m_resultsType <= kTotalPointsPage;
    enBroker::instance().setString(enName(kResultsTypeKey),
                                   knownPage ? enName(gaLocal::instance().textVariant(
                                                   kResultsTextId, m_resultsType + kTitleVariantBase))
                                             : enName(""));
    fillLists();
    if (m_resultsType == kRacePointsPage || m_resultsType == kTotalPointsPage)
        storePointsLists();
    else
        storeTimeLists();
    const std::int32_t raceType = gaRaceData::instance().getRaceType();
    // Totals grow only on the two single-race pages; the total pages just read them. Times are
    // added for all race types, points only for the two cup-style ones.
    if (m_resultsType == kRaceTimesPage)
        accumulateTimes();
    else if (m_resultsType == kRacePointsPage && (raceType == kRallyCup || raceType == kInvitation))
        accumulatePoints();
    m_controller->setActiveControl(0);
}

void gaFEScreenRaceResultsAI::update(enEntity& /*entity*/)
{
    // The controller is created in start(), so an update before that has nothing to drive.
    if (!m_controller)
        return;
    m_controller->tick();
    // Keeps advance() from running again while the screen is on its way out, which would repeat
    // one-time work such as recording the result.
    if (m_controller->changePending())
        return;
    advance();
}

void gaFEScreenRaceResultsAI::advance()
{
    if (m_controller->process(true) != gaFrontendScreenController::kSelectNoControl)
        return;
    gaFrontendSettings& settings = gaFrontendSettings::instance();
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t raceType = race.getRaceType();
    if (raceType >= kQuickPractice && raceType <= kQuickCheckpoint)
    {
        gaRaceLineUp::instance().recordQuickRaceResult();
        gaSplineManager::instance().finishRace();
        m_controller->requestChange(kRaceRetryScreen);
    }
    else if (raceType == kChampionship)
    {
        // In race 0 the race times page leads straight to the replay theatre. In race 2 it leads
        // to the total times page, and from there toTotals is false, so the theatre follows and
        // the setting returns to race times for the next race.
        const bool toTotals = m_resultsType == kRaceTimesPage && race.getRaceId() > 0;
        settings.setRaceResultsType(toTotals ? kTotalTimesPage : kRaceTimesPage);
        m_controller->requestChange(toTotals ? kScreen : kReplayTheatreScreen);
        gaSplineManager::instance().finishRace();
    }
    else if (raceType == kRallyCup || raceType == kInvitation)
    {
        // Page order here is race times, race points, then total points, which is left out while
        // raceInCup() is 0. The last branch sets the page back to race times before leaving.
        if (m_resultsType == kRaceTimesPage)
        {
            settings.setRaceResultsType(kRacePointsPage);
            m_controller->requestChange(kScreen);
        }
        else if (m_resultsType == kRacePointsPage && gaVandorCup::instance().raceInCup() != 0)
        {
            settings.setRaceResultsType(kTotalPointsPage);
            m_controller->requestChange(kScreen);
        }
        else
        {
            settings.setRaceResultsType(kRaceTimesPage);
            m_controller->requestChange(kReplayTheatreScreen);
        }
        // Reached from each of the three pages, so finishRace() is called on every page turn and
        // not just on the final one.
        gaSplineManager::instance().finishRace();
    }
    else if (raceType == kChallenge)
    {
        gaSplineManager::instance().finishRace();
        m_controller->requestChange(kReplayTheatreScreen);
    }
    else if (raceType >= kFirstNetworkRace && raceType <= kLastNetworkRace)
    {
        gaPhysicsNetwork::instance().resetFinishState();
        const std::int32_t count = resultsCarCount();
        // The rows and their texts were built in start(), so clearing the finish flags now does
        // not alter the results on show.
        for (std::int32_t i = 0; i < count; ++i)
            race.setCarFinished(i, false);
        // With the host gone there is no host screen to return to, so the players go to the list
        // of network games.
        const bool lostHost = enBroker::instance().getBool(enName(kLostHostKey));
        m_controller->requestChange(lostHost ? kNetworkGamesScreen : kNetworkHostScreen);
    }
}
