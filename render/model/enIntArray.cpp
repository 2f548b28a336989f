/*
 * Stores integers behind a check of m_size on each access; a repeated init discards the earlier
 * values.
 */
#include "render/model/enIntArray.h"

void enIntArray::init(int n)
{
    m_size = n > 0 ? n : 0;
    m_values = m_size > 0 ? std::make_unique<std::int32_t[]>(static_cast<std::size_t>(m_size)) : nullptr;
}

void enIntArray::setAt(int index, std::int32_t value)
{
    if (index >= 0 && index < m_size)
        m_values[index] = value;
}

std::int32_t enIntArray::getAt(int index) const
{
    return index >= 0 && index < m_size ? m_values[index] : 0;
}
