// The BSP verifier: the colours of its four height maps against a fake
// geometry query, the switcher choosing the map shown, and a grid that
// cannot be built.

#include "collision/devtools/gaBSPVerifier.h"

#include "collision/devtools/gaBSPVerifierOutputSwitcher.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/collision/enCollisionServices.h"
#include "core/services/enInputDevices.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "core/tests/enLogCapture.h"
#include "core/services/tests/enTestKeyboard.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
// Column x of a 6 x 1 grid: the BSP model has a bottom at 0 and a top at 1
// for x < 5; the sphere model the same bottom, a top at 1 for x < 2 and 1.5
// for x < 4, and nothing beyond.
struct Surfaces
{
    // Empty where the model has no surface in that column.
    std::optional<float> bottom;
    std::optional<float> top;
};

// Answers by the x of the segment's start and by its direction: a segment going up meets the
// bottom, one going down meets the top. A hit is kept until reset(), and later segments do not
// replace it, so the code under test has to reset between queries.
class TwoModelQuery : public enGeometryQuery
{
public:
    enEntity* bspEntity = nullptr;

    void reset() override { m_hit.reset(); }
    bool hasHit() const override { return m_hit.has_value(); }
    void getHitPosition(geF3v& out) const override { out = m_hit.value_or(geF3v::zero); }
    void testSegment(const geF3v& from, const geF3v& to, enEntity* entity) override
    {
        // Whatever is not bspEntity is answered as the sphere model, so that pointer must be set
        // before the first update.
        const Surfaces s = entity == bspEntity ? bsp(from.x) : sphere(from.x);
        const std::optional<float> met = from.y < to.y ? s.bottom : s.top;
        if (met && !m_hit)
            m_hit = geF3v{from.x, *met, from.z};
    }

private:
    static Surfaces bsp(float x) { return x < 5.0f ? Surfaces{0.0f, 1.0f} : Surfaces{}; }
    static Surfaces sphere(float x)
    {
        // The bottom is off by 0.00001 from the BSP's 0, a difference small enough that map 0 must
        // still show agreement.
        if (x < 2.0f)
            return {0.00001f, 1.0f};
        if (x < 4.0f)
            return {0.0f, 1.5f};
        return {};
    }
    std::optional<geF3v> m_hit;
};

// Kept outside the fixture because the bounds reader is a plain function with no object to count
// in. SetUp() sets it back to zero.
int g_boundsCalls = 0;
bool sixByOneBox(enEntity&, geF3v& minimum, geF3v& maximum)
{
    ++g_boundsCalls;
    minimum = {0.0f, 0.0f, 0.0f};
    // With a step of 1 this gives 6 columns along x and 1 row along z.
    maximum = {6.0f, 1.0f, 1.0f};
    return true;
}

class gaBSPVerifierTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        g_boundsCalls = 0;
        gaBSPVerifier::setBoundsReader(&sixByOneBox);
        enCollisionServices::instance().installGeometryQuery(&query);
        enInputDevices::instance().setKeyboard(&keys);
        enDebugPrimitives::instance().clear();
    }
    // The query and the keyboard are members of the fixture, so the services have to let go of
    // them before the fixture is destroyed. The bounds reader and the plane thickness are shared
    // as well and would carry over into the next test.
    void TearDown() override
    {
        enDebugPrimitives::instance().clear();
        enInputDevices::instance().reset();
        enCollisionServices::instance().installGeometryQuery(nullptr);
        gaBSPVerifier::setBoundsReader(nullptr);
        moPlaneThickness::set(moPlaneThickness::kInitial);
        EntityTest::TearDown();
    }

    // Sets the parameters the way a level does, by writing them from one verifier and reading them
    // into another. The entity comes back through holder and owns both AIs; the returned pointer
    // is only for looking at the verifier.
    gaBSPVerifier* makeVerifier(float step, enEntity*& holder)
    {
        gaBSPVerifier defaults;
        defaults.trackName = enName("tracks\\forest");
        defaults.stepSize = step;
        const auto element = defaults.writeParams();
        holder = new enEntity;
        holder->setAI(0, std::make_unique<gaBSPVerifierOutputSwitcher>());
        auto verifier = std::make_unique<gaBSPVerifier>();
        verifier->readParams(holder, *element);
        // The verifier has its BSP entity only after readParams(), and the query needs it to tell
        // the two models apart.
        query.bspEntity = verifier->getBspEntity();
        // Taken before the move, after which the unique_ptr is empty.
        gaBSPVerifier* kept = verifier.get();
        holder->setAI(1, std::move(verifier));
        return kept;
    }

    // One step of the entity: the switcher in slot 0, then the verifier.
    void step(enEntity& holder)
    {
        // The switcher goes first so that a digit pressed in this step already changes the map the
        // verifier shows in it.
        holder.getAI(0)->update(holder);
        holder.getAI(1)->update(holder);
    }

    TwoModelQuery query;
    enTestKeyboard keys;
};

const geF4v kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const geF4v kRed{1.0f, 0.0f, 0.0f, 1.0f};
const geF4v kWhite{1.0f, 1.0f, 1.0f, 0.5f};

