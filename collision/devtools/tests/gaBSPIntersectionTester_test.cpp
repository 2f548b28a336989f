// The intersection tester on a track of two X-crossings: the pairs found
// deepest first, stepping through them with the key delay, the drawing, a
// track without crossings, and the caller's floating-point state.

#include "collision/devtools/gaBSPIntersectionTester.h"
#include "collision/primitives/moPrecisionGuard.h"
#include "collision/devtools/tests/gaBSPTesterFixture.h"
#include "core/tests/enLogCapture.h"

#include <algorithm>
#include <filesystem>

namespace
{
using namespace bspTesterFixture;

class gaBSPIntersectionTesterTest : public BSPTesterTest
{
protected:
    // The polygons must be in the query before the first update, which loads and searches them.
    // These updates also use up the key delay, so the test's next step() is the first to read a
    // key.
    gaBSPIntersectionTester* makeOnTwoCrossings()
    {
        query.polygons = twoCrossings();
        auto* tester = make<gaBSPIntersectionTester>();
        stepToKeys();
        return tester;
    }

    static bool hasLine(const enLogCapture& log, const std::string& line)
    {
        return log.text().find(line) != std::string::npos;
    }
};

TEST_F(gaBSPIntersectionTesterTest, FindsBothCrossingsDeepestFirst)
{
    query.polygons = twoCrossings();
    auto* tester = make<gaBSPIntersectionTester>();
    enLogCapture log;
    step();
    ASSERT_EQ(tester->getDepths().size(), 2u);
    // The deeper crossing (polygons 2 and 3) overlaps along 1, the other along 1/3.
    EXPECT_NEAR(tester->getDepths()[0], 1.0f, 1e-5f);
    // The wall triangle is 0.5 wide in z at y = -1 and narrows to a point at y = 2. The floor y =
    // 0 cuts it a third of the way up, where 2/3 of the width is left: 0.5 * 2/3 = 1/3. The deeper
    // wall is 1.5 wide, which gives 1.
    EXPECT_NEAR(tester->getDepths()[1], 1.0f / 3, 1e-5f);
    // getPairs() is flat, two polygon indices to a pair, in the order of getDepths(). Each pair is
    // sorted before comparing, so the test does not depend on which of its two faces comes first.
    std::vector<std::int32_t> first(tester->getPairs().begin(), tester->getPairs().begin() + 2);
    std::vector<std::int32_t> second(tester->getPairs().begin() + 2, tester->getPairs().end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    EXPECT_EQ(first, (std::vector<std::int32_t>{2, 3}));
    EXPECT_EQ(second, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(hasLine(log, "Searching for self-intersecting geometry...\n"));
    EXPECT_TRUE(hasLine(log, "Found 2 pairs of intersecting faces.\n"));
    EXPECT_TRUE(std::filesystem::exists("bad_tris.txt"));
    const char* precisionLines[] = {"precision word before setting: ", "precision word after setting: ",
        "precision word before resetting: ", "precision word after resetting: "};
    // Each text must be in the log exactly once: the second search begins one character after the
    // first hit and has to fail.
    for (const char* start : precisionLines)
    {
        SCOPED_TRACE(start);
        const std::string text = log.text();
        const std::size_t at = text.find(start);
        ASSERT_NE(at, std::string::npos);
        EXPECT_EQ(text.find(start, at + 1), std::string::npos);
    }
}

TEST_F(gaBSPIntersectionTesterTest, LeavesTheCallersPrecisionAsItFoundIt)
{
    const std::uint16_t saved = moPrecisionGuard::controlWord();
    if (saved == 0)
        GTEST_SKIP() << "no x87 control word on this machine";
    // Replaces only the bits under 0x0300 and keeps the rest, so a word of 0x037F becomes 0x027F.
    // The check at the end is against this word, not against a fixed default.
    const std::uint16_t doublePrecision = static_cast<std::uint16_t>((saved & ~0x0300) | 0x0200);
    moPrecisionGuard::setControlWord(doublePrecision);
    query.polygons = twoCrossings();
    make<gaBSPIntersectionTester>();
    step();
    const std::uint16_t after = moPrecisionGuard::controlWord();
    // The word outlives the test, so its starting value goes back before the check and later tests
    // run with it.
    moPrecisionGuard::setControlWord(saved);
    EXPECT_EQ(after, doublePrecision);
}

TEST_F(gaBSPIntersectionTesterTest, ZAndXWrapAroundAndAHeldKeyWaitsOutTheDelay)
{
    auto* tester = makeOnTwoCrossings();
    keys.pressed = {enTestKeyboard::charKey('z')};
    enLogCapture log;
    step();
    EXPECT_EQ(tester->getCurrentPair(), 1);
    // The log counts pairs from 0 but faces from 1: pair 1 is the second, shallower pair, and face
    // 1 is the one getFaceOfPair() calls 0.
    EXPECT_EQ(log.text(), "You are looking at face pair 1 \nIntersection depth is 0.333333 \n"
                          "You are looking at face 1 of the current face pair \n\n");
    log.clear();
    // The key press that acted starts the delay again. The next kKeyDelay updates ignore the keys,
    // and the one after them reads z again and wraps from pair 1 to 0.
    step(gaBSPTester::kKeyDelay); // still held
    EXPECT_EQ(tester->getCurrentPair(), 1);
    EXPECT_EQ(log.text(), "");
    step(); // z on the last pair
    EXPECT_EQ(tester->getCurrentPair(), 0);

    keys.pressed = {enTestKeyboard::charKey('x')};
    step(gaBSPTester::kKeyDelay + 1); // x on pair 0
    EXPECT_EQ(tester->getCurrentPair(), 1);
}

TEST_F(gaBSPIntersectionTesterTest, DigitsChooseTheFaceOfThePairTheCameraLooksAt)
{
    auto* tester = makeOnTwoCrossings();
    // Entry 1 is the second face of pair 0. It is an index into the exported polygons, which keep
    // the order of twoCrossings().
    const std::int32_t secondPolygon = tester->getPairs()[1];
    const std::vector<bspTesterFixture::Triangle> track = twoCrossings();
    const bspTesterFixture::Triangle& t = track[static_cast<std::size_t>(secondPolygon)];
    keys.pressed = {enTestKeyboard::charKey('2')};
    enLogCapture log;
    step();
    EXPECT_EQ(tester->getFaceOfPair(), 1);
    EXPECT_NE(log.text().find("You are looking at face 2 of the current face pair \n"), std::string::npos);
    // The look-at point is compared exactly, so the centroid is worked out with this factor;
    // dividing by 3 could differ in the last bit.
    const geF3v centroid = (t.a + t.b + t.c) * 0.33333334f;
    EXPECT_EQ(lookAt(), centroid);

    keys.pressed = {enTestKeyboard::charKey('z')};
    step(gaBSPTester::kKeyDelay + 1);
    EXPECT_EQ(tester->getFaceOfPair(), 0) << "a new pair starts at its first face";
}

TEST_F(gaBSPIntersectionTesterTest, DrawsTheCurrentPairRedAndBlueFromTheSecondUpdate)
{
    query.polygons = twoCrossings();
    make<gaBSPIntersectionTester>();
    step();
    // The first update loads and searches but neither draws nor aims the camera, so lookFrom()
    // still reads zero.
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
    EXPECT_EQ(lookFrom(), geF3v::zero);
    step();
    const auto& drawn = enDebugPrimitives::instance().getPrimitives();
    // Two faces of four primitives, a triangle and its three edges, so i % 4 gives the kind and i
    // < 4 picks the first face. step() clears the list before each update, so this is the drawing
    // of one update.
    ASSERT_EQ(drawn.size(), 8u);
    const geF4v red{1, 0, 0, 1};
    const geF4v blue{0, 0, 1, 1};
    const std::int32_t kinds[] = {enDebugPrimitive::kTriangle3d, enDebugPrimitive::kLine3d,
        enDebugPrimitive::kLine3d, enDebugPrimitive::kLine3d};
    for (std::size_t i = 0; i < drawn.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].kind, kinds[i % 4]);
        EXPECT_EQ(drawn[i].colour, i < 4 ? red : blue);
        EXPECT_EQ(drawn[i].reference, nullptr);
    }
    EXPECT_NE(lookFrom(), geF3v::zero);
}

TEST_F(gaBSPIntersectionTesterTest, ATrackWithoutCrossingsShowsNothingAndIgnoresTheKeys)
{
    query.polygons = tetrahedronAndTwoSidedTriangle();
    auto* tester = make<gaBSPIntersectionTester>();
    enLogCapture log;
    // The delay is used up first, so the silence below comes from the empty pair list and not from
    // keys that are still being ignored.
    stepToKeys();
    EXPECT_TRUE(hasLine(log, "Found 0 pairs of intersecting faces.\n"));
    log.clear();
    keys.pressed = {enTestKeyboard::charKey('z'), enTestKeyboard::charKey('x'), enTestKeyboard::charKey('2')};
    step(3);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(tester->getCurrentPair(), 0);
    EXPECT_EQ(tester->getFaceOfPair(), 0);
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
}
}
