/*
 * Checks the colours that moVertexLighter::light writes into a model. The mesh's triangle run
 * selects what gets lit; each lit corner appends a colour to the model and has its index
 * redirected to that entry. Corners start out at kUnlit, which tells an untouched corner from a
 * rewritten one.
 */
#include "tools/optimiser/moVertexLighter.h"

#include "resources/tests/moTestModels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// With this light the expected channels follow 0.4 + min(1, 0.3 * max(0, dot)^0.5), where dot is
// taken between the normal as stored and {0, 1, 0}.
const moVertexLighter::Light kCarLight{{0, 1, 0}, {0.4f, 0.4f, 0.4f, 1}, {0.3f, 0.3f, 0.3f, 1}, 0.5f};
// One lit triangle adds entries 0 to 2 at most, so 7 cannot be mistaken for a new index.
constexpr int kUnlit = 7; // a colour index the lighter must replace

// One triangle per normal, every corner on that normal.
std::unique_ptr<moModel> modelWithNormals(const std::vector<geF3v>& normals)
{
    auto root = std::make_unique<moModel>();
    root->setName("car");
    for (int i = 0; i < static_cast<int>(normals.size()); ++i)
    {
        root->normals.append(normals[static_cast<std::size_t>(i)]);
        moTriangle t = moTest::triangle(0, 0, 0);
        t.N[0] = t.N[1] = t.N[2] = i;
        t.C[0] = t.C[1] = t.C[2] = kUnlit;
        root->Triangles.push_back(t);
    }
    moTest::addMesh(*root, "body", 0, static_cast<int>(normals.size()));
    return root;
}

TEST(moVertexLighterTest, EachCornerGetsAmbientPlusClampedDiffuse)
{
    struct Case
    {
        const char* what;
        geF3v normal;
        float expected;
    };
    // Normals are not brought to length 1 first: length 2 gives sqrt(2), and length 100 gives 0.3
    // * 10 = 3, cut to 1 before the ambient 0.4 is added, hence 1.4. The sum itself is not
    // clamped. A dot of zero or less leaves the ambient part alone.
    const Case cases[] = {
        {"facing up", {0, 1, 0}, 0.7f},
        {"facing sideways", {1, 0, 0}, 0.4f},
        {"facing down", {0, -1, 0}, 0.4f},
        {"zero normal", {0, 0, 0}, 0.4f},
        {"up at 60 degrees", {0.8660254f, 0.5f, 0}, 0.4f + 0.3f * std::sqrt(0.5f)},
        {"longer than 1, up", {0, 2, 0}, 0.4f + 0.3f * std::sqrt(2.0f)},
        {"diffuse clamped at 1", {0, 100, 0}, 1.4f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto root = modelWithNormals({c.normal});
        moVertexLighter::light(*root, kCarLight);
        ASSERT_EQ(root->colours.size(), 3u);
        for (int k = 0; k < 3; ++k)
        {
            EXPECT_EQ(root->Triangles[0].C[k], k); // one new entry per corner
            const moColour& colour = root->colours[static_cast<std::size_t>(k)];
            EXPECT_FLOAT_EQ(colour.red, c.expected);
            EXPECT_FLOAT_EQ(colour.green, c.expected);
            EXPECT_FLOAT_EQ(colour.blue, c.expected);
            EXPECT_EQ(colour.alpha, 1.0f);
        }
    }
}

TEST(moVertexLighterTest, CornersWithoutANormalAndBrokenRunsKeepTheirColours)
{
    auto root = modelWithNormals({{0, 1, 0}});
    // Corners are judged one by one: corner 0 still has a normal and gets the single new colour,
    // while a missing or out-of-range normal index leaves its corner as it was.
    root->Triangles[0].N[1] = moTriangle::kNone;
    root->Triangles[0].N[2] = 5; // beyond the normals
    // A run of four triangles from index 1, in a model that has one triangle; it must add no
    // colours.
    moTest::addMesh(*root, "beyond", 1, 4);
    moVertexLighter::light(*root, kCarLight);
    EXPECT_EQ(root->colours.size(), 1u);
    EXPECT_EQ(root->Triangles[0].C[0], 0);
    EXPECT_EQ(root->Triangles[0].C[1], kUnlit);
    EXPECT_EQ(root->Triangles[0].C[2], kUnlit);
}

TEST(moVertexLighterTest, BrakeLightCaseOfABlightSwitchKeepsItsColours)
{
    struct Case
    {
        const char* what;
        const char* switchName;
        const char* caseName;
        bool lit;
    };
    // Colours are kept when both conditions hold: the switch name contains the lower-case tag and
    // the mesh lies under case 2. Each later row breaks one of them.
    const Case cases[] = {
        {"case 2 of a blight switch", "rear_blight", "lamp$case(2)", false},
        {"case 1 of a blight switch", "rear_blight", "lamp$case(1)", true},
        {"case 2 of another switch", "doors", "lamp$case(2)", true},
        {"the tag is case-sensitive", "BLIGHT", "lamp$case(2)", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto root = modelWithNormals({{0, 1, 0}});
        // Left in place, this mesh would light triangle 0 from outside the switch, and the unlit
        // case would fail.
        delete root->getFirstChild(); // the mesh goes under the switch instead
        moSwitch* lights = moTest::add<moSwitch>(*root, "switch");
        lights->switchName = c.switchName;
        moSwitchCase* branch = moTest::add<moSwitchCase>(*lights, c.caseName);
        // The extra group puts the mesh two levels below the case, so the exemption has to cover
        // the branch and not just direct children.
        moGroup* group = moTest::add<moGroup>(*branch, "inner");
        moTest::addMesh(*group, "lamp", 0, 1);
        moVertexLighter::light(*root, kCarLight);
        EXPECT_EQ(root->colours.size(), c.lit ? 3u : 0u);
        EXPECT_EQ(root->Triangles[0].C[0], c.lit ? 0 : kUnlit);
    }
}
} // namespace
