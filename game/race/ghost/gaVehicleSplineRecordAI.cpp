/*
 * Turns a car's live state into samples of a recorded drive. The constructor opens a recording in
 * the spline manager and keeps its index with the broker keys, built once there. Each sampling
 * step looks up the recording, the output data and the controller afresh, so no pointer to them is
 * held between steps.
 */
#include "game/race/ghost/gaVehicleSplineRecordAI.h"

#include "core/broker/enBroker.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/ghost/gaSplineManager.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

gaVehicleSplineRecordAI::gaVehicleSplineRecordAI(std::int32_t car, std::int32_t gridSlot)
    : enAI(enName(kClassName)), m_car(car), m_gridSlot(gridSlot)
{
    enBroker& broker = enBroker::instance();
    gaBrokerKey key;
    const enName carType = broker.getString(key.make("Race/Car", car, "/CarType"));
    const enName raceName = broker.getString(enName("Race/RaceName"));
    m_recording = gaSplineManager::instance().addRecording(carType, raceName, car, gridSlot);
    m_carName = key.make("Car", car);
    m_controllerKey = key.make("Controller/Car", car);
    m_timeKey = key.make("Race/Car", car, "/Time");
    m_finishedKey = key.make("Race/Car", car, "/Finished");
    m_controllerClass = enName(ControllerCarBrokerAccess::kClassName);
}

void gaVehicleSplineRecordAI::update(enEntity&)
{
    // Counting before the test puts the first sample on step 6, not on step 1.
    if (++m_steps % kStepsPerSample != 0)
        return;
    // The recordings may be dropped while this behaviour still steps; the index then gives null
    // and the sample is skipped.
    gaSpline* spline = gaSplineManager::instance().getRecordingSpline(m_recording);
    if (!spline)
        return;
    enBroker& broker = enBroker::instance();
    gaSplineSample sample; // a car without output data leaves zeros
    if (auto* output = gaVehicleOutputBroker::find(m_carName))
    {
        sample.setTransform(output->values.transform);
        for (int k = 0; k < gaSplineSample::kWheelCount; ++k)
        {
            sample.values[gaSplineSample::kSuspension + k] = output->wheels[static_cast<std::size_t>(k)].compression;
            sample.values[gaSplineSample::kSpin + k] = output->wheels[static_cast<std::size_t>(k)].spinRate;
        }
    }
    auto* access = static_cast<ControllerCarBrokerAccess*>(broker.getXmlData(m_controllerKey, m_controllerClass.getText()));
    if (access && access->controller)
        sample.values[gaSplineSample::kSteering] = access->controller->steering;

    // After the finish the time key is no longer read: a last sample at 0.6 s is followed by 0.8
    // and 1.0, so times keep rising.
    const float time = broker.getBool(m_finishedKey) ? m_lastTime + kSampleInterval : broker.getFloat(m_timeKey);
    m_lastTime = time;
    spline->insert(sample, time);
}
