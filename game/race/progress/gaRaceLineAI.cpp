/*
 * Works out on each update how far the cars have come along the race line and which place each one
 * holds. start sizes the per-car state and builds the broker keys, so it has to run before update.
 * For a car with an output record, nearestMarker picks a marker, progressAt turns it into a
 * fraction of the line, and sortKey turns that into the number the ranking is sorted by. The
 * marker found is kept in the broker, where the next update reads it back as the centre of a
 * narrow search.
 */
#include "game/race/progress/gaRaceLineAI.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cstdint>

namespace
{
constexpr const char* kRaceLineList = "RaceLine";
constexpr std::int32_t kFullSearchEvery = 15;
// The window is half open: a stored marker 30 gives markers 18 to 41, so 42 is not looked at.
constexpr std::int32_t kWindowHalf = 12;
constexpr std::int32_t kWindowSpan = 2 * kWindowHalf;
constexpr float kReachSquared = 90000.0f; // 300 units
// Segments up to 0.01 units long count as having no length; progressAt would otherwise divide by
// zero between two markers on one spot.
constexpr float kShortSegmentSquared = 0.0001f;

geF3v markerAt(const enMarkerList& line, std::int32_t index)
{
    return line.get(index).getPosition();
}

geF3v markerAt(const std::vector<geF3v>& line, std::int32_t index)
{
    return line[static_cast<std::size_t>(index)];
}

float squaredDistance(const geF3v& a, const geF3v& b)
{
    return (a - b).lengthSquared();
}

// The marker of [lower, upper) strictly nearest to the position within
// reach, the first of equals.
std::int32_t searchRange(const gaMarkerXOrder& order, std::int32_t lower, std::int32_t upper, const geF3v& position)
{
    std::int32_t best = -1;
    float bestDistance = kReachSquared;
    // From the first marker on, the x order finds the same one, far faster,
    // unless the range is no longer than a window (as near the start): it
    // walks markers of the whole line.
    if (lower == 0 && upper > kWindowSpan && order.lower(position, bestDistance, best, upper))
        return best;
    const std::vector<geF3v>& line = order.listed();
    for (std::int32_t k = lower; k < upper; ++k)
    {
        const float distance = squaredDistance(position, markerAt(line, k));
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = k;
        }
    }
    return best;
}
} // namespace

gaRaceLineAI::gaRaceLineAI() : enAI(enName(kClassName)) {}

float gaRaceLineAI::totalDistance(const enMarkerList& line)
{
    float total = 0.0f;
    for (std::int32_t k = 0; k + 1 < line.getCount(); ++k)
        total += (markerAt(line, k + 1) - markerAt(line, k)).length();
    return total;
}

