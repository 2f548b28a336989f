#include "collision/primitives/moPointSet.h"

#include <algorithm>

moPointSet::moPointSet(std::int32_t pointCount, std::int32_t triangleCount)
    : m_local(static_cast<std::size_t>(std::max(pointCount, 0))),
      m_world(static_cast<std::size_t>(std::max(pointCount, 0))),
      m_triangles(static_cast<std::size_t>(std::max(triangleCount, 0)))
{
}

namespace
{
// A world point's three coordinates side by side; the fourth lane is unused.
using moCoordinates = float __attribute__((vector_size(4 * sizeof(float))));
} // namespace

void moPointSet::transform(const geF33m& rotation, const geF3v& translation)
{
    // A lane per coordinate: each sums its row's products left to right, as
    // geF33m::transform does, then adds its part of the translation, so
    // every coordinate gets the same operations in the same order.
    const float(&m)[3][3] = rotation.m;
    const moCoordinates column0 = {m[0][0], m[1][0], m[2][0], 0.0f};
    const moCoordinates column1 = {m[0][1], m[1][1], m[2][1], 0.0f};
    const moCoordinates column2 = {m[0][2], m[1][2], m[2][2], 0.0f};
    const moCoordinates shift = {translation.x, translation.y, translation.z, 0.0f};
    for (std::size_t i = 0; i < m_local.size(); ++i)
    {
        const geF3v local = m_local[i];
        const moCoordinates world = column0 * local.x + column1 * local.y + column2 * local.z + shift;
        m_world[i] = {world[0], world[1], world[2]};
    }
}
