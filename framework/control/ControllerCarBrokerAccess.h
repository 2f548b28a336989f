#pragma once

#include "core/broker/enParams.h"

class enController_Car;

// The broker value "Controller/Car%d": where computer drivers find a car's
// controller. Holds a pointer it does not own and has no XML form, so it is
// never saved.
class ControllerCarBrokerAccess : public enParams
{
public:
    static constexpr const char* kClassName = "ControllerCarBrokerAccess";

    explicit ControllerCarBrokerAccess(enController_Car* car = nullptr);

    std::unique_ptr<enParams> create() const override;
    std::unique_ptr<enParams> clone() const override;

    enController_Car* controller;
};
