/*
 * Gives a car its chassis body and finds the entities of the car and its wheels by name. Each
 * pointer found is cached until clearLinks empties it.
 */
#include "physics/vehicle/gaVehicle.h"

#include "framework/entities/enEntityManager.h"

#include <string>

namespace
{
enEntity* lookUp(enName name, enEntity*& link)
{
    // A failed search leaves the link null, so the next call searches again.
    if (link == nullptr)
        link = enEntityManager::instance().findEntity(name);
    return link;
}
} // namespace

gaVehicle::gaVehicle(std::int32_t index, enName name)
    : carIndex(index), entityName(name), m_body(std::make_unique<gaRigidBody>(name))
{
    m_body->reset();
}

gaVehicle::~gaVehicle() = default;

enName gaVehicle::wheelEntityName(enName carName, int wheel)
{
    const char* text = carName.getText();
    const std::string name = std::string(text != nullptr ? text : "") + "/Wheel" + std::to_string(wheel);
    return enName(name.c_str());
}

enEntity* gaVehicle::findEntity()
{
    return lookUp(entityName, entityLink);
}

enEntity* gaVehicle::findWheelEntity(int wheel)
{
    // The caller must pass a wheel from 0 to 3.
    Wheel& w = wheels[static_cast<std::size_t>(wheel)];
    return lookUp(w.entityName, w.entityLink);
}

void gaVehicle::clearLinks()
{
    entityLink = nullptr;
    m_body->landscapeLink = nullptr;
    for (Wheel& wheel : wheels)
        wheel.entityLink = nullptr;
}
