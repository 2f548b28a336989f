#pragma once
// One simulated car as the vehicle model builds it: a private copy of its
// description, the body holder over the car's chassis body, four wheels,
// the engine, the controls and an integrator of its own over which the
// force model runs, with the body, wheels and engine on it as one object.
// The physics manager drives it through the vehicle model in a fixed order:
// inputs and preparation once per game step, force step and impact
// response per sub-step, the rest clamp, then the write-back.

#include "core/geometry/geF44m.h"
#include "physics/simulation/gaIntegrator.h"
#include "physics/vehicle/gaCarMotion.h"
#include "physics/vehicle/gaGroundAxes.h"
#include "physics/vehicle/gaPrimedBody.h"
#include "physics/vehicle/gaVehicle.h"
#include "physics/vehicle/gaVehicleBody.h"
#include "physics/vehicle/gaVehicleControls.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicle/gaVehicleEngine.h"
#include "physics/vehicle/gaVehicleWheel.h"

#include <array>

class gaCar final : public gaVehicle
{
public:
    // At most this many integration parts per sub-step, for a slow car.
    static constexpr int kMaxParts = 5;

    // Builds the car and places it at its start transform,
    // "Race/<entity>/Transform" (the broker's default matrix when missing).
    gaCar(std::int32_t carIndex, enName entityName, const gaVehicleDescription& description);
    ~gaCar() override;

    gaCar* asCar() override { return this; }

    // Places the car at rest, in neutral, awake, and lifts it out of the
    // ground when the physics manager holds it.
    void setTransform(const geF44m& transform);
    // Freezes or wakes the body, the wheels and the engine; freezing also
    // stops the wheels and leaves the engine in neutral at rest.
    void setClamped(bool clamped);
    // Whether the car may be clamped at rest this sub-step.
    bool isResting() const;
    void readInputs();
    void prepareStep();
    // Integrates the car over dt (s) in one to five parts.
    void forceStep(float dt);
    // How many parts forceStep uses now.
    int integrationParts() const;
    void impactResponse();
    void writeBack();
    // Engine speed over the rev limit, in [0, 1].
    float revFraction() const;

    // The landscape entity, looked up by name when the link is empty.
    enEntity* findLandscape();
    // The wheels whose suspension reaches the ground.
    int wheelsOnGround() const;

    std::array<gaVehicleWheel, kWheelCount>& wheelSet() { return m_wheels; }
    const std::array<gaVehicleWheel, kWheelCount>& wheelSet() const { return m_wheels; }
    gaVehicleWheel& wheel(int index) { return m_wheels[static_cast<std::size_t>(index)]; }
    const gaVehicleDescription& description() const { return m_description; }
    gaVehicleBody& bodyHolder() { return m_bodyHolder; }
    const gaVehicleBody& bodyHolder() const { return m_bodyHolder; }
    gaVehicleEngine& engine() { return m_engine; }
    const gaVehicleEngine& engine() const { return m_engine; }
    gaVehicleControls& controls() { return m_controls; }
    const gaVehicleControls& controls() const { return m_controls; }
    gaIntegrator& integrator() { return m_integrator; }
    // The body, the wheels and the engine as the integrator's one object.
    gaCarMotion& motion() { return m_motion; }
    // Shared by the four wheels' ground directions.
    gaGroundAxes& groundAxes() { return m_groundAxes; }
    // The body as the integrator's primed evaluation saw it.
    gaPrimedBody& primedBody() { return m_primedBody; }

    enEntity* landscapeLink = nullptr;

private:
    void placeAtStart();

    gaVehicleDescription m_description;
    std::array<gaVehicleWheel, kWheelCount> m_wheels;
    gaVehicleEngine m_engine;
    gaVehicleBody m_bodyHolder;
    gaVehicleControls m_controls;
    gaIntegrator m_integrator;
    gaCarMotion m_motion;
    gaGroundAxes m_groundAxes;
    gaPrimedBody m_primedBody;
};
