/*
 * Fills the rows of a marker's matrix from a position and a direction.
 */
#include "framework/entities/enMarker.h"

namespace
{

void setRow(geF44m& matrix, int row, const geF3v& v, float w)
{
    matrix.setRow(row, v);
    matrix.m[row][3] = w;
}

} // namespace

void enMarker::setPosition(float x, float y, float z)
{
    transform.setPosition({x, y, z});
}

void enMarker::setDirection(const geF3v& direction)
{
    // Direction (0, 0, 1) gives side (1, 0, 0) and up (0, 1, 0).
    const geF3v side = normalised({direction.z, 0.0f, -direction.x});
    const geF3v up = normalised(cross(direction, side));
    setRow(transform, 0, side, 0.0f);
    setRow(transform, 1, up, 0.0f);
    setRow(transform, 2, direction, 0.0f);
    transform.m[3][3] = 1.0f;
}
