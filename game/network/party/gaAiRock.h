#pragma once
// A thrown rock of the rocks party mode: a 5000 kg free body of the scene's
// physics manager, leaving at the thrower's velocity plus 10 m/s along the
// throw and 4 m/s up, spinning at twice its circling spin. It goes in the
// step its speed falls below 3 m/s, or after 300 s; the first contact with
// a car of the race tells that car's rotator of the hit. Made by a rotator;
// without a physics manager it removes itself.

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

class gaRigidBody;

class gaAiRock : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiRock";
    static constexpr float kMass = 5000.0f;     // kg
    static constexpr float kInertia = 2500.0f;  // kg·m², each axis
    static constexpr float kThrowSpeed = 10.0f; // m/s along the throw
    static constexpr float kThrowLift = 4.0f;   // m/s up
    static constexpr float kRestingSpeed = 3.0f; // m/s
    static constexpr float kLifetime = 300.0f;  // s
    static constexpr std::int32_t kNameCycle = 64;

    // spinRates: the rotator's, per step; the rock spins at twice them.
    gaAiRock(enName thrower, const geF3v& direction, const geF3v& angles, const geF3v& spinRates,
        const geF3v& position);

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    const gaRigidBody* body() const { return m_body; }
    float age() const { return m_age; }

    // The rocks named so far this run.
    static std::int32_t getThrowCount() { return s_throws; }
    static void resetThrowCount() { s_throws = 0; }

private:
    geF3v m_angles;
    geF3v m_spin;
    geF3v m_direction;
    geF3v m_position;
    enName m_thrower;
    gaRigidBody* m_body = nullptr; // the physics manager's; checked to be held each step
    float m_age = 0.0f;            // s

    static inline std::int32_t s_throws = 0;
};
