#pragma once

#include "core/broker/enXmlData.h"
#include "framework/entities/enAI.h"
#include "game/frontend/afterrace/gaRaceResultRow.h"

#include <cstdint>
#include <memory>
#include <vector>

class gaFrontendScreenController;

// Screen 11, the results after a race: one page per visit, the page kind
// being the frontend's results type (0 race times, 1 total times, 2 race
// points, 3 total points). Building a page ranks the cars and keeps the
// event's positions, times and points in the competitor table; select (with
// no control active) moves to the next page, to the after-race screens or
// back to the network screens. A results type outside 0 to 3 shows an empty
// page.
class gaFEScreenRaceResultsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenRaceResultsAI";
    static constexpr std::int32_t kScreen = 11;

    gaFEScreenRaceResultsAI();
    ~gaFEScreenRaceResultsAI() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // The points of a race by 0-based rank.
    static std::int32_t pointsForRank(std::int32_t rank);
    // "mm:ss:hh", or the text of a car that did not finish.
    static enString formatTime(float seconds);
    // Selection sort keeping equal rows in their order: by smaller time, or
    // by more points and then the strictly smaller time.
    static void sortRows(std::vector<gaRaceResultRow>& rows, bool byPoints);

private:
    void collectRaceTimes();
    void collectTotalTimes();
    void collectRacePoints();
    void collectTotalPoints();
    void storeTimeLists();
    void storePointsLists();
    void accumulateTimes();
    void accumulatePoints();
    void fillLists();
    void advance();

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::int32_t m_resultsType = 0;
    enStringList m_positions;
    enStringList m_suffixes;
    enStringList m_names;
    enStringList m_times;
    enStringList m_points;
    std::vector<gaRaceResultRow> m_rows;
};
