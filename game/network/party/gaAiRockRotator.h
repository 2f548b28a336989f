#pragma once
// One car's rocks in the rocks party mode: up to four rocks circle the car
// 3 m out and 1 m up, spaced by rocks left x 22.5 degrees, each spinning and
// growing back to full size after a throw. A rock grown past 0.85 and within
// 30 degrees of straight ahead is ready, and the car's fire control throws
// it (one a step) as a physical rock. A thrown rock that hits the car takes
// one of its rocks; a cooldown of 90 hit reports follows. Made by the
// multiplayer mode manager on the entity "Rotator<i>"; the car is held by
// its entity's name and found again each step.

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/entities/enEntityRef.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class gaVehicle;

class gaAiRockRotator : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiRockRotator";
    static constexpr const char* kRockModel = "multiPlayer/rock";
    static constexpr int kRocks = 4;
    static constexpr float kReadySize = 0.85f;
    static constexpr std::int32_t kHitCooldown = 90; // hit reports

    struct Rock
    {
        enEntityRef entity;
        geF3v angles;   // rad
        geF3v spin;     // rad per step
        float scale = 1.0f;
        float orbitAngle = 0.0f; // rad, as last placed
    };

    // carIndex: the car's place in the physics manager's list, which names
    // the rotator and its hit log line.
    gaAiRockRotator(const gaVehicle& car, std::int32_t carIndex);
    ~gaAiRockRotator() override;

    // "Rotator" + the car's place in the list.
    static std::string entityName(int carIndex);

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;
    // A thrown rock touched this rotator's car.
    void hit();

    const Rock& rock(int i) const { return m_rocks[static_cast<std::size_t>(i)]; }
    std::int32_t rocksLeft() const { return m_rocksLeft; }
    std::int32_t hitCooldown() const { return m_hitCooldown; }
    bool isReady() const { return m_ready; }
    std::int32_t readyRock() const { return m_readyRock; }

private:
    gaAiRockRotator(enName carName, std::int32_t carIndex);

    void placeRock(int i, const gaVehicle& car, const geF3v& origin);
    void throwRock(const gaVehicle& car);

    enName m_carName;
    std::int32_t m_carIndex;
    std::array<Rock, kRocks> m_rocks;
    float m_orbitSpeed = 1.0f; // rad/s
    float m_orbitPhase = 0.0f; // rad
    bool m_ready = false;
    std::int32_t m_readyRock = 0;
    geF3v m_throwDirection;
    geF3v m_throwPosition;
    std::int32_t m_rocksLeft = kRocks;
    std::int32_t m_hitCooldown = 0;
};
