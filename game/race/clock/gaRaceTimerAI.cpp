/*
 * Keeps one clock per car and publishes it through the broker. start has to come first: it reads
 * the race's rules, builds the broker names and fills m_cars, which is empty until then. update
 * takes each car that is neither locked nor finished through a fixed order: bonuses, one step, the
 * network's time in a network game, the stop at zero, publishing. The bonus keys act as mailboxes,
 * set back to 0 once read, while the limit keys hold a countdown's whole allowance, bonuses
 * included.
 */
#include "game/race/clock/gaRaceTimerAI.h"

#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "core/text/enLog.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/start/gaRaceStarterAI.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <algorithm>
#include <array>

namespace
{
constexpr std::int32_t kCountdownFinishing = 2;
constexpr float kPublishedCountdownDefault = 90.0f;
constexpr float kStepSeconds = 1.0f / 30.0f;
// Moves the hundredths each step without drifting: a cycle sums to 0.
constexpr std::array<std::int32_t, 8> kJitter = {2, 1, -2, 1, -1, 2, -1, -2};
// The largest jitter is 2 * 0.005 = 0.01 s, less than the 1/30 s step, so it never reverses the
// direction of a step.
constexpr float kJitterSeconds = 0.005f;
constexpr const char* kFirstCheckpointKey = "Race/Countdown/TimeToFirstCheckpoint";
constexpr const char* kSharedBonusKey = "Race/Countdown/GlobalTimer/TimeToAdd";
} // namespace

gaRaceTimerAI::gaRaceTimerAI() : enAI(enName(kClassName)) {}

void gaRaceTimerAI::start(enEntity&)
{
    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    // A negative count becomes 0, so the cast to size_t below cannot turn it into a huge size.
    const std::int32_t carCount = std::clamp(race.getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    m_direction = race.getFinishingType() == kCountdownFinishing ? -1 : 1;
    m_sharedBonus = race.getCoopCountdownMode();

    const enName firstCheckpoint(kFirstCheckpointKey);
    const bool checkpointDefined = broker.isDefined(firstCheckpoint);
    const float countdownStart = checkpointDefined ? broker.getFloat(firstCheckpoint) : kDefaultCountdownStart;
    logPrintf("Setting Initial Checkpoint Time to %3.0f\n", static_cast<double>(countdownStart));
    const bool publishCountdown = broker.getInt(enName("Race/FinishingType")) == kCountdownFinishing;
    // Shown until the car's first running update. With no checkpoint time defined a countdown
    // shows 90 here, while clock.time starts from 110.
    const float published =
        publishCountdown ? (checkpointDefined ? broker.getFloat(firstCheckpoint) : kPublishedCountdownDefault) : 0.0f;

    gaBrokerKey key;
    m_cars.assign(static_cast<std::size_t>(carCount), CarClock{});
    for (std::int32_t i = 0; i < carCount; ++i)
    {
        CarClock& clock = m_cars[static_cast<std::size_t>(i)];
        // Car 0 starts at entry 0 and car 1 at entry 1, so their hundredths differ; the modulo
        // keeps the index inside the table.
        clock.jitter = i % static_cast<std::int32_t>(kJitter.size());
        clock.lock = key.make("Race/Car", i, "/StartLock");
        clock.finished = key.make("Race/Car", i, "/Finished");
        clock.published = key.make("Race/Car", i, "/Time");
        clock.bonus = key.make("Race/Countdown/Car", i, "/TimeToAdd");
        clock.limit = key.make("Network/Car", i, "/MaxTime");
        broker.setFloat(clock.bonus, 0.0f);
        if (m_direction < 0)
        {
            clock.time = countdownStart;
            broker.setFloat(clock.limit, countdownStart);
        }
        else
        {
            clock.time = broker.getFloat(key.make("Race/Car", i, "/Offset"));
            broker.setFloat(clock.limit, 0.0f);
        }
        broker.setFloat(clock.published, published);
        broker.setLevel(clock.published, 0);
    }
}

void gaRaceTimerAI::update(enEntity&)
{
    enBroker& broker = enBroker::instance();
    gaPhysicsNetwork& network = gaPhysicsNetwork::instance();
    for (CarClock& clock : m_cars)
    {
        if (broker.getBool(clock.finished) || broker.getBool(clock.lock))
            continue;
        const bool networked = network.isActive();
        if (m_firstRun)
        {
            // One flag serves all cars: the first car to run restarts the shared stopwatch, and
            // later cars must not set it back.
            m_firstRun = false;
            if (networked)
                enNetTransportService::instance().getTransport().restartClockB();
        }
        addBonuses(clock);
        advance(clock);
        if (networked)
        {
            // Replaces the time stepped above. Bonuses still count in a countdown because they
            // raised the limit: 60 less a stopwatch at 7.5 gives 52.5.
            const float raceClock = enNetTransportService::instance().getTransport().clockB();
            clock.time = m_direction < 0 ? broker.getFloat(clock.limit) - raceClock : raceClock;
        }
        if (m_direction < 0 && clock.time < 0.0f)
            clock.time = 0.0f;
        broker.setFloat(clock.published, clock.time);
    }
}

void gaRaceTimerAI::addBonuses(CarClock& clock)
{
    enBroker& broker = enBroker::instance();
    if (m_sharedBonus)
    {
        const enName shared(kSharedBonusKey);
        const float bonus = broker.getFloat(shared);
        if (bonus > 0.0f)
        {
            // The first running car hands the bonus to every car, locked ones included. Zeroing
            // the key afterwards stops the next car in the same update from adding it again.
            for (CarClock& each : m_cars)
            {
                each.time += bonus;
                broker.setFloat(each.limit, broker.getFloat(each.limit) + bonus);
            }
            broker.setFloat(shared, 0.0f);
        }
        return;
    }
    const float bonus = broker.getFloat(clock.bonus);
    if (bonus > 0.0f)
    {
        clock.time += bonus;
        broker.setFloat(clock.bonus, 0.0f);
        broker.setFloat(clock.limit, broker.getFloat(clock.limit) + bonus);
    }
}

void gaRaceTimerAI::advance(CarClock& clock) const
{
    clock.time += static_cast<float>(m_direction) * kStepSeconds;
    // A countdown at 0 steps to -1/30, skips the jitter and is put back to 0 by update.
    if (m_direction > 0 || clock.time > 0.0f)
    {
        clock.time += static_cast<float>(kJitter[static_cast<std::size_t>(clock.jitter)]) * kJitterSeconds;
        clock.jitter = (clock.jitter + 1) % static_cast<std::int32_t>(kJitter.size());
    }
}
