#pragma once
// A small square float matrix held row after row in one array, with the vector
// helpers and the Gaussian elimination that the complementarity solver
// builds on. Dense on purpose: one row per contact of a sub-step.

#include <cstddef>
#include <vector>

class gaDenseMatrix
{
public:
    using Vector = std::vector<float>;

    // 0 by 0.
    void clearRows();
    // An n-by-n zero matrix.
    void resize(std::size_t n);
    void assign(const gaDenseMatrix& other);
    // n by n with unspecified entries, for a caller that writes every one:
    // the rows keep their storage and nothing is cleared first.
    void reshape(std::size_t n);
    // No entry is an infinity or a NaN.
    bool allFinite() const;

    std::size_t size() const { return m_size; }
    float& at(std::size_t row, std::size_t column) { return m_values[row * m_size + column]; }
    float at(std::size_t row, std::size_t column) const { return m_values[row * m_size + column]; }

    // y[i] = Σj x[j]·A[i][j], for i and j below y's length.
    static void multiply(const gaDenseMatrix& a, const Vector& x, Vector& y);
    // The same product for an x that is zero outside the listed columns
    // (ascending) and a matrix whose entries are all finite: the same sums
    // bit for bit in round-to-nearest. A left-out term is a signed zero, and
    // a sum that starts at +0 never becomes -0, so adding it changes nothing.
    static void multiplyColumns(const gaDenseMatrix& a, const Vector& x, const std::vector<std::size_t>& columns,
                                Vector& y);
    // Solves A·x = b by elimination with partial pivoting (on equal values
    // the upper row wins) and back substitution. A and b are left in upper-
    // triangular form. A zero pivot is not detected: a singular matrix gives
    // infinite or NaN entries, which callers must check.
    static void solve(gaDenseMatrix& a, Vector& b, Vector& x);

private:
    float* rowAt(std::size_t row) { return m_values.data() + row * m_size; }
    const float* rowAt(std::size_t row) const { return m_values.data() + row * m_size; }

    Vector m_values; // m_size by m_size, row by row; keeps its room
    std::size_t m_size = 0;
};

// y[i] += s·x[i] for every i of y.
void addScaled(gaDenseMatrix::Vector& y, const gaDenseMatrix::Vector& x, float s);
