/*
 * Hands out point indices, reusing freed ones before growing the arrays. An index joins the free
 * list when its count reaches zero and leaves it in allocate; counts and points grow together, so
 * one index fits both.
 */
#include "collision/primitives/moPointTable.h"

#include <bit>

namespace
{
constexpr uint64_t quietNanBits = 0xFFF8000000000000ull;
}

moPointTable& moPointTable::instance()
{
    static moPointTable table;
    return table;
}

moPointD moPointTable::nanPoint()
{
    const double nan = std::bit_cast<double>(quietNanBits);
    return {nan, nan, nan};
}

int32_t moPointTable::allocate(const moPointD& point)
{
    if (!m_freeIndices.empty())
    {
        const int32_t index = m_freeIndices.back();
        m_freeIndices.pop_back();
        m_counts[static_cast<size_t>(index)] = 1;
        m_points[static_cast<size_t>(index)] = point;
        return index;
    }
    // Growth can move the array, so a reference taken from point() earlier may dangle.
    m_points.push_back(point);
    m_counts.push_back(1);
    return static_cast<int32_t>(m_points.size() - 1);
}

void moPointTable::dropReference(int32_t index)
{
    if (--m_counts[static_cast<size_t>(index)] != 0)
        return;
    m_freeIndices.push_back(index);
    m_points[static_cast<size_t>(index)] = nanPoint();
}
