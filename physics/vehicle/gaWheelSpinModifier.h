#pragma once
// Turns a wheel's model on screen with its simulated wheel: the blended
// pose between the last two steps, rotated about its side axis by the
// wheel's display angle plus the spin still to come within the step. Owned
// by the wheel entity's 3D part; follows a wheel it does not own.

#include "physics/simulation/gaTransformModifier.h"

class gaVehicleWheel;

class gaWheelSpinModifier : public gaTransformModifier
{
public:
    explicit gaWheelSpinModifier(const gaVehicleWheel& wheel) : m_wheel(wheel) {}

    void blend(enEntity& entity, float fraction, const geF44m& previous, geF44m& out) override;
    bool follows(const gaVehicleWheel& wheel) const { return &m_wheel == &wheel; }

private:
    const gaVehicleWheel& m_wheel;
};
