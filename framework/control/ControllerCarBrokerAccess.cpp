/*
 * Makes blank and copied broker values for a car controller; a copy shares the original's
 * controller pointer.
 */
#include "framework/control/ControllerCarBrokerAccess.h"

ControllerCarBrokerAccess::ControllerCarBrokerAccess(enController_Car* car)
    : enParams(enName(kClassName)), controller(car)
{
}

std::unique_ptr<enParams> ControllerCarBrokerAccess::create() const
{
    // The default argument leaves the controller null.
    return std::make_unique<ControllerCarBrokerAccess>();
}

std::unique_ptr<enParams> ControllerCarBrokerAccess::clone() const
{
    return std::make_unique<ControllerCarBrokerAccess>(*this);
}
