#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "game/race/limits/gaMarkerXOrder.h"

#include <cstdint>
#include <vector>

class enMarkerList;

// How far along the "RaceLine" markers every car has come, 0 at the start
// and 1 at the finish, and the cars' ranks: finished cars first in the order
// this behaviour saw them finish, then the others by progress, cars without
// progress last. Publishes "Race/Car%d/Progress", "/LastMarker" and "/Rank"
// every update and "Race/TotalDistance" at start.
class gaRaceLineAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceLineAI";
    static constexpr std::int32_t kFirstFinishKey = 100;

    gaRaceLineAI();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceLineAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The sum of the straight distances between consecutive markers; 0 for
    // fewer than two.
    static float totalDistance(const enMarkerList& line);

private:
    struct CarNames
    {
        enName progress;
        enName car;
        enName lastMarker;
        enName rank;
        enName finished;
    };
    struct RankEntry
    {
        float key = 0.0f;
        std::int32_t car = 0;
    };

    // The nearest marker to the car's position, -1 when none is in reach;
    // sets the car's passed-half flag. The line is m_line's list.
    std::int32_t nearestMarker(std::int32_t car, const geF3v& position);
    static float progressAt(const std::vector<geF3v>& line, std::int32_t best, const geF3v& position);
    float sortKey(std::int32_t car, float progress);

    // The race line's positions, made again when its content changes.
    gaMarkerXOrder m_line;
    // Kept from update to update, for its room only.
    std::vector<RankEntry> m_ranking;
    std::vector<CarNames> m_names;
    std::vector<std::uint8_t> m_passedHalf;
    std::vector<std::int32_t> m_finishKeys;
    std::int32_t m_carCount = 0;
    std::int32_t m_updateCount = 0;
    std::int32_t m_finishOrder = kFirstFinishKey;
};
