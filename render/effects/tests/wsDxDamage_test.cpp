/*
 * Checks how impacts dent and darken the vertices of a body, and how the settings for that are
 * read. Apart from the test that reads settings alone, each builds a Body and hands it to
 * wsDxDamage as views that hold pointers, so results are read straight from the body's vectors.
 * Impacts come from one helper that pushes along +y, which makes the y coordinate the measure of a
 * dent. The broker is shared between tests, so those that write a setting clear it again.
 */
#include "render/effects/wsDxDamage.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace
{
constexpr std::uint32_t kWhite = 0xc8c8c8c8u; // alpha and channels 200

// A row of vertices along x at the given distances from the origin, with
// their own undamaged copy.
struct Body
{
    explicit Body(std::vector<float> xs)
    {
        for (float x : xs)
        {
            positions.push_back({x, 0.0f, 0.0f});
            colours.push_back(kWhite);
        }
        // The undamaged copy is taken once the loop has filled the vectors; later damage reaches
        // the current pair alone.
        original = positions;
        originalColours = colours;
    }
    // The view points into the body's vectors, so resizing them would leave it dangling; the tests
    // keep the size fixed after construction.
    wsDxDamageVertices current()
    {
        return {positions.data(), colours.data(), static_cast<int>(positions.size()),
                static_cast<int>(colours.size())};
    }
    wsDxDamageVertices undamaged()
    {
        return {original.data(), originalColours.data(), static_cast<int>(original.size()),
                static_cast<int>(originalColours.size())};
    }
    bool apply(wsDxDamage& damage, const std::vector<wsDxDamage::Impact>& impacts)
    {
        wsDxDamageVertices now = current();
        const wsDxDamageVertices before = undamaged();
        return damage.apply(before, now, impacts);
    }

    std::vector<geF3v> positions;
    std::vector<std::uint32_t> colours;
    std::vector<geF3v> original;
    std::vector<std::uint32_t> originalColours;
};

// A speed turns into a strength of speed x 0.03125 + 0.365: speed 6 gives 0.5525, well over the
// default cap of 0.2 per impact. A non-zero skip has the impact passed over when damage is
// applied.
wsDxDamage::Impact impact(float speed, std::int32_t skip = 0)
{
    wsDxDamage::Impact hit;
    hit.point = {0.01f, 0.0f, 0.0f}; // snaps to the vertex at the origin
    hit.direction = {0.0f, 1.0f, 0.0f};
    hit.speed = speed;
    hit.skip = skip;
    return hit;
}

std::uint32_t channel(std::uint32_t argb, int shift)
{
    return (argb >> shift) & 0xffu;
}
} // namespace

TEST(wsDxDamage, impactsApplyOnlyWhenOneBeatsTheThreshold)
{
    wsDxDamage damage;
    // The speeds lie on both sides of the default threshold of 4.0, and a single faster impact is
    // enough for the whole list.
    EXPECT_FALSE(damage.anyImpactAboveThreshold({}));
    EXPECT_FALSE(damage.anyImpactAboveThreshold({impact(3.9f)}));
    EXPECT_TRUE(damage.anyImpactAboveThreshold({impact(4.1f), impact(3.9f)}));
    // A skipped impact still counts for the threshold.
    EXPECT_TRUE(damage.anyImpactAboveThreshold({impact(3.0f), impact(5.0f, 1)}));

    Body body({0.0f, 0.15f});
    en3d::DamageState state;
    state.impacts = {impact(3.9f)};
    wsDxDamageVertices now = body.current();
    const wsDxDamageVertices before = body.undamaged();
    // consume empties the list whether or not it applies the impacts, so slow hits do not pile up
    // over several calls.
    EXPECT_FALSE(damage.consume(state, before, now));
    EXPECT_TRUE(state.impacts.empty()); // dropped, not kept for later
    EXPECT_EQ(body.positions, body.original);

    // The slower impact rides along with the faster one, at its own
    // strength: with the bounds lifted the struck vertex moves by both.
    damage.maxMovePerImpact = 1.0f;
    // This limit is squared, so 4.0 allows 2 units from the undamaged place. The two strengths,
    // about 0.493 and 0.487, add up to 0.98 and reach neither limit.
    damage.maxTotalMoveSquared = 4.0f;
    Body lone({0.0f});
    wsDxDamageVertices loneNow = lone.current();
    const wsDxDamageVertices loneBefore = lone.undamaged();
    state.impacts = {impact(4.1f), impact(3.9f)};
    EXPECT_TRUE(damage.consume(state, loneBefore, loneNow));
    EXPECT_TRUE(state.impacts.empty());
    EXPECT_FLOAT_EQ(lone.positions[0].y, (4.1f * 0.03125f + 0.365f) + (3.9f * 0.03125f + 0.365f));
}

