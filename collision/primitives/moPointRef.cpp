/*
 * Turns copying, assignment and destruction into count changes in the point table; a negative
 * index holds nothing and skips them.
 */
#include "collision/primitives/moPointRef.h"

moPointRef::moPointRef() : moPointRef(moPointTable::nanPoint()) {}

moPointRef::moPointRef(const moPointD& point) : m_index(moPointTable::instance().allocate(point)) {}

moPointRef::moPointRef(const moPointRef& other) : m_index(other.m_index)
{
    if (m_index >= 0)
        moPointTable::instance().addReference(m_index);
}

moPointRef& moPointRef::operator=(const moPointRef& other)
{
    // Self-assignment must stop here, because release() would set other.m_index to -1 before it is
    // read.
    if (m_index == other.m_index)
        return *this;
    release();
    m_index = other.m_index;
    if (m_index >= 0)
        moPointTable::instance().addReference(m_index);
    return *this;
}

moPointRef::~moPointRef() { release(); }

void moPointRef::release()
{
    if (m_index < 0)
        return;
    moPointTable::instance().dropReference(m_index);
    m_index = -1;
}
