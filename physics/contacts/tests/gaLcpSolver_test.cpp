// The complementarity solver on small problems whose answers are known, the
// degenerate ones included, and on random well-posed problems whose answer
// is checked against the conditions themselves.

#include "physics/contacts/gaLcpSolver.h"

#include "physics/contacts/tests/gaDenseMatrixOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace
{

TEST(gaLcpSolverTest, SolvesTheKnownProblems)
{
    struct Case
    {
        const char* name;
        std::vector<std::vector<float>> a;
        std::vector<float> b;
        std::vector<float> x;
    };
    const Case cases[] = {
        {"empty", {}, {}, {}},
        {"one contact driven to w = 0", {{1.1f}}, {-0.11f}, {0.1f}},
        {"already separating", {{1}}, {0.5f}, {0}},
        {"within the tolerance is not driven", {{1}}, {-0.00005f}, {0}},
        {"coupled pair, first clamped then lowered", {{2, 1}, {1, 2}}, {-1, -1}, {1.0f / 3, 1.0f / 3}},
        {"second index starts at w = 0", {{1, -1}, {-1, 1}}, {-1, 1}, {1, 0}},
        {"zero self coupling ends free", {{0}}, {-1}, {0}},
        {"zero self couplings coupled to each other", {{0, 1}, {1, 0}}, {-1, -1}, {0, 0}},
        {"negative self coupling, nothing blocks", {{-1}}, {-1}, {0}},
        // The second drive's own change is a tiny negative number: the first
        // index must block and free itself instead of a huge backward step.
        {"nearly dependent pair, tiny negative self change", {{1, 1}, {1, 0.9999999f}}, {-1, -2}, {0, 2}},
        // 0·∞ is NaN: an infinite coupling spoils the first drive's change
        // even though the index it couples to does not move, and the drive
        // ends without a step.
        {"infinite coupling to an index at rest", {{2, INFINITY}, {1, 2}}, {-1, 1}, {0, 0}},
    };
    gaLcpSolver solver; // one solver for all: nothing may carry over
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<float> x(5, 42.0f);
        solver.solve(denseMatrixOf(c.a), c.b, x);
        ASSERT_EQ(x.size(), c.x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            EXPECT_NEAR(x[i], c.x[i], 1e-6f) << i;
    }
}

// Diagonally dominant with a positive diagonal: a unique solution exists
// and every index can be driven.
TEST(gaLcpSolverTest, RandomWellPosedProblemsMeetTheComplementarityConditions)
{
    std::mt19937 random(20261214);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    gaLcpSolver solver;
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        const std::size_t n = 1 + static_cast<std::size_t>(round % 7);
        gaDenseMatrix a;
        a.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j <= i; ++j)
                a.at(i, j) = a.at(j, i) = value(random);
        for (std::size_t i = 0; i < n; ++i)
            a.at(i, i) = static_cast<float>(n) + 1.0f;
        std::vector<float> b(n);
        for (float& e : b)
            e = value(random) * 2.0f;

        std::vector<float> x;
        solver.solve(a, b, x);
        ASSERT_EQ(x.size(), n);
        std::vector<float> w(n);
        gaDenseMatrix::multiply(a, x, w);
        for (std::size_t i = 0; i < n; ++i)
        {
            w[i] += b[i];
            EXPECT_GE(x[i], 0.0f) << i;
            EXPECT_GE(w[i], -2e-4f) << i;
            EXPECT_NEAR(x[i] * w[i], 0.0f, 1e-4f) << i;
        }
    }
}

} // namespace
