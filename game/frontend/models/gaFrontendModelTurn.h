#pragma once

#include "core/geometry/geF44m.h"

// The model widgets' turns: the engine's axis-angle rotations about the
// unit axes, multiplied for row vectors. Stateless.
class gaFrontendModelTurn
{
public:
    // The matrix turned to the angle about y; its position stays, its
    // fourth coordinate becomes 1.
    static void turnAboutY(geF44m& matrix, float angle);
    // Rx · Ry · Rz of the three angles (radians), without a position.
    static geF44m rotation(float aboutX, float aboutY, float aboutZ);
};
