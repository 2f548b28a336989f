#pragma once
// The one tolerance for classifying points against planes, shared by the
// BSP trees, hulls, segments and the pair testers: a point within T of a
// plane lies on it. Process-wide; the BSP build settings, the landscape
// collision and the BSP test behaviours set it, and it stays until the next
// writer. Main thread only.

#include "collision/bsp/moBspPlane.h"

class moPlaneThickness
{
public:
    static constexpr float kInitial = 0.0001f;

    static float get() { return s_value; }
    static void set(float thickness) { s_value = thickness; }

    // +1 in front (s ≥ T), -1 behind (s ≤ −T), 0 on the plane.
    static int side(float signedDistance) { return side(signedDistance, s_value); }
    // The same against a thickness the caller read once: a walk that keeps
    // it in a register over many planes.
    static int side(float signedDistance, float thickness)
    {
        if (signedDistance >= thickness)
            return 1;
        return signedDistance <= -thickness ? -1 : 0;
    }
    static int sideOf(const moBspPlane& plane, const geF3v& point) { return side(plane.signedDistance(point)); }

private:
    static inline float s_value = kInitial;
};
