#pragma once
// Puts cars that cannot go on back onto the race line: a human's car out of
// the limits, on the reset button, held by the physics or in deep water; a
// computer car held, stuck without progress or in deep water. A reset is a
// countdown of full braking (with a warning for the HUD cars), then a pose
// on the race line handed to the car's controller record. One for all
// cars, ticked before the other entities; it watches the cars there were at
// start. Main thread only; a few broker reads per car and tick.

#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "core/broker/enKeptXmlData.h"
#include "core/text/enName.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class enController_Car;
class enMarkerList;
class enSoundEmitter;
class gaVehicleOutputData;

class gaVehicleResetManager : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleResetManager";
    static constexpr std::int8_t kTickPriority = 6;
    static constexpr std::int32_t kHuman = 1;
    static constexpr std::int32_t kComputer = 2;
    // Countdowns by reason, in ticks.
    static constexpr std::int32_t kOutOfLimitsTicks = 5;
    static constexpr std::int32_t kButtonTicks = 105;
    static constexpr std::int32_t kHeldTicks = 1;
    static constexpr std::int32_t kHumanWaterTicks = 60;
    static constexpr std::int32_t kNoProgressTicks = 45;
    static constexpr std::int32_t kComputerWaterTicks = 75;
    // The warning sounds on countdowns that are multiples of this.
    static constexpr std::int32_t kWarningPeriod = 15;
    static constexpr std::int32_t kProgressWindow = 300; // slow ticks
    static constexpr float kSlowSpeed = 5.0f;            // m/s
    static constexpr float kMinProgress = 0.0001f;       // of the race line
    // Deep water: the test starts above kWaterStart, runs while the depth
    // stays at or above kWaterStop and ends at once above kWaterAbyss.
    static constexpr float kWaterStart = 1.5f;      // m
    static constexpr float kWaterStop = 1.3f;       // m
    static constexpr float kWaterAbyss = 10.0f;     // m
    static constexpr std::int32_t kWaterTicks = 25;
    static constexpr float kProbeReach = 2.0f;      // m, above and below the marker
    static constexpr float kPlacementHeight = 1.0f; // m, over the ground
    static constexpr float kCrowdedDistance = 40.0f; // m

    gaVehicleResetManager();
    ~gaVehicleResetManager() override;

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaVehicleResetManager>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Whether the car has stayed in deep water long enough; counts the car's
    // water countdown on.
    bool checkWater(std::int32_t car);
    // Places the car on the race line now, when there is one.
    void resetCar(std::int32_t car);
    // The marker to reset onto: the given one, or one further back while
    // another car stands close ahead of it.
    std::int32_t chooseMarker(std::int32_t car, std::int32_t marker, const enMarkerList& list) const;
    // The reset pose: side, up, direction and position rows.
    static geF44m resetPose(const geF3v& position, const geF3v& direction, const geF3v& up);

    std::int32_t countdown(std::int32_t car) const { return at(car).countdown; }
    std::int32_t waterCountdown(std::int32_t car) const { return at(car).water; }
    std::int32_t progressSamples(std::int32_t car) const { return at(car).samples; }
    enSoundEmitter* warningSound() { return m_warning.get(); }

private:
    struct Car
    {
        std::int32_t playerType = 0;
        enName entity;
        enName controller;
        mutable enKeptXmlData controllerAccess{ControllerCarBrokerAccess::kClassName}; // the controller's, kept
        enName progress;
        enName raceState;
        enName lastMarker;
        enName limitState;
        enName finished;
        enName resetting;
        enName resetCount;
        float progressSum = 0.0f;
        std::int32_t samples = 0;
        std::int32_t water = 0;
        std::int32_t countdown = 0;

        void clearProgress()
        {
            progressSum = 0.0f;
            samples = 0;
        }
    };

    const Car& at(std::int32_t car) const { return m_cars[static_cast<std::size_t>(car)]; }
    Car& at(std::int32_t car) { return m_cars[static_cast<std::size_t>(car)]; }
    void watch(std::int32_t index);
    // The countdown a reason asks for, given only while none runs.
    void checkHuman(std::int32_t index, const gaVehicleOutputData* output);
    void checkComputer(std::int32_t index, const gaVehicleOutputData* output);
    bool noProgress(Car& car, const gaVehicleOutputData* output);
    void warn();
    void holdControls(Car& car) const;
    enController_Car* controllerOf(const Car& car) const;
    // Direction of the race line at the marker, unit or zero.
    static geF3v lineDirection(const enMarkerList& list, std::int32_t marker);

    std::vector<Car> m_cars;
    std::array<std::int32_t, 2> m_hudCars{};
    std::unique_ptr<enSoundEmitter> m_warning;
};
