/*
 * Checks geometry values component by component with non-fatal expectations, so one mismatch is
 * reported and the remaining components are still compared. The edge-case tables of the tests are
 * arrays of geEdgeCase; runEdgeCases walks one in order from begin up to but not including end,
 * and the trace set in each step adds that case's description to whatever its check reports. A
 * failed expectation in one case does not stop the next.
 */
#pragma once
// Comparisons of geometry values for the tests: exact, and within a
// tolerance, reporting the differing component.

#include <gtest/gtest.h>

#include "core/geometry/geF33m.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geF4q.h"
#include "core/geometry/geF4v.h"

inline void expectNear(const geF3v& expected, const geF3v& actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// With a braced expected value, the type of actual decides between this overload and the one for
// geF4q, whose braces start with w.
inline void expectNear(const geF4v& expected, const geF4v& actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
    EXPECT_NEAR(expected.w, actual.w, tolerance);
}

inline void expectNear(const geF4q& expected, const geF4q& actual, float tolerance = 1e-6f)
{
    EXPECT_NEAR(expected.w, actual.w, tolerance);
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

inline void expectNear(const geF33m& expected, const geF33m& actual, float tolerance = 1e-6f)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            SCOPED_TRACE(testing::Message() << "element " << i << "," << j);
            EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance);
        }
}

inline void expectNear(const geF44m& expected, const geF44m& actual, float tolerance = 1e-6f)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
        {
            SCOPED_TRACE(testing::Message() << "element " << i << "," << j);
            EXPECT_NEAR(expected.m[i][j], actual.m[i][j], tolerance);
        }
}

// A case of an edge-case table: its edge, named, and the checks it makes.
struct geEdgeCase
{
    const char* edge;
    // A lambda converts to this pointer only if it captures nothing.
    void (*check)();
};

inline void runEdgeCases(const geEdgeCase* begin, const geEdgeCase* end)
{
    for (const geEdgeCase* c = begin; c != end; ++c)
    {
        SCOPED_TRACE(c->edge);
        c->check();
    }
}