TEST(wsDxDamage, skippedImpactsAreNotApplied)
{
    wsDxDamage damage;
    Body body({0.0f});
    // apply reports true although its one impact is skipped, so the result does not tell whether a
    // vertex changed.
    ASSERT_TRUE(body.apply(damage, {impact(9.0f, 1)}));
    EXPECT_EQ(body.positions[0].y, 0.0f);
    EXPECT_EQ(body.colours[0], kWhite);
}

TEST(wsDxDamage, onlyVerticesWithinTheRadiusAreTouched)
{
    wsDxDamage damage;
    // The vertices at 0.19 and 0.21 lie just inside and just outside the radius of influence,
    // measured from the struck vertex at 0.
    Body body({0.0f, 0.1f, 0.19f, 0.21f, 0.5f});
    ASSERT_TRUE(body.apply(damage, {impact(4.1f)}));
    const float strength = 4.1f * 0.03125f + 0.365f;
    // Speed 4.1 gives a strength of about 0.493, so the struck vertex stops at the cap of 0.2.
    EXPECT_FLOAT_EQ(body.positions[0].y, std::min(strength, 0.2f));
    EXPECT_GT(body.positions[1].y, 0.0f);
    EXPECT_GT(body.positions[2].y, 0.0f);
    EXPECT_EQ(body.positions[3].y, 0.0f);
    EXPECT_EQ(body.positions[4].y, 0.0f);
    EXPECT_EQ(body.colours[3], kWhite);
    EXPECT_EQ(body.colours[4], kWhite);
}

TEST(wsDxDamage, aVertexAtTheTotalLimitDarkensButStays)
{
    wsDxDamage damage;
    Body body({0.0f});
    body.positions[0] = {0.0f, 0.4f, 0.0f}; // squared 0.16 from where it began
    wsDxDamage::Impact hit = impact(6.0f);
    // The impact point is moved along with the dented vertex, so the hit still lands on it.
    hit.point = body.positions[0];
    ASSERT_TRUE(body.apply(damage, {hit}));
    EXPECT_FLOAT_EQ(body.positions[0].y, 0.4f);
    // Influence 0.2 at DarkenStrength 0.5: 90 % of each channel.
    EXPECT_EQ(channel(body.colours[0], 16), 180u);
    EXPECT_EQ(channel(body.colours[0], 8), 180u);
    EXPECT_EQ(channel(body.colours[0], 0), 180u);
}

TEST(wsDxDamage, reflectionFadesWithInfluence)
{
    struct Case
    {
        float influence;
        std::uint32_t alpha;
    };
    // The alpha keeps 1 - influence x 8 of its 200, where 8 is the default envMapFadeStrength.
    // Influence 0.1 leaves a fifth, 40; 0.125 leaves exactly nothing; 0.2 would go below zero and
    // is held at 0.
    const Case cases[] = {{0.1f, 40u}, {0.125f, 0u}, {0.2f, 0u}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.influence);
        wsDxDamage damage;
        // With darkening and moving off, the alpha is the one thing left to change, so the other
        // three channels must come out as they were.
        damage.darkenVerts = false;
        damage.moveVerts = false;
        damage.maxMovePerImpact = c.influence; // the struck vertex gets exactly this
        Body body({0.0f});
        wsDxDamageVertices now = body.current();
        const wsDxDamageVertices before = body.undamaged();
        ASSERT_TRUE(damage.apply(before, now, {impact(6.0f)}));
        EXPECT_NEAR(static_cast<double>(channel(body.colours[0], 24)), c.alpha, 1.0);
        EXPECT_EQ(body.colours[0] & 0xffffffu, kWhite & 0xffffffu);
    }
}

TEST(wsDxDamage, settingsComeFromTheBrokerWhenDefined)
{
    enBroker& broker = enBroker::instance();
    const enName fade("DirectX/Damage/EnvMapFadeStrength");
    const enName move("DirectX/Damage/MoveVerts");
    broker.setFloat(fade, 2.5f);
    broker.setBool(move, false);
    wsDxDamage damage;
    damage.readSettings();
    EXPECT_EQ(damage.envMapFadeStrength, 2.5f);
    EXPECT_FALSE(damage.moveVerts);
    EXPECT_EQ(damage.thresholdSpeed, 4.0f); // undefined: stays
    // The broker outlives the test, and a leftover entry would change the settings another test
    // reads.
    broker.clearEntry(fade);
    broker.clearEntry(move);
}

