/*
 * Blends the pose through the base class, then spins it in place.
 */
#include "physics/vehicle/gaWheelSpinModifier.h"

#include "physics/vehicle/gaVehicleWheel.h"

namespace
{
constexpr float kWheelSpinModifierGameStep = 1.0f / 30.0f; // s
}

void gaWheelSpinModifier::blend(enEntity& entity, float fraction, const geF44m& previous, geF44m& out)
{
    gaTransformModifier::blend(entity, fraction, previous, out);
    // At 30 rad/s and fraction 0.5 this adds 0.5 rad to displayAngle.
    const float angle = m_wheel.spinRate * kWheelSpinModifierGameStep * fraction + m_wheel.displayAngle;
    const geF3v position = out.position();
    geF44m spin;
    spin.setRotation(out.row(0), angle);
    geF44m::mul(out, spin, out);
    // The multiplication may shift the translation, so the blended one returns.
    out.setPosition(position);
    out.m[3][3] = 1.0f;
}
