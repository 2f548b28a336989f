/*
 * Judges on every tick whether each car is on the road, between the road's limits and the
 * course's, or off the course, and puts the answer into the car's LimitState in the broker. start
 * sets up one record per car, and update then finds the four marker lists, brings their sorted
 * copies up to date and has follow judge each car. follow looks up the car's nearest marker in
 * each list and tests the car's side of the two segments from there. The records carry the last
 * markers and the count of ticks outside from one tick to the next, so the result depends on
 * earlier ticks too.
 */
#include "game/race/limits/gaLimitsAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>

namespace
{
// Indexed by list number, so the order must match kLeftInner, kRightInner, kLeftOuter and
// kRightOuter. listName below spells out its entries one by one and has to be changed along with
// this table.
constexpr const char* kListNames[gaLimitsAI::kListCount] = {"LeftInnerLimit", "RightInnerLimit", "LeftOuterLimit",
                                                             "RightOuterLimit"};
constexpr const char* kDebugKey = "Debug/Limits";
// The values written to LimitState.
constexpr std::int32_t kInside = 0;
constexpr std::int32_t kBetween = 1;
constexpr std::int32_t kOutside = 2;

// The debug drawing's colours: the road's limits green, the course's red,
// the walls see-through.
constexpr geF4v kInnerColour{0.0f, 1.0f, 0.0f, 1.0f};
constexpr geF4v kOuterColour{1.0f, 0.0f, 0.0f, 1.0f};
constexpr geF4v kInnerWallColour{0.0f, 1.0f, 0.0f, 0.3f};
constexpr geF4v kOuterWallColour{1.0f, 0.0f, 0.0f, 0.3f};

// Names made once: the lists and the debug switch are asked for every tick.
const enName& listName(int list)
{
    static const std::array<enName, gaLimitsAI::kListCount> names = {
        enName(kListNames[0]), enName(kListNames[1]), enName(kListNames[2]), enName(kListNames[3])};
    return names[static_cast<std::size_t>(list)];
}

const enName& debugKey()
{
    static const enName key(kDebugKey);
    return key;
}

bool isInnerList(int list)
{
    return list == gaLimitsAI::kLeftInner || list == gaLimitsAI::kRightInner;
}

geF3v atHeight(geF3v point, float y)
{
    point.y = y;
    return point;
}

geF3v limitMarker(const enMarkerList& list, std::int32_t index)
{
    return list.get(index).getPosition();
}

geF3v limitMarker(const std::vector<geF3v>& positions, std::int32_t index)
{
    return positions[static_cast<std::size_t>(index)];
}

// Over x and z only.
float groundCross(const geF3v& a, const geF3v& b)
{
    return a.x * b.z - a.z * b.x;
}

// Tells the side of the segment from marker index to index + 1 by the sign, with 0 on the line
// itself. For a segment from x 0, z 0 to x 0, z 10, a car at x 1, z 5 gives -1 * 10 - 5 * 0 = -10,
// and one at x -1 gives 10. The index is not checked, so index + 1 must be in the list.
float limitCross(const std::vector<geF3v>& positions, std::int32_t index, const geF3v& position)
{
    const geF3v next = limitMarker(positions, index + 1);
    return groundCross(next - position, next - limitMarker(positions, index));
}
} // namespace

// Fills lists in list order and stops at the first one missing or too short, so the entries are
// complete only when this returns true. A short list counts as missing because outside reads three
// markers in a row from each.
bool gaLimitsAI::findLists(std::array<const enMarkerList*, kListCount>& lists)
{
    for (int k = 0; k < kListCount; ++k)
    {
        lists[static_cast<std::size_t>(k)] = enMarkerManager::instance().getList(listName(k));
        const enMarkerList* list = lists[static_cast<std::size_t>(k)];
        if (list == nullptr || list->getCount() < kMinMarkers)
            return false;
    }
    return true;
}

void gaLimitsAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    // A negative car count becomes 0, which leaves no cars to follow.
    const std::int32_t count = std::clamp(gaRaceData::instance().getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    m_cars.assign(static_cast<std::size_t>(count), Car{});
    gaBrokerKey key;
    for (std::int32_t i = 0; i < count; ++i)
    {
        Car& car = m_cars[static_cast<std::size_t>(i)];
        car.name = key.make("Car", i);
        car.state = key.make("Race/Car", i, "/LimitState");
        car.resets = key.make("Race/Car", i, "/ResetNo");
        // Starting from the present count keeps resets made before this point from being taken for
        // a new one.
        car.lastResets = broker.getInt(car.resets);
        broker.setInt(car.state, kInside);
    }
    std::array<const enMarkerList*, kListCount> lists{};
    // Checked after the cars are set up, so their LimitState reads inside even when the entity is
    // killed here.
    if (!findLists(lists))
    {
        logPrintf("Limits not found\n");
        entity.kill();
    }
}

void gaLimitsAI::update(enEntity&)
{
    ++m_tick;
    std::array<const enMarkerList*, kListCount> lists{};
    if (!findLists(lists))
        return; // start has already said so
    std::array<const gaMarkerXOrder*, kListCount> orders{};
    // Has to come before follow, which searches and tests the positions held in these orders and
    // not the marker lists themselves.
    ordersOf(lists, orders);
    const bool debug = enBroker::instance().getBool(debugKey());
    for (std::size_t i = 0; i < m_cars.size(); ++i)
        follow(m_cars[i], static_cast<std::int32_t>(i), orders, debug);
    if (debug)
        drawDebug(lists);
}

// Draws the limits around the first car only, at that car's height rather than the markers' own,
// so they stay in view on slopes.
void gaLimitsAI::drawDebug(const std::array<const enMarkerList*, kListCount>& lists) const
{
    if (m_cars.empty())
        return;
    const gaVehicleOutputData* output = gaVehicleOutputBroker::find(m_cars.front().name);
    if (output == nullptr)
        return;
    const float height = output->values.position.y;
    enDebugPrimitives& primitives = enDebugPrimitives::instance();
    for (int k = 0; k < kListCount; ++k)
    {
        const enMarkerList& list = *lists[static_cast<std::size_t>(k)];
        const geF4v& colour = isInnerList(k) ? kInnerColour : kOuterColour;
        const std::int32_t current = m_cars.front().markers[static_cast<std::size_t>(k)];
        primitives.addLine3d(atHeight(limitMarker(list, current), height + kDebugLineHeight),
                             atHeight(limitMarker(list, current + 1), height + kDebugLineHeight), colour, nullptr);
        // The start of the wall is held to marker 0 without shortening the wall: with a
        // kWallBefore of 2 and the car at marker 0, first is 0 and end is kWallAfter + 3, the same
        // as for marker 2. The upper bound is one less than the count because each panel also
        // reads marker m + 1.
        const std::int32_t first = std::max(current, kWallBefore) - kWallBefore;
        const std::int32_t end = std::min(std::max(current, kWallBefore) + kWallAfter + 1, list.getCount() - 1);
        const geF4v& wall = isInnerList(k) ? kInnerWallColour : kOuterWallColour;
        for (std::int32_t m = first; m < end; ++m)
        {
            const geF3v a = limitMarker(list, m);
            const geF3v b = limitMarker(list, m + 1);
            const geF3v aLow = atHeight(a, height - kDebugWallHalfHeight);
            const geF3v bLow = atHeight(b, height - kDebugWallHalfHeight);
            const geF3v aHigh = atHeight(a, height + kDebugWallHalfHeight);
            const geF3v bHigh = atHeight(b, height + kDebugWallHalfHeight);
            // Each panel is two triangles that share the diagonal from aLow to bHigh.
            primitives.addTriangle3d(aLow, bLow, bHigh, wall, nullptr);
            primitives.addTriangle3d(aLow, bHigh, aHigh, wall, nullptr);
        }
    }
}