TEST_F(gaBSPVerifierTest, MapsShowAgreementDifferenceAndMissingSurfaces)
{
    enEntity* holder = nullptr;
    gaBSPVerifier* verifier = makeVerifier(1.0f, holder);
    // The two model names are the track name with "bsp" and "autovsphere" appended.
    EXPECT_EQ(verifier->getBspEntity()->get3d().getModelName(), enName("tracks\\forestbsp"));
    EXPECT_EQ(verifier->getSphereEntity()->get3d().getModelName(), enName("tracks\\forestautovsphere"));
    EXPECT_EQ(verifier->getBspEntity()->get3d().flags & en3d::kVisible, 0u);
    EXPECT_EQ(verifier->getSphereEntity()->getHitMask(), 0xFFFFFFFFu);

    step(*holder);
    ASSERT_EQ(verifier->getColumns(), 6);
    ASSERT_EQ(verifier->getRows(), 1);
    // Maps 0 and 1 compare the two models' bottoms and tops: white where they agree, red where
    // they differ, blue where a surface is missing. In column 2 the tops are 1 and 1.5, so map 1
    // is red there. Map 2 sets the BSP's top against its own bottom, 1 against 0, and turns blue
    // only in column 5, where the BSP ends.
    const std::vector<geF4v> expected[gaBSPVerifier::kMapCount] = {
        {kWhite, kWhite, kWhite, kWhite, kBlue, kBlue},
        {kWhite, kWhite, kRed, kRed, kBlue, kBlue},
        {kRed, kRed, kRed, kRed, kRed, kBlue},
        {kRed, kRed, kRed, kRed, kBlue, kBlue},
    };
    for (int map = 0; map < gaBSPVerifier::kMapCount; ++map)
    {
        SCOPED_TRACE(map);
        EXPECT_EQ(verifier->getMap(map), expected[map]);
    }
    // map 0 drawn one point per sample at (column, row)
    const auto& drawn = enDebugPrimitives::instance().getPrimitives();
    // Only the current map is drawn: 6 x 1 samples, and not the 24 of all four maps.
    ASSERT_EQ(drawn.size(), 6u);
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 6);
}

TEST_F(gaBSPVerifierTest, ADigitSelectsItsMapOnceAndNoSwitcherMeansNoSelection)
{
    enEntity* holder = nullptr;
    gaBSPVerifier* verifier = makeVerifier(1.0f, holder);
    enLogCapture log;
    keys.pressed = {enTestKeyboard::charKey('2')};
    step(*holder);
    EXPECT_EQ(verifier->getCurrentMap(), 2);
    EXPECT_EQ(log.text(), "map 2: top of bsp - bottom of bsp\n");
    // The digit is still down but its map is already shown, so nothing new is logged.
    step(*holder); // pressed again
    keys.pressed.clear();
    step(*holder); // no key: -1 leaves the map
    EXPECT_EQ(verifier->getCurrentMap(), 2);
    EXPECT_EQ(log.text(), "map 2: top of bsp - bottom of bsp\n");

    // With slot 0 empty the verifier has nobody to ask, so the pressed digit must leave map 2 in
    // place.
    holder->setAI(0, nullptr);
    keys.pressed = {enTestKeyboard::charKey('1')};
    holder->getAI(1)->update(*holder);
    EXPECT_EQ(verifier->getCurrentMap(), 2);
}

bool wideAndShallowBox(enEntity&, geF3v& minimum, geF3v& maximum)
{
    minimum = {0.0f, 0.0f, 0.0f};
    // At a step of 0.01 the x side makes 6e7 / 0.01 = 6000000000 steps, more than a 32-bit int
    // holds, and the z side makes 0.1 / 0.01 = 10.
    maximum = {6e7f, 1.0f, 0.1f};
    return true;
}

bool boxOfNaN(enEntity&, geF3v& minimum, geF3v& maximum)
{
    minimum = {0.0f, 0.0f, 0.0f};
    maximum = geF3v{std::nanf(""), 1.0f, std::nanf("")};
    return true;
}

// A small step on a wide box makes sides past the ints: each is capped, with one line,
// and a box that is not a number gives no grid.
TEST_F(gaBSPVerifierTest, SidesBeyondTheScreenAreCappedAndBoxesOfNaNGiveNoGrid)
{
    gaBSPVerifier::setBoundsReader(&wideAndShallowBox);
    enEntity* holder = nullptr;
    gaBSPVerifier* verifier = makeVerifier(0.01f, holder);
    enLogCapture log;
    step(*holder);
    // The second update must not log the cap again, which the comparison of the whole log proves.
    step(*holder);
    EXPECT_EQ(verifier->getColumns(), 1024);
    EXPECT_EQ(verifier->getRows(), 10);
    // 1024 x 10 samples: only the side that is too long is cut.
    EXPECT_EQ(verifier->getMap(0).size(), 10240u);
    EXPECT_EQ(log.text(), "gaBSPVerifier: grid of 6000000000 x 10 steps is more than 1024 a side - capped\n");

    gaBSPVerifier::setBoundsReader(&boxOfNaN);
    // This makes a second entity with its own verifier and points holder at it; the capped one is
    // not stepped any more.
    gaBSPVerifier* lost = makeVerifier(1.0f, holder);
    step(*holder);
    EXPECT_EQ(lost->getColumns(), 0);
    EXPECT_EQ(lost->getRows(), 0);
    EXPECT_TRUE(lost->getMap(0).empty());
}

TEST_F(gaBSPVerifierTest, AStepOfZeroBuildsNothingAndTriesAgainNextUpdate)
{
    enEntity* holder = nullptr;
    gaBSPVerifier* verifier = makeVerifier(0.0f, holder);
    step(*holder);
    step(*holder);
    EXPECT_TRUE(verifier->getMap(0).empty());
    // One read of the bounds in each update shows that the failed build is tried again and not
    // remembered as done.
    EXPECT_EQ(g_boundsCalls, 2);
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
}
}
