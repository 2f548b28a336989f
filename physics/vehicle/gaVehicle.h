#pragma once
// A car as the physics manager and the landscape collision hold it: its
// index, player type, entity name with a cached link, its chassis body and
// its four wheels' entities. The vehicle model derives its cars from it and
// drives them through gaVehicleModel. Cached links are cleared in every
// physics pre-step and found again by name.

#include "core/text/enName.h"
#include "physics/simulation/gaRigidBody.h"

#include <array>
#include <cstdint>
#include <memory>

class enEntity;
class gaCar;
struct gaContactSummary;

class gaVehicle
{
public:
    static constexpr int kWheelCount = 4;

    struct Wheel
    {
        enName entityName;
        enEntity* entityLink = nullptr;
    };

    // The chassis body is bound to the car entity's name and reset.
    gaVehicle(std::int32_t carIndex, enName entityName);
    virtual ~gaVehicle();
    gaVehicle(const gaVehicle&) = delete;
    gaVehicle& operator=(const gaVehicle&) = delete;

    // The car entity's name + "/Wheel" + w.
    static enName wheelEntityName(enName carName, int wheel);

    // The car entity, looked up by name when the link is empty.
    enEntity* findEntity();
    enEntity* findWheelEntity(int wheel);
    // Forgets the links of the car, its body and its wheels.
    void clearLinks();

    // The car model's car this is, or null: asked every sub-step, where a
    // cast cost more than the call.
    virtual gaCar* asCar() { return nullptr; }

    gaRigidBody& body() { return *m_body; }
    const gaRigidBody& body() const { return *m_body; }

    std::int32_t carIndex = 0;
    std::int32_t playerType = 0; // 1 the local player's car, 3 a remote car
    enName entityName;
    enEntity* entityLink = nullptr;
    enName landscapeName;
    std::array<Wheel, kWheelCount> wheels{};
    // What the chassis body met in the current sub-step; none when nothing.
    const gaContactSummary* contact = nullptr;

private:
    std::unique_ptr<gaRigidBody> m_body;
};
