#pragma once

#include "core/geometry/geF44m.h"
#include "framework/control/enController.h"

#include <array>
#include <cstdint>

// A car's controller: pedals, steering and command flags that the car input
// handler or a computer driver writes and the vehicle reads each step. It
// publishes itself in the broker as "Controller/Car%d" (a
// ControllerCarBrokerAccess), so drivers find it by car index, and takes
// that value out again when it dies if the value still points at it.
class enController_Car : public enController
{
public:
    static constexpr int kControlBlockSize = 13;
    using ControlBlock = std::array<std::int32_t, kControlBlockSize>;

    enController_Car(int carIndex, const ControlBlock& controlBlock);
    ~enController_Car() override;

    void setControlBlock(const ControlBlock& block) { m_controlBlock = block; }
    const ControlBlock& getControlBlock() const { return m_controlBlock; }

    // "Controller/Car%d" with the index.
    static void formatBrokerName(char* buffer, std::size_t size, int carIndex);

    float accelerator = 0.0f; // [0, 1]
    float steering = 0.0f;    // signed wheel angle
    float brake = 0.0f;       // [0, 1]
    float handbrake = 0.0f;   // [0, 1]
    bool gearUp = false;      // one step per press
    bool gearDown = false;    // one step per press
    bool gearUpHeld = false;  // while the second gear-up binding is held
    bool changeView = false;  // one step per press
    bool lookBack = false;
    bool fire = false;
    bool uKey = false;  // one step per press
    bool reset = false; // one step per press
    geF44m resetPose = geF44m::identity;
    std::int32_t tyreType = 0; // index into the tyre table, chosen by the driver
    // Steering geometry, set by the vehicle right after construction.
    float minSpeed = 0.0f;   // m/s
    float maxSpeed = 0.0f;   // m/s
    float steerScale = 0.0f;
    float maxSteer = 0.0f;     // rad
    float forwardSpeed = 0.0f; // m/s, each step
    bool pause = false;        // one step per press

private:
    ControlBlock m_controlBlock;
};
