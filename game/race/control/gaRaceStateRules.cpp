/*
 * Adjusts one car's controls according to the race state read from the broker. apply acts on the
 * state and on the step from the previous one, so it has to run every tick: clamping, releasing
 * and restoring the gearbox each depend on m_previousState.
 */
#include "game/race/control/gaRaceStateRules.h"

#include "core/broker/enBroker.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaVehicleControls.h"
#include "physics/vehicle/gaVehicleModel.h"

#include <string>

namespace
{
// A car entity named Car0 gives "Race/Car0/RaceState". A null name is replaced by empty text,
// since std::string cannot append a null pointer.
enName stateKey(enName carEntity)
{
    const char* name = carEntity.getText();
    return enName((std::string("Race/") + (name != nullptr ? name : "") + "/RaceState").c_str());
}

// The body and wheels held or let go, through the vehicle model.
void setHeld(gaCar& car, bool held)
{
    gaVehicleModel::instance().setClamped(car, held);
}
} // namespace

gaRaceStateRules::gaRaceStateRules(enName carEntity) : gaRaceStateGate(carEntity), m_key(stateKey(carEntity)) {}

std::unique_ptr<gaRaceStateGate> gaRaceStateRules::make(enName carEntity)
{
    return std::make_unique<gaRaceStateRules>(carEntity);
}

void gaRaceStateRules::stopControls(gaVehicleControls& controls)
{
    controls.throttle = 0.0f;
    controls.brake = 1.0f;
    controls.gearUp = false;
    controls.gearDown = false;
}

void gaRaceStateRules::apply(gaVehicleControls& controls)
{
    const std::int32_t state = enBroker::instance().getInt(m_key);
    gaCar* car = controls.vehicle;
    switch (state)
    {
    case kSetUp:
        stopControls(controls);
        // Saved on every set-up tick: the player's choice as it was last.
        if (car != nullptr)
            m_savedAutoGears = car->engine().autoGears ? 1 : 0;
        break;
    case kHeld:
        if (car != nullptr)
        {
            gaVehicleEngine& engine = car->engine();
            if (m_previousState == kSetUp)
            {
                setHeld(*car, true);
                // The engine and gearbox stay free while body and wheels are held.
                engine.disabled = false;
                engine.autoGears = false;
            }
            // Worked out on each held tick, so the torque follows the throttle while the car
            // stands still.
            engine.driveTorque = engine.torqueAt(controls.throttle);
        }
        controls.gearUp = false;
        controls.gearDown = false;
        break;
    case kRacing:
        if (m_previousState == kHeld && car != nullptr)
        {
            setHeld(*car, false);
            car->engine().autoGears = m_savedAutoGears != 0;
        }
        break;
    case kFinished:
        stopControls(controls);
        controls.singlePart = true;
        break;
    default:
        break;
    }
    // Recorded last, after the cases have compared it, and also when there is no vehicle.
    m_previousState = state;
}
