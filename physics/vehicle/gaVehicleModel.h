#pragma once
// Where the physics manager reaches the vehicle model: it makes each car
// from its description and takes the manager's calls on the car and on its
// output record. This base is the absent model: it makes no car (said once
// in the log), so nothing else is ever asked of it; its other operations
// treat a car as its chassis body alone. The vehicle model installs its own;
// tests install doubles. Main thread only.

#include "core/text/enName.h"
#include "framework/app/wsAbsentNotice.h"

#include <cstdint>
#include <memory>

class gaVehicle;
class gaVehicleSampleRegistry;
struct gaVehicleDescription;

class gaVehicleModel
{
public:
    // The installed model, or the absent one.
    static gaVehicleModel& instance();
    // Null puts the absent model back; the installer keeps ownership.
    static void install(gaVehicleModel* model);

    virtual ~gaVehicleModel() = default;

    // The car of the entity, built from the description; null for none.
    virtual std::unique_ptr<gaVehicle> makeVehicle(
        std::int32_t carIndex, enName entityName, const gaVehicleDescription& description);

    // The car's simulated parts joining and leaving its integrator.
    virtual void addForces(gaVehicle&) {}
    virtual void removeForces(gaVehicle&) {}
    // Once per update, before the sub-steps.
    virtual void readInputs(gaVehicle&) {}
    virtual void prepareStep(gaVehicle&) {}
    // Per sub-step (s).
    virtual void forceStep(gaVehicle&, float) {}
    virtual void impactResponse(gaVehicle&) {}
    // Whether the car lies at rest on something: its body touched something.
    virtual bool isResting(const gaVehicle& vehicle) const;
    // Freezes or wakes the whole car; the base flags its body.
    virtual void setClamped(gaVehicle& vehicle, bool clamped);
    // Publishes the car's poses; the base publishes its body's.
    virtual void writeBack(gaVehicle& vehicle);

    // The car's output record: made once the car is built, reset in every
    // pre-step, its contacts folded in after every sub-step and the whole
    // written after the step's last one.
    virtual void createOutput(gaVehicle&) {}
    virtual void resetOutput(gaVehicle&, gaVehicleSampleRegistry&) {}
    virtual void writeContactOutput(gaVehicle&) {}
    virtual void writeOutput(gaVehicle&, gaVehicleSampleRegistry&) {}

private:
    wsAbsentNotice m_absent;
};
