/*
 * Supplies the dense products, elimination and vector update of the complementarity solver. Sums
 * run in long double and are rounded to float when an entry is stored. Loop bounds come from the
 * vectors, not from m_size, so a product can use just the leading block of a larger matrix, while
 * m_size remains the row stride.
 */
#include "physics/contacts/gaDenseMatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

void gaDenseMatrix::clearRows()
{
    m_values.clear();
    m_size = 0;
}

void gaDenseMatrix::resize(std::size_t n)
{
    m_size = n;
    m_values.assign(n * n, 0.0f);
}

void gaDenseMatrix::assign(const gaDenseMatrix& other)
{
    m_size = other.m_size;
    m_values.assign(other.m_values.begin(), other.m_values.end());
}

void gaDenseMatrix::reshape(std::size_t n)
{
    m_size = n;
    // Old values stay at their array index, not their row and column: going from 2 to 3 rows,
    // entry [1][0] at index 2 becomes [0][2].
    m_values.resize(n * n);
}

bool gaDenseMatrix::allFinite() const
{
    for (const float value : m_values)
        if (!std::isfinite(value))
            return false;
    return true;
}

void gaDenseMatrix::multiply(const gaDenseMatrix& a, const Vector& x, Vector& y)
{
    // y must not be the same vector as x, since y[i] is overwritten while later rows still read x.
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        const float* row = a.rowAt(i);
        long double sum = 0.0L;
        for (std::size_t j = 0; j < y.size(); ++j)
            sum += static_cast<long double>(x[j]) * row[j];
        y[i] = static_cast<float>(sum);
    }
}

void gaDenseMatrix::multiplyColumns(const gaDenseMatrix& a, const Vector& x, const std::vector<std::size_t>& columns,
                                    Vector& y)
{
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        const float* row = a.rowAt(i);
        long double sum = 0.0L;
        for (const std::size_t j : columns)
            sum += static_cast<long double>(x[j]) * row[j];
        y[i] = static_cast<float>(sum);
    }
}

void gaDenseMatrix::solve(gaDenseMatrix& a, Vector& b, Vector& x)
{
    const std::size_t n = b.size();
    for (std::size_t i = 0; i < n; ++i)
    {
        std::size_t pivot = i;
        for (std::size_t r = i + 1; r < n; ++r)
            if (std::fabs(a.rowAt(r)[i]) > std::fabs(a.rowAt(pivot)[i]))
                pivot = r;
        if (pivot != i)
        {
            // Swapping rows only reorders the equations, so b must follow but x needs no
            // reordering afterwards.
            std::swap_ranges(a.rowAt(pivot), a.rowAt(pivot) + a.m_size, a.rowAt(i));
            std::swap(b[pivot], b[i]);
        }
        const float* top = a.rowAt(i);
        for (std::size_t r = i + 1; r < n; ++r)
        {
            float* row = a.rowAt(r);
            // The pivot is the largest in its column, so the factor stays within ±1: for 2 and -4,
            // row -4 moves up and the factor is -0.5.
            const long double factor = static_cast<long double>(row[i]) / top[i];
            for (std::size_t k = i + 1; k < n; ++k)
                row[k] = static_cast<float>(row[k] - factor * top[k]);
            row[i] = 0.0f;
            b[r] = static_cast<float>(b[r] - factor * b[i]);
        }
    }
    x.assign(n, 0.0f);
    // The index is unsigned, so it is tested before it is decremented; the body sees n - 1 down to
    // 0 and is skipped for n = 0.
    for (std::size_t i = n; i-- > 0;)
    {
        const float* row = a.rowAt(i);
        long double sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            sum -= static_cast<long double>(row[k]) * x[k];
        x[i] = static_cast<float>(sum / row[i]);
    }
}

void addScaled(gaDenseMatrix::Vector& y, const gaDenseMatrix::Vector& x, float s)
{
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<float>(y[i] + static_cast<long double>(s) * x[i]);
}
