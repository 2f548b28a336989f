#pragma once

#include "physics/vehicle/gaRaceStateGate.h"

#include <cstdint>

// The race rules at one car's controls, by its "Race/<car>/RaceState":
// set-up (1) brakes fully and takes no gear change; held (2) clamps the body
// and wheels on the first held tick but leaves the engine free to rev with
// the throttle, automatic gearbox off; racing (0) releases a held car with
// the automatic setting of its last set-up tick; finished (3) brakes fully
// and steps the car in one part. A car that goes from set-up straight to
// racing is never clamped. program/Korlan.cpp installs its maker; one
// broker read per tick.
class gaRaceStateRules : public gaRaceStateGate
{
public:
    static constexpr std::int32_t kRacing = 0;
    static constexpr std::int32_t kSetUp = 1;
    static constexpr std::int32_t kHeld = 2;
    static constexpr std::int32_t kFinished = 3;

    explicit gaRaceStateRules(enName carEntity);

    void apply(gaVehicleControls& controls) override;

    // The maker program/Korlan.cpp installs.
    static std::unique_ptr<gaRaceStateGate> make(enName carEntity);

    enName key() const { return m_key; }
    std::int32_t previousState() const { return m_previousState; }
    bool savedAutoGears() const { return m_savedAutoGears != 0; }

private:
    static void stopControls(gaVehicleControls& controls);

    enName m_key; // "Race/" + the car entity's name + "/RaceState"
    std::int32_t m_previousState = kRacing;
    std::uint8_t m_savedAutoGears = 1;
};