// Takes any change of the reset count as a reset. The car may then be far from its last markers,
// beyond the search window, so the next few searches cover the whole lists, and ticks outside from
// before the reset no longer count.
void gaLimitsAI::noticeReset(Car& car) const
{
    const std::int32_t resets = enBroker::instance().getInt(car.resets);
    if (resets == car.lastResets)
        return;
    car.lastResets = resets;
    car.outsideCount = 0;
    car.fullSearches = kSearchesAfterReset;
}

void gaLimitsAI::follow(Car& car, std::int32_t index, const std::array<const gaMarkerXOrder*, kListCount>& orders,
                        bool debug)
{
    // Comes before the output check, so a reset is noticed even while the car has no output. The
    // whole-list searches it asks for are used up only on ticks that do search.
    noticeReset(car);
    const gaVehicleOutputData* output = gaVehicleOutputBroker::find(car.name);
    if (output == nullptr)
        return; // keeps its last state
    const geF3v position = output->values.position;
    enBroker& broker = enBroker::instance();
    const bool wholeList = car.fullSearches > 0;
    if (wholeList)
        --car.fullSearches;
    auto& m = car.markers;
    // The outer pair is followed every tick too, though tested only off the
    // road: its search window is about its last marker, and one left where
    // the car last went off the road judged the car against a stretch far
    // behind it, off the course on a verge well inside the outer lines.
    for (int k : {kLeftInner, kRightInner, kLeftOuter, kRightOuter})
        m[k] = findMarkerIn(*orders[k], position, m[k], index, wholeList);
    // The return type is spelled out because the lambda would otherwise return a copy of the whole
    // vector on each call.
    const auto listed = [&orders](int k) -> const std::vector<geF3v>& { return orders[k]->listed(); };
    // The inner pair is tested first, and a car inside it is done whatever the outer pair would
    // say.
    if (!outside(listed(kLeftInner), listed(kRightInner), m[kLeftInner], m[kRightInner], position))
    {
        car.outsideCount = 0;
        broker.setInt(car.state, kInside);
        if (debug)
            logPrintf("Car inside inner limit %d %d\n", 0, 0);
        return;
    }
    if (!outside(listed(kLeftOuter), listed(kRightOuter), m[kLeftOuter], m[kRightOuter], position))
    {
        car.outsideCount = 0;
        broker.setInt(car.state, kBetween);
        if (debug)
            logPrintf("Car inside outer limit\n");
        return;
    }
    // Off the course is reported only after kOutsideTicks ticks in a row: were it 3, the first two
    // ticks would still say between and the third outside. A single tick inside either pair starts
    // the count again.
    ++car.outsideCount;
    broker.setInt(car.state, car.outsideCount < kOutsideTicks ? kBetween : kOutside);
    if (debug)
        logPrintf("Car outside %f,%f, markers L %d, R %d\n", static_cast<double>(position.x),
                  static_cast<double>(position.z), m[kLeftOuter], m[kRightOuter]);
}

// The same search for a single list given by the caller, on a sorted copy that orderOf finds or
// builds.
std::int32_t gaLimitsAI::findMarker(const enMarkerList& list, const geF3v& position, std::int32_t last,
                                    std::int32_t car, bool wholeList) const
{
    return findMarkerIn(orderOf(list), position, last, car, wholeList);
}