TEST(wsDxDamage, missingVerticesChangeNothing)
{
    wsDxDamage damage;
    wsDxDamageVertices none;
    Body body({0.0f});
    const wsDxDamageVertices before = body.undamaged();
    EXPECT_FALSE(damage.apply(before, none, {impact(9.0f)}));
    // The struck vertex is at distance 0, so with a radius of 0 a falloff that divides distance by
    // radius would be 0 / 0.
    damage.radiusOfInfluenceSquared = 0.0f; // no NaN reaches the colours
    ASSERT_TRUE(body.apply(damage, {impact(9.0f)}));
    EXPECT_EQ(body.colours[0], kWhite);
}

TEST(wsDxDamage, positionsDentWithoutColoursAndColoursDarkenOnlyWherePresent)
{
    // Two struck vertices; the store holds colours for the first n of them.
    // A colour past the store's count stands behind it, to be left alone.
    struct Case
    {
        const char* name;
        int colours;
    };
    const Case cases[] = {{"no colours", 0}, {"a colour for the first vertex only", 1}, {"both", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        wsDxDamage damage;
        Body body({0.0f, 0.1f});
        // The count limits which colours may be written. In the middle case it is 1 while the
        // vector holds 2, so a write past the count would show in the second colour.
        wsDxDamageVertices now{body.positions.data(), c.colours > 0 ? body.colours.data() : nullptr, 2, c.colours};
        // The undamaged store brings no colours, so darkening has to work from the current ones.
        const wsDxDamageVertices before{body.original.data(), nullptr, 2, 0};
        ASSERT_TRUE(damage.apply(before, now, {impact(6.0f)}));
        EXPECT_GT(body.positions[0].y, 0.0f);
        EXPECT_GT(body.positions[1].y, 0.0f);
        for (int i = 0; i < 2; ++i)
        {
            const std::uint32_t red = channel(body.colours[static_cast<std::size_t>(i)], 16);
            if (i < c.colours)
            {
                EXPECT_LT(red, channel(kWhite, 16)) << i;
            }
            else
            {
                EXPECT_EQ(red, channel(kWhite, 16)) << i;
            }
        }
    }
}

TEST(wsDxDamage, settingsThatAreNotFiniteNumbersNeverReachTheColours)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const enName darken("DirectX/Damage/DarkenStrength");
    const enName fade("DirectX/Damage/EnvMapFadeStrength");
    struct Case
    {
        const char* name;
        enName key;
        float value;
    };
    const Case cases[] = {
        {"NaN darkening", darken, nan},
        {"NaN fading", fade, nan},
        {"infinite darkening", darken, infinity},
        {"fading of minus infinity", fade, -infinity},
    };
    enBroker& broker = enBroker::instance();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        broker.setFloat(c.key, c.value);
        wsDxDamage damage;
        enLogCapture log;
        damage.readSettings();
        // The second read shows that the warning is not repeated: the log must hold a single line.
        // The fade key warns again in a later case, with a new object.
        damage.readSettings();
        EXPECT_EQ(damage.darkenStrength, 0.5f);
        EXPECT_EQ(damage.envMapFadeStrength, 8.0f);
        EXPECT_EQ(log.text(), std::string("wsDxDamage: ") + c.key.getText() + " is not a finite number - kept " +
                                  (c.key == darken ? "0.5" : "8") + "\n")
            << "once a key";
        broker.clearEntry(c.key);
    }

    // Set on the object itself, they are met where the colours are scaled:
    // vertex 1 lies outside the radius, so its influence is 0 and 0 x
    // infinity is NaN there.
    for (const float strength : {nan, infinity, -infinity})
    {
        SCOPED_TRACE(strength);
        wsDxDamage damage;
        damage.darkenStrength = strength;
        damage.envMapFadeStrength = strength;
        Body body({0.0f, 0.5f});
        ASSERT_TRUE(body.apply(damage, {impact(6.0f)}));
        EXPECT_EQ(body.colours[1], kWhite) << "no influence, no change";
        // The struck vertex has an influence of 0.2, and 0.2 x infinity leaves nothing of its
        // channels, alpha included.
        if (strength == infinity)
        {
            EXPECT_EQ(body.colours[0], 0u) << "darkened and faded completely";
        }
    }
}
