#pragma once
// Test helpers for the name-tag stages: a model holding one vertical quad,
// and a table runner for nodes a stage must log and leave as they are.

#include "resources/source/moDumpOptions.h"
#include "resources/tests/moTestModels.h"

#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace moTagTest
{
inline constexpr float kTolerance = 1e-5f;

inline std::string dumpOf(const moNode& node)
{
    enLogCapture log;
    node.dump(moDumpOptions::brief());
    return log.text();
}

// A model whose first two triangles form the unit square at z = 2 (a
// vertical quad sharing the diagonal 0-2), with one normal along z.
inline std::unique_ptr<moModel> squareModel()
{
    auto root = std::make_unique<moModel>();
    root->setName("Root");
    for (const geF3v& p : {geF3v(0, 0, 2), geF3v(1, 0, 2), geF3v(1, 1, 2), geF3v(0, 1, 2)})
        root->positions.append(p);
    moTest::addPoint(root->normals, 0, 0, 1);
    for (const auto& v : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}})
    {
        moTriangle t = moTest::triangle(v[0], v[1], v[2]);
        t.N[0] = t.N[1] = t.N[2] = 0;
        t.M = 5; // copied, never read
        root->Triangles.push_back(t);
    }
    return root;
}

inline void expectNear(const geF3v& actual, const geF3v& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTolerance);
    EXPECT_NEAR(actual.y, expected.y, kTolerance);
    EXPECT_NEAR(actual.z, expected.z, kTolerance);
}

struct RefusedCase
{
    const char* what;
    std::function<void(moModel&)> build;
    std::string log;
};

// Each case's tree is left exactly as it was, with the expected lines.
template <class Tag>
void expectRefused(const std::vector<RefusedCase>& cases)
{
    for (const RefusedCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::unique_ptr<moModel> root = squareModel();
        c.build(*root);
        const std::string before = dumpOf(*root);
        enLogCapture log;
        Tag().run(*root);
        EXPECT_EQ(log.text(), c.log);
        EXPECT_EQ(dumpOf(*root), before);
    }
}
} // namespace moTagTest
