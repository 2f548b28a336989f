#include "physics/contacts/gaDenseMatrix.h"

#include <cmath>
#include <utility>

void gaDenseMatrix::clearRows()
{
    for (Vector& row : m_rows)
        row.clear();
    m_rows.clear();
}

void gaDenseMatrix::resize(std::size_t n)
{
    for (Vector& row : m_rows)
        row.clear();
    m_rows.resize(n);
    for (Vector& row : m_rows)
        row.assign(n, 0.0f);
}

void gaDenseMatrix::assign(const gaDenseMatrix& other)
{
    // Row by row, so the rows keep their capacity from earlier problems.
    resize(other.size());
    for (std::size_t i = 0; i < other.size(); ++i)
        m_rows[i] = other.m_rows[i];
}

void gaDenseMatrix::reshape(std::size_t n)
{
    m_rows.resize(n);
    for (Vector& row : m_rows)
        row.resize(n);
}

bool gaDenseMatrix::allFinite() const
{
    for (const Vector& row : m_rows)
        for (const float value : row)
            if (!std::isfinite(value))
                return false;
    return true;
}

void gaDenseMatrix::multiply(const gaDenseMatrix& a, const Vector& x, Vector& y)
{
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        long double sum = 0.0L;
        for (std::size_t j = 0; j < y.size(); ++j)
            sum += static_cast<long double>(x[j]) * a.m_rows[i][j];
        y[i] = static_cast<float>(sum);
    }
}

void gaDenseMatrix::multiplyColumns(const gaDenseMatrix& a, const Vector& x, const std::vector<std::size_t>& columns,
                                    Vector& y)
{
    for (std::size_t i = 0; i < y.size(); ++i)
    {
        const Vector& row = a.m_rows[i];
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
            if (std::fabs(a.m_rows[r][i]) > std::fabs(a.m_rows[pivot][i]))
                pivot = r;
        if (pivot != i)
        {
            std::swap(a.m_rows[pivot], a.m_rows[i]);
            std::swap(b[pivot], b[i]);
        }
        const Vector& top = a.m_rows[i];
        for (std::size_t r = i + 1; r < n; ++r)
        {
            Vector& row = a.m_rows[r];
            const long double factor = static_cast<long double>(row[i]) / top[i];
            for (std::size_t k = i + 1; k < n; ++k)
                row[k] = static_cast<float>(row[k] - factor * top[k]);
            row[i] = 0.0f;
            b[r] = static_cast<float>(b[r] - factor * b[i]);
        }
    }
    x.assign(n, 0.0f);
    for (std::size_t i = n; i-- > 0;)
    {
        long double sum = b[i];
        for (std::size_t k = i + 1; k < n; ++k)
            sum -= static_cast<long double>(a.m_rows[i][k]) * x[k];
        x[i] = static_cast<float>(sum / a.m_rows[i][i]);
    }
}

void addScaled(gaDenseMatrix::Vector& y, const gaDenseMatrix::Vector& x, float s)
{
    for (std::size_t i = 0; i < y.size(); ++i)
        y[i] = static_cast<float>(y[i] + static_cast<long double>(s) * x[i]);
}
