#pragma once
// A counted share of one point in the process-wide point table; a default
// reference owns a fresh point of NaNs.

#include "collision/primitives/moPointTable.h"

#include <cstdint>

class moPointRef
{
public:
    moPointRef();
    explicit moPointRef(const moPointD& point);
    moPointRef(const moPointRef& other);
    moPointRef& operator=(const moPointRef& other);
    ~moPointRef();

    void release();

    int32_t index() const { return m_index; }
    const moPointD& point() const { return moPointTable::instance().point(m_index); }

private:
    int32_t m_index = -1;
};
