#pragma once
// Whether each car is on the course: the inner limit lines bound the road,
// the outer ones the course. Writes "Race/Car%d/LimitState" each tick: 0
// inside the inner lines, 1 between inner and outer (or only briefly beyond
// the outer), 2 after kOutsideTicks in a row beyond the outer lines. All
// four lists' nearest markers follow the car every tick. A reset
// (the car's "Race/Car%d/ResetNo" going up) ends the run of ticks outside,
// and the car's markers are searched in the whole lists until it has been
// seen where it was put. Made by the race starter on the entity
// "RaceLimits". Main thread only.

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "game/race/limits/gaMarkerXOrder.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class enMarkerList;

class gaLimitsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaLimitsAI";
    static constexpr std::int32_t kOutsideTicks = 8;
    // Each car gets a search of the whole list once in this many ticks.
    static constexpr std::int32_t kFullSearchPeriod = 30;
    static constexpr std::int32_t kWindowHalf = 12;
    // Full searches after a reset: the reset manager asks for the pose
    // before the physics moves the car, so the first may still see the car
    // where it left the course.
    static constexpr std::int32_t kSearchesAfterReset = 2;
    // A list shorter than this cannot give the three markers the test uses.
    static constexpr std::int32_t kMinMarkers = 3;
    // The debug drawing: segments this high over car 0, walls this far
    // below and above it, from kWallBefore markers before the current one
    // to kWallAfter after.
    static constexpr float kDebugLineHeight = 80.0f;
    static constexpr float kDebugWallHalfHeight = 20.0f;
    static constexpr std::int32_t kWallBefore = 2;
    static constexpr std::int32_t kWallAfter = 5;

    enum List
    {
        kLeftInner,
        kRightInner,
        kLeftOuter,
        kRightOuter,
        kListCount
    };

    gaLimitsAI() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaLimitsAI>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The index of the first of three markers of the list near the position,
    // searched around last unless it is the car's turn for a full search
    // or the whole list is asked for.
    std::int32_t findMarker(const enMarkerList& list, const geF3v& position, std::int32_t last, std::int32_t car,
                            bool wholeList = false) const;
    // Beyond the left line of markers l .. l + 2 or the right of r .. r + 2,
    // given each list's positions in list order.
    static bool outside(const std::vector<geF3v>& left, const std::vector<geF3v>& right, std::int32_t l,
                        std::int32_t r, const geF3v& position);
    // The car's last marker of the list; -1 for a car it does not follow.
    std::int32_t lastMarker(std::int32_t car, List list) const
    {
        return car >= 0 && static_cast<std::size_t>(car) < m_cars.size() ? m_cars[static_cast<std::size_t>(car)].markers[list] : -1;
    }

private:
    struct Car
    {
        enName name;
        enName state;
        enName resets;
        std::array<std::int32_t, kListCount> markers{};
        std::int32_t outsideCount = 0;
        std::int32_t lastResets = 0;
        std::int32_t fullSearches = 0; // left after a reset
    };

    // A car put back on the course since the last tick starts afresh: the
    // limit state read on the tick after its reset must not still call it
    // out, or it is reset a second time where it was put.
    void noticeReset(Car& car) const;

    // The four lists, or false when one is missing or too short.
    static bool findLists(std::array<const enMarkerList*, kListCount>& lists);
    void follow(Car& car, std::int32_t index, const std::array<const gaMarkerXOrder*, kListCount>& orders, bool debug);
    // findMarker over the list the order was made from as it is now.
    std::int32_t findMarkerIn(const gaMarkerXOrder& order, const geF3v& position, std::int32_t last,
                              std::int32_t car, bool wholeList) const;
    // Car 0's current segments high above it and the limit walls around it.
    void drawDebug(const std::array<const enMarkerList*, kListCount>& lists) const;

    // The list's markers in x order, made when none is made from its content
    // as it is now (replacing the slot made longest ago).
    const gaMarkerXOrder& orderOf(const enMarkerList& list) const;
    // The same for the tick's own lists, each in its own slot, so that no
    // list's order replaces another's while the tick holds them.
    void ordersOf(const std::array<const enMarkerList*, kListCount>& lists,
                  std::array<const gaMarkerXOrder*, kListCount>& orders) const;

    std::vector<Car> m_cars;
    std::int32_t m_tick = 0;
    // One a list: the whole-list searches of every car share them.
    mutable std::array<gaMarkerXOrder, kListCount> m_orders;
    mutable std::size_t m_nextOrder = 0;
};
