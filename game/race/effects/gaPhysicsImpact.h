#pragma once
// Hands each tick's hardest impact on the car, in the car model's own
// coordinates, to the model's impact list (from which the renderer dents
// the car), and smashes windows: the model's switches "screenrear",
// "screenfront", "screenleft" and "screenright" step through their broken
// looks on hard hits. The count of smashed windows is published as
// "Race/<car>/NumberOfSmashedWindows". One impact at most per tick.

#include "framework/entities/enAI.h"

#include <array>
#include <cstdint>
#include <memory>

class en3d;
class enModelSwitches;
struct geF3v;

class gaPhysicsImpact : public enAI
{
public:
    static constexpr const char* kClassName = "gaPhysicsImpact";

    enum Window
    {
        kRear,
        kFront,
        kLeft,
        kRight,
        kWindowCount
    };

    gaPhysicsImpact();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaPhysicsImpact>(); }
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    std::int32_t getSmashedCount() const { return m_smashed; }

    // Bands as fractions of the model's height (from its bottom) and length
    // (from its rear end); impulses above which windows break.
    float windowLow = 0.5f;
    float windowHigh = 1.5f;
    float rearLow = -0.2f;
    float rearHigh = 0.25f;
    float frontLow = 0.75f;
    float frontHigh = 1.5f;
    float rearBreak = 20.0f;
    float otherBreak = 20.0f;

private:
    struct Zones;

    Zones zonesOf(en3d& part, const geF3v& point) const;
    // The window the hit breaks; kWindowCount for none.
    Window chooseWindow(const Zones& zones, float impulse) const;
    void smash(enModelSwitches& switches, Window window);
    void publish() const;

    std::array<int, kWindowCount> m_switches{};
    std::array<int, kWindowCount> m_stateCounts{};
    enName m_carName;
    enName m_smashedKey;
    std::int32_t m_smashed = 0;
};
