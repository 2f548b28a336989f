#pragma once
// Drives an entity over the ground with the arrow keys, without physics:
// turns it, keeps a speed, moves it along its z axis and sets it down on
// whatever lies below. Test scenes use it to drive a model around.

#include "framework/entities/enAI.h"

class gaVehicleAiSimple : public enAI
{
public:
    static constexpr const char* kClassName = "gaVehicleAiSimple";
    static constexpr float kTopSpeed = 120.0f;
    static constexpr float kTopReverse = -2.0f;

    gaVehicleAiSimple() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaVehicleAiSimple>(); }
    void update(enEntity& entity) override;

    float getSpeed() const { return m_speed; }

private:
    void steer(enEntity& entity, bool left, bool right) const;
    void changeSpeed(bool up, bool down);
    static void setDown(enEntity& entity);

    float m_speed = 0.0f;
};
