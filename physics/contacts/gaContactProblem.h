#pragma once
// The complementarity problem of one contact solver: the solution x, the
// coupling matrix A and the right-hand side b of one row per contact, with
// the solver that is reused for every problem. Nothing but capacity
// survives from one problem to the next: its builder writes all of A.

#include "physics/contacts/gaDenseMatrix.h"
#include "physics/contacts/gaLcpSolver.h"

#include <cstddef>
#include <vector>

class gaContactProblem
{
public:
    // x and b zero at n contacts; A n by n with its entries left for the
    // caller, which writes every one.
    void reset(std::size_t n);
    // x such that x ≥ 0, A·x + b ≥ 0, complementary.
    void solve() { m_lcp.solve(a, b, x); }

    std::vector<float> x;
    gaDenseMatrix a;
    std::vector<float> b;

private:
    gaLcpSolver m_lcp;
};
