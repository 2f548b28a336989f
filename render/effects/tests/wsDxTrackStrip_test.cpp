/*
 * Checks how wsDxTrackStrip, a ring of textured triangles, keeps a limited number of them and
 * turns them into vertices grouped by texture. A case adds triangles tagged by their x, then calls
 * write, which has writeVisible fill a vertex array and a list of runs, each naming a texture and
 * its stretch of the array. startsOf follows the runs back to the x tags, so the drawing order can
 * be read off.
 */
#include "render/effects/wsDxTrackStrip.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// The corners lie in one line at x, x + 1 and x + 2; the shape does not matter, as x only serves
// to recognise the triangle later.
wsDxTrackTriangle triangleOf(const char* texture, std::int32_t age, float x = 0.0f, float opacity = 1.0f)
{
    wsDxTrackTriangle triangle;
    triangle.age = age;
    triangle.texture = enName(texture);
    for (int corner = 0; corner < 3; ++corner)
    {
        triangle.positions[corner] = {x + static_cast<float>(corner), 0.0f, 0.0f};
        triangle.opacity[corner] = opacity;
    }
    return triangle;
}

struct Written
{
    std::vector<wsDxEffectVertex> vertices;
    std::vector<wsDxTrackStrip::Run> runs;
};

Written write(const wsDxTrackStrip& strip, std::int32_t now, std::int32_t fade)
{
    Written out;
    // writeVisible gets a bare pointer, so the room must be there beforehand: three vertices for
    // each triangle held, which is enough even if none has faded out.
    out.vertices.resize(3 * static_cast<std::size_t>(strip.countInUse()));
    strip.writeVisible(now, fade, out.vertices.data(), out.runs);
    return out;
}

// The x of the first corner of each triangle written for the texture.
std::vector<float> startsOf(const Written& written, const char* texture)
{
    std::vector<float> xs;
    for (const wsDxTrackStrip::Run& run : written.runs)
        if (run.texture == enName(texture))
            for (std::uint32_t t = 0; t < run.triangles; ++t)
                xs.push_back(written.vertices[run.firstVertex + 3 * t].position.x);
    return xs;
}
} // namespace

TEST(wsDxTrackStrip, trianglesFadeWithTheProducersCount)
{
    wsDxTrackStrip strip(4);
    strip.add(triangleOf("trackStrip_mud", 100));
    struct Case
    {
        std::int32_t now;
        std::int32_t fade;
        int alpha; // -1: not drawn
    };
    // Alpha is 255 times the share of the fade still left: 33 of 66 counts gone leaves 127.5, seen
    // as 128, and 40 of 300 gone leaves 221. At 66 of 66 the triangle is dropped rather than drawn
    // with alpha 0, and a fade of 0 drops even a new one.
    const Case cases[] = {{100, 66, 255}, {133, 66, 128}, {165, 66, 4}, {166, 66, -1}, {200, 66, -1},
                          {100, 0, -1},   {140, 300, 221}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "now " << c.now << " fade " << c.fade);
        const Written written = write(strip, c.now, c.fade);
        if (c.alpha < 0)
        {
            EXPECT_TRUE(written.runs.empty());
            continue;
        }
        ASSERT_EQ(written.runs.size(), 1u);
        ASSERT_EQ(written.runs[0].triangles, 1u);
        for (int corner = 0; corner < 3; ++corner)
        {
            EXPECT_EQ(static_cast<int>(written.vertices[corner].diffuse >> 24), c.alpha);
            EXPECT_EQ(written.vertices[corner].diffuse & 0xffffffu, 0xffffffu); // white
        }
    }
}

TEST(wsDxTrackStrip, eachTextureIsOneRunNewestFirst)
{
    wsDxTrackStrip strip(8);
    // Making the names in this order fixes the order of the runs, although a "b" triangle is added
    // first.
    const enName first("trackStrip_a");
    const enName second("trackStrip_b"); // interned after: drawn after
    strip.add(triangleOf("trackStrip_b", 1, 10.0f));
    strip.add(triangleOf("trackStrip_a", 1, 20.0f));
    strip.add(triangleOf("trackStrip_b", 1, 30.0f));
    const Written written = write(strip, 1, 66);
    ASSERT_EQ(written.runs.size(), 2u);
    EXPECT_EQ(written.runs[0].texture, first);
    EXPECT_EQ(written.runs[0].firstVertex, 0u);
    EXPECT_EQ(written.runs[1].texture, second);
    EXPECT_EQ(written.runs[1].firstVertex, 3u);
    EXPECT_EQ(startsOf(written, "trackStrip_a"), std::vector<float>{20.0f});
    EXPECT_EQ(startsOf(written, "trackStrip_b"), (std::vector<float>{30.0f, 10.0f}));
}

TEST(wsDxTrackStrip, aFullRingDrawsOnlyWhatItStillHolds)
{
    wsDxTrackStrip strip(3);
    for (int i = 0; i < 5; ++i)
        strip.add(triangleOf("trackStrip_a", 1, static_cast<float>(i)));
    EXPECT_EQ(strip.countInUse(), 3);
    // Five adds over three slots put the next write at 5 mod 3 = 2; triangles 3 and 4 have
    // replaced 0 and 1, and triangle 2 is the oldest left.
    EXPECT_EQ(strip.writePosition(), 2);
    EXPECT_EQ(startsOf(write(strip, 1, 66), "trackStrip_a"), (std::vector<float>{4.0f, 3.0f, 2.0f}));

    // A slot taken over by the first triangle of another texture is not
    // drawn again under the texture it held before.
    wsDxTrackStrip mixed(3);
    mixed.add(triangleOf("trackStrip_a", 1, 0.0f));
    mixed.add(triangleOf("trackStrip_b", 1, 1.0f));
    mixed.add(triangleOf("trackStrip_b", 1, 2.0f));
    mixed.add(triangleOf("trackStrip_c", 1, 3.0f)); // over the "a" triangle
    const Written written = write(mixed, 1, 66);
    EXPECT_TRUE(startsOf(written, "trackStrip_a").empty());
    EXPECT_EQ(startsOf(written, "trackStrip_b"), (std::vector<float>{2.0f, 1.0f}));
    EXPECT_EQ(startsOf(written, "trackStrip_c"), std::vector<float>{3.0f});

    mixed.clear();
    EXPECT_EQ(mixed.countInUse(), 0);
    EXPECT_TRUE(write(mixed, 1, 66).runs.empty());
    // The "c" triangle at x = 3 from before the clear must not come back when its texture is used
    // again.
    mixed.add(triangleOf("trackStrip_c", 1, 7.0f));
    EXPECT_EQ(startsOf(write(mixed, 1, 66), "trackStrip_c"), std::vector<float>{7.0f});
}

TEST(wsDxTrackStrip, aRingOfNoCapacityKeepsNothing)
{
    // There is no slot to write to, so add has to leave the ring alone; a position taken modulo 0
    // would be undefined.
    wsDxTrackStrip strip(0);
    strip.add(triangleOf("trackStrip_a", 1));
    EXPECT_EQ(strip.countInUse(), 0);
    EXPECT_TRUE(write(strip, 1, 66).runs.empty());
}
