/*
 * Records when each car first reaches a split and grants countdown time for it. Start counts the
 * split, publishes its place along the race line and resets the per-car records; it must run
 * before update, which loops over the car count and names stored there. Update measures distances
 * and hands each car in range to passSplit, which ignores repeats. Results travel through the
 * broker, keyed by split id and car number.
 */
#include "game/race/splits/gaRaceSplitTimeAI.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
constexpr const char* kIdKey = "Split Time ID";
constexpr const char* kRaceSplitTimeAIRadiusKey = "Radius";
constexpr const char* kRaceSplitTimeAIExtraTimeKey = "ExtraTime";
constexpr std::int32_t kRaceSplitTimeAICountdownFinishing = 2;
// Acts as the search's reach: a line point this far away or farther is not taken as nearest.
constexpr float kNearestStart = 11111.0f;
constexpr float kEasierFactor = 0.9f;  // difficulty 1
constexpr float kHardestFactor = 0.85f; // difficulty 2
constexpr float kTimeStep = 2.5f;

// The next multiple of the step above the time; a multiple goes up a step.
float stepUp(float seconds)
{
    // For 81 seconds, 83.5 / 2.5 is 33.4, cut to 33, which gives 82.5. For 80 the quotient is
    // exactly 33, so it also becomes 82.5.
    return kTimeStep * std::trunc((seconds + kTimeStep) / kTimeStep);
}
} // namespace

gaRaceSplitTimeAI::gaRaceSplitTimeAI() : enAI(enName(kClassName)) {}

// A difficulty other than 1 or 2 returns the time untouched, without rounding to a step.
float gaRaceSplitTimeAI::scaledTime(float seconds)
{
    switch (gaFrontendSettings::instance().getQuickRaceCountdownDifficulty())
    {
    case 1:
        return stepUp(seconds * kEasierFactor);
    case 2:
        return stepUp(seconds * kHardestFactor);
    default:
        return seconds;
    }
}

std::unique_ptr<enXmlElement> gaRaceSplitTimeAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kIdKey, splitId);
    node.setFloat(kRaceSplitTimeAIRadiusKey, radius);
    node.setFloat(kRaceSplitTimeAIExtraTimeKey, extraTime);
    return element;
}

void gaRaceSplitTimeAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kIdKey, splitId);
    node.getFloat(kRaceSplitTimeAIRadiusKey, radius);
    node.getFloat(kRaceSplitTimeAIExtraTimeKey, extraTime);
}

void gaRaceSplitTimeAI::start(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    const enName splitCount("Race/NumSplits");
    // Each start adds one to the shared count, so the total depends on how often splits are
    // started.
    broker.setInt(splitCount, broker.getInt(splitCount) + 1);

    en3d& part = entity.get3d();
    part.flags &= ~en3d::kVisible;
    publishPercentage(part.getMatrix().position());
    logPrintf("SplitTimes: Split Time %d initialised\n", splitId);

    m_carCount = std::clamp(gaRaceData::instance().getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    m_passed.assign(static_cast<std::size_t>(m_carCount), 0);
    m_carNames.clear();
    gaBrokerKey key;
    for (std::int32_t i = 0; i < m_carCount; ++i)
    {
        m_carNames.push_back(key.make("Car", i));
        // Marks the car as having passed no split yet; passSplit replaces it with the split's id.
        broker.setInt(key.make("Race/Car", i, "/SplitPoint"), -1);
        // The key holds two numbers, the split and the car. The key helper is given the first, and
        // the car number is appended to a string copy. passSplit must build the same text to reach
        // the same entry.
        const enName time((std::string(key.build("Race/SplitTime", splitId, "/Car")) + std::to_string(i)).c_str());
        broker.setFloat(time, 0.0f);
        broker.setLevel(time, 0);
    }
    m_sharedBonusGiven = false;
}

void gaRaceSplitTimeAI::publishPercentage(const geF3v& position) const
{
    const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine"));
    if (line == nullptr)
    {
        logPrintf("No raceline found - SplitTime percentage value not filled in\n");
        return;
    }
    // An empty line, or one beyond every reach, has no place for the split.
    std::int32_t nearest = -1;
    float nearestDistance = kNearestStart;
    // The comparison is strict, so of two points equally near the first one is kept.
    for (std::int32_t k = 0; k < line->getCount(); ++k)
    {
        const float distance = (line->get(k).getPosition() - position).length();
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            nearest = k;
        }
    }
    // Also keeps an empty line from reaching the division below. The percentage key is then left
    // unwritten.
    if (nearest < 0)
        return;
    gaBrokerKey key;
    const enName percentage = key.make("Race/SplitTime", splitId, "/Percentage");
    enBroker& broker = enBroker::instance();
    // A fraction rather than a percentage: point 50 of 200 gives 0.25. The index is below the
    // count, so it stays under 1.
    broker.setFloat(percentage, static_cast<float>(nearest) / static_cast<float>(line->getCount()));
    broker.setLevel(percentage, 0);
}

void gaRaceSplitTimeAI::update(enEntity& entity)
{
    const geF3v position = entity.get3d().getMatrix().position();
    for (std::int32_t i = 0; i < m_carCount; ++i)
    {
        const gaVehicleOutputData* output = gaVehicleOutputBroker::find(m_carNames[static_cast<std::size_t>(i)]);
        // Holds on every tick the car spends inside the radius; passSplit lets only the first
        // through.
        if (output != nullptr && (output->values.position - position).length() < radius)
            passSplit(i);
    }
}

void gaRaceSplitTimeAI::passSplit(std::int32_t car)
{
    // The range is checked before the index is used, as passSplit is public and can be called with
    // any number. A car already recorded keeps its first time.
    if (car < 0 || car >= m_carCount || m_passed[static_cast<std::size_t>(car)] != 0)
        return;
    m_passed[static_cast<std::size_t>(car)] = 1;

    enBroker& broker = enBroker::instance();
    gaBrokerKey key;
    const float time = broker.getFloat(key.make("Race/Car", car, "/Time"));
    broker.setInt(key.make("Race/Car", car, "/SplitPoint"), splitId);
    const enName splitTime((std::string(key.build("Race/SplitTime", splitId, "/Car")) + std::to_string(car)).c_str());
    broker.setFloat(splitTime, time);
    broker.setLevel(splitTime, 0);

    gaRaceData& race = gaRaceData::instance();
    // The split time above is recorded in every race type; only the bonus depends on the countdown
    // finish.
    if (race.getFinishingType() != kRaceSplitTimeAICountdownFinishing)
        return;
    if (race.getCoopCountdownMode())
    {
        if (m_sharedBonusGiven)
            return;
        // In the shared mode the first car to arrive earns the bonus for the global timer, and
        // later cars at this split add nothing. start clears the flag.
        m_sharedBonusGiven = true;
        broker.setFloat(enName("Race/Countdown/GlobalTimer/TimeToAdd"), scaledTime(extraTime));
        return;
    }
    // Without the shared mode each car gets its own bonus, once per split. The default 90 seconds
    // grants 82.5 at difficulty 1.
    broker.setFloat(key.make("Race/Countdown/Car", car, "/TimeToAdd"), scaledTime(extraTime));
}
