/*
 * Builds the rotation matrices that the model widgets write into their entities.
 */
#include "game/frontend/models/gaFrontendModelTurn.h"

namespace
{
const geF3v kAxisX(1.0f, 0.0f, 0.0f);
const geF3v kAxisY(0.0f, 1.0f, 0.0f);
const geF3v kAxisZ(0.0f, 0.0f, 1.0f);
}

void gaFrontendModelTurn::turnAboutY(geF44m& matrix, float angle)
{
    // Saved and put back around setRotation(), so the model turns on its spot.
    const geF3v position = matrix.position();
    matrix.setRotation(kAxisY, angle);
    matrix.setPosition(position);
}

// With row vectors the leftmost factor acts first, so the order of the two products decides the
// result.
geF44m gaFrontendModelTurn::rotation(float aboutX, float aboutY, float aboutZ)
{
    geF44m x, y, z, xy, xyz;
    x.setRotation(kAxisX, aboutX);
    y.setRotation(kAxisY, aboutY);
    z.setRotation(kAxisZ, aboutZ);
    geF44m::mul(x, y, xy);
    geF44m::mul(xy, z, xyz);
    return xyz;
}