void gaRaceLineAI::start(enEntity&)
{
    enBroker& broker = enBroker::instance();
    m_carCount = std::clamp(gaRaceData::instance().getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    const auto count = static_cast<std::size_t>(m_carCount);
    m_names.assign(count, CarNames{});
    m_passedHalf.assign(count, 0);
    m_finishKeys.assign(count, 0);

    gaBrokerKey key;
    for (std::int32_t i = 0; i < m_carCount; ++i)
    {
        CarNames& names = m_names[static_cast<std::size_t>(i)];
        names.progress = key.make("Race/Car", i, "/Progress");
        names.car = key.make("Car", i);
        names.lastMarker = key.make("Race/Car", i, "/LastMarker");
        names.rank = key.make("Race/Car", i, "/Rank");
        names.finished = key.make("Race/Car", i, "/Finished");
        if (!broker.isDefined(names.progress))
            broker.setFloat(names.progress, 0.0f);
    }

    const enMarkerList* line = enMarkerManager::instance().getList(enName(kRaceLineList));
    broker.setFloat(enName("Race/TotalDistance"), line != nullptr ? totalDistance(*line) : 0.0f);
    m_finishOrder = kFirstFinishKey;
}

void gaRaceLineAI::update(enEntity& entity)
{
    static const enName lineName(kRaceLineList); // interned once: asked for every tick
    const enMarkerList* line = enMarkerManager::instance().getList(lineName);
    if (line == nullptr)
    {
        logPrintf("***Raceline not found in scene***\n");
        entity.kill();
        return;
    }
    // Counted before the searches, so updates 1 to 14 use the window and update 15 is the first
    // full search.
    ++m_updateCount;
    if (!m_line.fits(*line))
        m_line.build(*line);

    enBroker& broker = enBroker::instance();
    std::vector<RankEntry>& ranking = m_ranking;
    ranking.assign(static_cast<std::size_t>(m_carCount), RankEntry{});
    for (std::int32_t i = 0; i < m_carCount; ++i)
    {
        const CarNames& names = m_names[static_cast<std::size_t>(i)];
        RankEntry& entry = ranking[static_cast<std::size_t>(i)];
        // Set before the record is looked for: a skipped car would otherwise stand in the ranking
        // as car 0 and get no rank of its own.
        entry.car = i;
        const gaVehicleOutputData* output = gaVehicleOutputBroker::find(names.car);
        if (output == nullptr)
            continue; // keeps key 0 until the car has a record

        const geF3v position = output->values.position;
        const std::int32_t best = nearestMarker(i, position);
        // A result of -1 is stored too. The next window then covers markers 0 to 10, as -1 + 12
        // gives the open end 11.
        broker.setInt(names.lastMarker, best);
        const float progress = progressAt(m_line.listed(), best, position);
        broker.setFloat(names.progress, progress);
        entry.key = sortKey(i, progress);
    }

    // Stable, so cars with equal keys keep their index order and the lower index gets the better
    // place.
    std::stable_sort(ranking.begin(), ranking.end(),
        [](const RankEntry& a, const RankEntry& b) { return a.key > b.key; });
    for (std::size_t place = 0; place < ranking.size(); ++place)
        broker.setInt(m_names[static_cast<std::size_t>(ranking[place].car)].rank, static_cast<std::int32_t>(place) + 1);
}

std::int32_t gaRaceLineAI::nearestMarker(std::int32_t car, const geF3v& position)
{
    const auto count = static_cast<std::int32_t>(m_line.listed().size());
    const std::int32_t half = count / 2;
    std::uint8_t& passedHalf = m_passedHalf[static_cast<std::size_t>(car)];

    std::int32_t lower = 0;
    std::int32_t upper = count;
    if (m_updateCount % kFullSearchEvery != 0)
    {
        // The stored marker is a broker value anyone may set: the window is
        // worked out wide and kept to the line.
        const std::int64_t last = enBroker::instance().getInt(m_names[static_cast<std::size_t>(car)].lastMarker);
        lower = static_cast<std::int32_t>(std::clamp<std::int64_t>(last - kWindowHalf, 0, count));
        upper = static_cast<std::int32_t>(std::clamp<std::int64_t>(last + kWindowHalf, 0, count));
    }
    // Until a car has been near the middle, the far half of a looping or
    // doubling-back course must not catch it.
    if (passedHalf == 0 && upper > half)
        upper = half;
    upper = std::min(upper, count);
    lower = std::max(lower, 0);

    std::int32_t best = searchRange(m_line, lower, upper, position);
    // The second try looks further back but still not past upper: a car out of reach ahead of its
    // window stays at -1 until a later search comes near it.
    if (best < 0)
        best = searchRange(m_line, 0, upper, position);
    // With 100 markers the band is 26 to 50. While the flag is 0 the search ends at 49, so in
    // practice 26 to 49 set it, and it stays set until the next start.
    if (best > half - count / 4 && best <= half)
        passedHalf = 1;
    return best;
}

float gaRaceLineAI::progressAt(const std::vector<geF3v>& line, std::int32_t best, const geF3v& position)
{
    const auto count = static_cast<std::int32_t>(line.size());
    if (count < 2)
        return 0.0f;
    const auto span = static_cast<float>(count - 1);
    float progress = static_cast<float>(best) / span;
    // The two end markers have a neighbour on one side only and are not interpolated: a car
    // nearest to marker 0 has progress 0 even when it is some way past it. A best of -1 also skips
    // this, and the clamp below turns its negative value into 0.
    if (best > 0 && best < count - 1)
    {
        const geF3v here = markerAt(line, best);
        const geF3v next = markerAt(line, best + 1);
        const float toNext = squaredDistance(next, position);
        const float segmentNext = squaredDistance(next, here);
        const float atBest = static_cast<float>(best) / span;
        // Lengths are compared squared. Take 101 markers 10 apart with best 10 at x 100: a car at
        // 97 has 169 to the next marker against 100 for the segment, so it is behind and gets 0.09
        // + 0.01 * (100 - 9) / 100 = 0.0991.
        if (toNext > segmentNext)
        {
            // Behind marker best: between the one before and it.
            const float before = static_cast<float>(best - 1) / span;
            const float toHere = squaredDistance(here, position);
            const float segmentPrevious = squaredDistance(here, markerAt(line, best - 1));
            progress = segmentPrevious > kShortSegmentSquared
                ? before + (segmentPrevious - toHere) * (atBest - before) / segmentPrevious
                : before;
        }
        else
        {
            const float after = static_cast<float>(best + 1) / span;
            // The squares make the step uneven: a car at 104 on that line has 36 left to the next
            // marker and gets 0.10 + 0.01 * 64 / 100 = 0.1064, not 0.104.
            progress = segmentNext > kShortSegmentSquared
                ? atBest + (after - atBest) * (segmentNext - toNext) / segmentNext
                : atBest;
        }
    }
    return std::clamp(progress, 0.0f, 1.0f);
}

// The key ranges keep the groups apart: finished cars count down from 100, cars under way lie
// above 0 and up to 1, a car without a record keeps 0, and cars without progress are negative, -3,
// -2 and -1 for three cars.
float gaRaceLineAI::sortKey(std::int32_t car, float progress)
{
    const auto index = static_cast<std::size_t>(car);
    if (enBroker::instance().getBool(m_names[index].finished))
    {
        // 0 means no key yet. A key is given once and kept, so later updates cannot reorder the
        // finished cars; of two first seen finished in the same update, the lower index ranks
        // first.
        if (m_finishKeys[index] == 0)
            m_finishKeys[index] = m_finishOrder--;
        return static_cast<float>(m_finishKeys[index]);
    }
    if (progress > 0.0f)
        return progress;
    return static_cast<float>(car - m_carCount);
}
