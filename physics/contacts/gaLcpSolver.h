#pragma once
// Linear complementarity problems of the contact solvers: find x ≥ 0 with
// w = A·x + b ≥ 0 and x[i]·w[i] = 0, by incremental pivoting. Each index is
// driven in turn while the others move between a clamped set (x > 0, w = 0)
// and a free set (x = 0, w > 0). Dense: each pivot step solves the clamped
// sub-system afresh, O(k³) for k clamped indices. Reused for every problem.

#include "physics/contacts/gaDenseMatrix.h"

#include <cstdint>
#include <vector>

class gaLcpSolver
{
public:
    static constexpr float kEpsilon = 1e-4f;

    // Replaces x by the solution; n is A's row count, b must have n entries.
    // An index that cannot be driven to w = 0 stays free with a negative w.
    void solve(const gaDenseMatrix& a, const std::vector<float>& b, std::vector<float>& x);

private:
    void drive(std::int32_t d);
    // Δf for d from the clamped sub-system; false when that system has no
    // finite solution.
    bool findDirection(std::int32_t d);
    // The largest step along Δf and the index that blocks it (-1 for none).
    void findStep(std::int32_t d, float& step, std::int32_t& blocking) const;
    // m_dw = A·m_df, over m_df's non-zero entries when A is finite.
    void updateChange();

    std::vector<float> m_f;
    const gaDenseMatrix* m_a = nullptr; // the problem's, during a solve
    bool m_finite = false;              // no infinity or NaN in A
    std::vector<std::size_t> m_moving;  // the indices with a non-zero m_df, ascending
    std::vector<float> m_b;
    std::vector<float> m_w; // A·f + b, kept up to date step by step
    std::vector<float> m_df;
    std::vector<float> m_dw;
    gaDenseMatrix m_subMatrix;
    std::vector<float> m_subRight;
    std::vector<float> m_subSolution;
    std::vector<std::int32_t> m_clamped; // in order of insertion
    std::vector<std::int32_t> m_free;
};
