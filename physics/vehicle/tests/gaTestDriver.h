#pragma once
// Stands in for a computer driver, whose own classes do not exist yet: it
// reaches a car only as they do, through the controller published under
// "Controller/Car%d", and writes only what they write: the tyre type once,
// then accelerator, brake and steering with the handbrake released and
// both gear requests cleared. Like the driver manager with one computer
// car, it drives on every second step, starting with the second; between
// its steps the controller keeps what it wrote.

#include "core/broker/enBroker.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"

#include <array>
#include <cstdint>

class gaTestDriver
{
public:
    // The tyre type of the difficulty level a race without
    // "Race/DifficultyLevel" gets.
    static constexpr std::int32_t kDefaultTyreType = 3;

    explicit gaTestDriver(int carIndex)
    {
        std::array<char, 32> name{};
        enController_Car::formatBrokerName(name.data(), name.size(), carIndex);
        m_controllerKey = enName(name.data());
    }

    // Null when the car has published no controller.
    enController_Car* findController() const
    {
        const auto* access = dynamic_cast<const ControllerCarBrokerAccess*>(
            enBroker::instance().getXmlData(m_controllerKey, ControllerCarBrokerAccess::kClassName));
        return access != nullptr ? access->controller : nullptr;
    }

    bool setTyreType(std::int32_t type) const
    {
        enController_Car* controller = findController();
        if (controller == nullptr)
            return false;
        controller->tyreType = type;
        return true;
    }

    // One step of the driver manager; true when this car was driven.
    bool update(float accelerator, float brake, float steering)
    {
        m_half ^= 1;
        if (m_half != 0)
            return false;
        enController_Car* controller = findController();
        if (controller == nullptr)
            return false;
        controller->accelerator = brake > 0.0f ? 0.0f : accelerator;
        controller->steering = steering;
        controller->brake = brake;
        controller->handbrake = 0.0f;
        controller->gearDown = false;
        controller->gearUp = false;
        return true;
    }

private:
    enName m_controllerKey;
    int m_half = 0;
};
