/*
 * Prepares the countdown values in the broker when a stage starts. Start writes the scaled time to
 * the first checkpoint and sets the bonus keys to zero. The first update then kills the entity, so
 * the work is not repeated each tick.
 */
#include "game/race/splits/gaRacePostFirstSplitTimeAI.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/splits/gaRaceSplitTimeAI.h"
#include "game/race/start/gaRaceStarterAI.h"

#include <algorithm>

namespace
{
constexpr const char* kFirstCheckpointParam = "TimeToFirstCheckpoint";
constexpr const char* kSplitPointsParam = "numberOfSplitTimePoints";
constexpr const char* kTimeChangeParam = "PercentageTimeChange";
} // namespace

gaRacePostFirstSplitTimeAI::gaRacePostFirstSplitTimeAI() : enAI(enName(kClassName)) {}

std::unique_ptr<enXmlElement> gaRacePostFirstSplitTimeAI::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setFloat(kFirstCheckpointParam, timeToFirstCheckpoint);
    node.setInt(kSplitPointsParam, splitPoints);
    node.setFloat(kTimeChangeParam, percentageTimeChange);
    return element;
}

void gaRacePostFirstSplitTimeAI::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getFloat(kFirstCheckpointParam, timeToFirstCheckpoint);
    node.getInt(kSplitPointsParam, splitPoints);
    node.getFloat(kTimeChangeParam, percentageTimeChange);
}

void gaRacePostFirstSplitTimeAI::start(enEntity&)
{
    enBroker& broker = enBroker::instance();
    // The default 90 stays 90 at the normal difficulty, becomes 82.5 at difficulty 1 and 77.5 at
    // difficulty 2. The log line below prints the unscaled time.
    broker.setFloat(enName("Race/Countdown/TimeToFirstCheckpoint"), gaRaceSplitTimeAI::scaledTime(timeToFirstCheckpoint));
    logPrintf("Setting Initial Checkpoint Time to %3.0f\n", static_cast<double>(timeToFirstCheckpoint));
    // Both the shared key and the cars' own keys are cleared, because a split writes one or the
    // other depending on the countdown mode.
    broker.setFloat(enName("Race/Countdown/GlobalTimer/TimeToAdd"), 0.0f);
    const std::int32_t carCount = std::clamp(gaRaceData::instance().getNumCars(), 0, gaRaceStarterAI::kMaxCars);
    gaBrokerKey key;
    for (std::int32_t i = 0; i < carCount; ++i)
        broker.setFloat(key.make("Race/Countdown/Car", i, "/TimeToAdd"), 0.0f);
}

void gaRacePostFirstSplitTimeAI::update(enEntity& entity)
{
    entity.kill();
}
