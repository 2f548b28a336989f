// Boind outlines in the x–z plane: points on and off the outline, how two
// segments meet, triangles against the outline, and the node list that
// takes each number once.

#include "collision/world/wsDxBoind.h"

#include <gtest/gtest.h>

namespace
{

// The unit square in x and z, wound as the model compiler writes cells;
// y values are there to show that they are ignored.
wsDxBoind unitSquare()
{
    wsDxBoind boind;
    for (const geF3v corner : {geF3v{0, 5, 0}, geF3v{1, -5, 0}, geF3v{1, 9, 1}, geF3v{0, 0, 1}})
        boind.outline.push_back({corner, {}, -1});
    return boind;
}

geF3v xz(float x, float z)
{
    return {x, 100.0f, z};
}

TEST(wsDxBoindTest, OutlineRoutinesAsOneTable)
{
    const wsDxBoind square = unitSquare();
    const wsDxBoind empty;
    {
        SCOPED_TRACE("points");
        EXPECT_TRUE(square.containsPoint(xz(0.5f, 0.5f)));
        EXPECT_TRUE(square.containsPoint(xz(1.0f, 0.5f)));  // on an edge
        EXPECT_TRUE(square.containsPoint(xz(0.0f, 0.0f)));  // on a corner
        EXPECT_FALSE(square.containsPoint(xz(2.0f, 0.5f))); // beside
        EXPECT_FALSE(square.containsPoint(xz(0.5f, -0.01f)));
        EXPECT_TRUE(empty.containsPoint(xz(1e6f, -1e6f)));
    }

    const struct
    {
        const char* name;
        geF3v a1, a2, b1, b2;
        std::int32_t relation;
        geF3v crossing; // written for relation 1 only; y always kept
    } segments[] = {
        {"crossing inside both", xz(0, 0), xz(2, 2), xz(0, 2), xz(2, 0), wsDxBoind::kCrossing, {7, 7, 7}},
        {"touching at an end", xz(0, 0), xz(1, 1), xz(1, 1), xz(2, 0), wsDxBoind::kCrossing, {7, 7, 7}},
        {"lines cross beyond a's end", xz(0, 0), xz(1, 0), xz(3, -1), xz(3, 1), wsDxBoind::kCrossingOutside,
            {3, 7, 0}},
        {"lines cross beyond b's end", xz(0, 0), xz(4, 0), xz(2, 1), xz(2, 3), wsDxBoind::kCrossingOutside, {2, 7, 0}},
        {"parallel and apart", xz(0, 0), xz(1, 0), xz(0, 1), xz(1, 1), wsDxBoind::kParallel, {7, 7, 7}},
        {"on one line", xz(0, 0), xz(1, 0), xz(2, 0), xz(3, 0), wsDxBoind::kOnOneLine, {7, 7, 7}},
    };
    for (const auto& c : segments)
    {
        SCOPED_TRACE(c.name);
        geF3v crossing{7, 7, 7};
        EXPECT_EQ(wsDxBoind::crossesSegment(c.a1, c.a2, c.b1, c.b2, crossing), c.relation);
        EXPECT_EQ(crossing, c.crossing);
    }

    const struct
    {
        const char* name;
        geF3v p1, p2, p3;
        bool overlaps;
    } triangles[] = {
        {"wholly inside", xz(0.2f, 0.2f), xz(0.8f, 0.2f), xz(0.5f, 0.8f), true},
        {"one corner inside", xz(0.5f, 0.5f), xz(5, 0.5f), xz(5, 5), true},
        {"no corner inside, an edge across", xz(-1, 0.5f), xz(2, 0.5f), xz(0.5f, 5), true},
        {"around the whole outline", xz(-10, -10), xz(10, -10), xz(0, 10), false},
        {"apart", xz(3, 3), xz(4, 3), xz(3, 4), false},
    };
    for (const auto& c : triangles)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(square.overlapsTriangle(c.p1, c.p2, c.p3), c.overlaps);
    }
    EXPECT_TRUE(empty.overlapsTriangle(xz(3, 3), xz(4, 3), xz(3, 4)));
}

TEST(wsDxBoindTest, AddUniqueIndexTakesEachNumberOnce)
{
    wsDxBoind boind;
    EXPECT_TRUE(boind.addUniqueIndex(4));
    EXPECT_TRUE(boind.addUniqueIndex(2));
    EXPECT_FALSE(boind.addUniqueIndex(4));
    EXPECT_EQ(boind.nodes, (std::vector<std::int32_t>{4, 2}));
    EXPECT_TRUE(boind.containsIndex(2));
    EXPECT_FALSE(boind.containsIndex(3));
}

} // namespace
