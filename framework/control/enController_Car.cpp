/*
 * Ties a broker entry, named by car index, to the life of a car controller: the constructor sets
 * it and the destructor clears it. A second controller for the same index takes the entry over
 * from the first.
 */
#include "framework/control/enController_Car.h"

#include "core/broker/enBroker.h"
#include "framework/control/ControllerCarBrokerAccess.h"

#include <cstdio>

namespace
{
constexpr std::size_t kNameSize = 64;
}

enController_Car::enController_Car(int carIndex, const ControlBlock& controlBlock)
    : enController(carIndex, kCar), m_controlBlock(controlBlock)
{
    char name[kNameSize];
    formatBrokerName(name, sizeof(name), carIndex);
    enBroker::instance().setXmlData(enName(name), std::make_unique<ControllerCarBrokerAccess>(this));
}

enController_Car::~enController_Car()
{
    // A driver must never find a controller that is gone.
    char name[kNameSize];
    formatBrokerName(name, sizeof(name), getIndex());
    const enName path(name);
    enBroker& broker = enBroker::instance();
    const auto* access = dynamic_cast<ControllerCarBrokerAccess*>(
        broker.getXmlData(path, ControllerCarBrokerAccess::kClassName));
    // The cast gives null for a value of another type, and a newer controller of this index fails
    // the comparison; both entries stay.
    if (access && access->controller == this)
        broker.clearEntry(path);
}

void enController_Car::formatBrokerName(char* buffer, std::size_t size, int carIndex)
{
    std::snprintf(buffer, size, "Controller/Car%d", carIndex);
}
