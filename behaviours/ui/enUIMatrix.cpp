/*
 * Turns a matrix into a plain scale: rotation and shear are lost, the position row survives.
 */
#include "behaviours/ui/enUIMatrix.h"

#include "core/geometry/geF44m.h"

void enUIMatrix::setUniformScale(geF44m& matrix, float scale)
{
    // Copied first, because assigning the identity wipes row 3.
    const geF3v position = matrix.row(3);
    matrix = geF44m::identity;
    matrix.m[0][0] = scale;
    matrix.m[1][1] = scale;
    matrix.m[2][2] = scale;
    matrix.m[3][0] = position.x;
    matrix.m[3][1] = position.y;
    matrix.m[3][2] = position.z;
}