// Gives the index of the marker that starts the car's segment. It is the nearest marker, moved
// back by one when the car has not reached it yet, and held low enough that two more markers
// follow it in the searched range.
std::int32_t gaLimitsAI::findMarkerIn(const gaMarkerXOrder& order, const geF3v& position, std::int32_t last,
                                      std::int32_t car, bool wholeList) const
{
    const std::vector<geF3v>& list = order.listed();
    const auto count = static_cast<std::int32_t>(list.size());
    std::int32_t lower = 0;
    std::int32_t end = count;
    // Besides the searches after a reset, each car has a periodic whole-list search on a tick of
    // its own, which spreads the cost: car 0 at remainder 0, car 1 at 2, car 2 at 4. A car gets
    // this turn only while twice its index is below kFullSearchPeriod.
    if (!wholeList && m_tick % kFullSearchPeriod != 2 * car)
    {
        lower = std::max(last - kWindowHalf, 0);
        end = std::min(last + kWindowHalf + 1, count);
    }
    // The nearest marker, the first of equals, searched from the last one
    // found, where the car most likely still is (an equal one before it
    // still wins). Where the range's first distance is no number a plain
    // scan keeps that first marker, so the start stays there then (and
    // where the last one's is).
    std::int32_t e = lower;
    float best = (limitMarker(list, lower) - position).lengthSquared();
    if (last > lower && last < end && !std::isnan(best))
    {
        const float atLast = (limitMarker(list, last) - position).lengthSquared();
        if (!std::isnan(atLast))
        {
            e = last;
            best = atLast;
        }
    }
    // The whole list is searched in x order, which gives the scan's answer.
    // Elsewhere most markers are passed on their x or z distance alone,
    // whose square never exceeds the whole squared distance.
    const bool whole = lower == 0 && end == count;
    // The plain scan covers a window, and also the whole list when the sorted search returns
    // false.
    if (!whole || !order.lower(position, best, e))
        for (std::int32_t k = lower; k < end; ++k)
        {
            const geF3v marker = limitMarker(list, k);
            const float dx = marker.x - position.x;
            // An equal distance must pass this test, or a marker just as near but earlier in the
            // list would lose. With best at 25, a dx of 6 is skipped, while a dx of 5 goes on and
            // can still win the tie on its index.
            if (dx * dx > best)
                continue;
            const float dz = marker.z - position.z;
            if (dz * dz > best)
                continue;
            const float distance = (marker - position).lengthSquared();
            if (distance < best || (distance == best && k < e))
            {
                best = distance;
                e = k;
            }
        }
    // Not yet at marker e while the next one is farther than the segment is long.
    if (e != 0 && e != end - 1)
    {
        const geF3v next = limitMarker(list, e + 1);
        if ((next - limitMarker(list, e)).lengthSquared() < (position - next).lengthSquared())
            --e;
    }
    // outside reads markers e, e + 1 and e + 2, so e may be at most end - 3. In a whole list of
    // 10, 8 and 9 become 7, which reads 7, 8 and 9.
    if (e >= end - 2)
        e = end - 3;
    return std::max(e, 0);
}

void gaLimitsAI::ordersOf(const std::array<const enMarkerList*, kListCount>& lists,
                          std::array<const gaMarkerXOrder*, kListCount>& orders) const
{
    for (std::size_t k = 0; k < lists.size(); ++k)
    {
        // Slot k belongs to list k, and it is built again only when it no longer fits that list.
        // The pointers handed out lead into m_orders, so they hold only until a slot is built
        // anew.
        gaMarkerXOrder& order = m_orders[k];
        if (!order.fits(*lists[k]))
            order.build(*lists[k]);
        orders[k] = &order;
    }
}

const gaMarkerXOrder& gaLimitsAI::orderOf(const enMarkerList& list) const
{
    for (const gaMarkerXOrder& order : m_orders)
        if (order.fits(list))
            return order;
    // When no slot fits, the slots are overwritten in turn, including those that ordersOf uses.
    // That costs a rebuild but no wrong answer, since ordersOf checks each slot again on the next
    // update.
    gaMarkerXOrder& order = m_orders[m_nextOrder];
    m_nextOrder = (m_nextOrder + 1) % m_orders.size();
    order.build(list);
    return order;
}

bool gaLimitsAI::outside(const std::vector<geF3v>& left, const std::vector<geF3v>& right, std::int32_t l,
                         std::int32_t r, const geF3v& position)
{
    // The car must be beyond both segments, from l to l + 1 and from l + 1 to l + 2, since at a
    // bend the extended line of one alone can have a car on the road on its far side. With lines
    // running towards larger z, left at x 5 and right at x -5, a car at x 6 is beyond the left
    // one. A car exactly on a line is not outside, nor is one whose position is not a number.
    const bool beyondLeft = limitCross(left, l, position) < 0.0f && limitCross(left, l + 1, position) < 0.0f;
    const bool beyondRight = limitCross(right, r, position) > 0.0f && limitCross(right, r + 1, position) > 0.0f;
    return beyondLeft || beyondRight;
}
