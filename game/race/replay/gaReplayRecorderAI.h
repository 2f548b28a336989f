#pragma once

#include "core/broker/enKeptXmlData.h"
#include "core/text/enName.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/entities/enAI.h"
#include "game/race/replay/gaReplayStore.h"

#include <cstdint>
#include <vector>

// Records the race for a replay: each tick, per car, the controls and
// buttons of its controller record and the pose of its body, into a fresh
// recording of the replay store; and, once per car, the sample count and race
// time at which it was first seen finished ("Race/Replay/Car%d/..."). Made
// by the race starter when "Race/RecordReplay" is set; runs late in a tick.
class gaReplayRecorderAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaReplayRecorderAI";
    // Beyond this a car's recording stops (about 4.8 hours at 30 a second).
    static constexpr std::size_t kMaxSamplesPerCar = 0x7FFF0;

    gaReplayRecorderAI();

    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    struct Car
    {
        enName finishedKey;
        enName timeKey;
        enName controllerKey;
        enName finishPackageKey;
        enName finishTimeKey;
        enKeptXmlData controllerAccess{ControllerCarBrokerAccess::kClassName}; // the controller's, kept
        bool finishStored = false;
        bool full = false;
    };

    std::int32_t m_carCount;
    gaReplayStore::Sequences* m_samples = nullptr;
    std::vector<Car> m_cars;
};
