#include "collision/primitives/moPointSet.h"

#include <algorithm>

moPointSet::moPointSet(std::int32_t pointCount, std::int32_t triangleCount)
    : m_local(static_cast<std::size_t>(std::max(pointCount, 0))),
      m_world(static_cast<std::size_t>(std::max(pointCount, 0))),
      m_triangles(static_cast<std::size_t>(std::max(triangleCount, 0)))
{
}

void moPointSet::transform(const geF33m& rotation, const geF3v& translation)
{
    for (std::size_t i = 0; i < m_local.size(); ++i)
    {
        rotation.transform(m_world[i], m_local[i]);
        m_world[i] += translation;
    }
}
