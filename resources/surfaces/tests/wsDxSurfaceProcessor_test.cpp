/*
 * Checks the water animator, the texture scroller and the sine table without real vertex buffers.
 * A fake node keeps its vertices in plain memory and counts locks and unlocks, and a fake land
 * answers each query with water and, if wanted, ground below it. The processors write through the
 * node's lock, and the tests read the same bytes back through a view. Time moves only when a test
 * sets it, so each shift can be worked out beforehand.
 */
#include "resources/surfaces/wsDxSineTable.h"
#include "resources/surfaces/wsDxTextureScroller.h"
#include "resources/surfaces/wsDxWaterAnimator.h"

#include "core/tests/enLogCapture.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/frame/wsDxHardware.h"
#include "render/queries/wsDxLandQuery.h"
#include "render/shaders/wsDxSurfaceTarget.h"
#include "render/buffers/wsDxVertexView.h"
#include "platform/win32/PerformanceCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// A draw node's vertex stream in memory: position, normal, colour and two
// texture sets per vertex.
class FakeTarget : public wsDxSurfaceTarget
{
public:
    explicit FakeTarget(int vertices, int sets = 2) : m_count(vertices)
    {
        wsDxVertexFormatRequest request;
        request.properties = wsDxVertexFormatRequest::kNormal | wsDxVertexFormatRequest::kDiffuse;
        request.textureSets = sets;
        EXPECT_TRUE(m_format.flagsFromRequest(request));
        // The stride is known only once the format has been made from the request, so the buffer
        // is sized after it. The zero fill matters: the scroller test expects its coordinates to
        // start at 0.
        bytes.assign(static_cast<std::size_t>(vertices) * m_format.stride, 0);
        m_sets = sets;
    }

    int vertexSlotCount() const override { return slots; }
    int textureSetCount() const override { return m_sets; }
    int vertexCount() const override { return m_count; }
    const wsDxVertexFormat& vertexFormat() const override { return m_format; }
    bool hasBuffers() const override { return buffers; }
    // Counting the calls lets a test prove that a node was left alone, or that each lock was
    // paired with an unlock.
    std::uint8_t* lockVertices() override
    {
        ++locks;
        return bytes.data();
    }
    void unlockVertices() override { ++unlocks; }

    // Looks straight at the bytes without locking, so checking a result does not change the lock
    // count.
    wsDxVertexView view() { return wsDxVertexView(bytes.data(), m_format, m_count); }
    void place(int i, const geF3v& p)
    {
        // The position is the first field of a vertex, so the vertex's start is its address.
        // Copying bytes avoids any demand on alignment.
        std::memcpy(bytes.data() + static_cast<std::size_t>(i) * m_format.stride, &p, sizeof p);
    }

    int slots = 1;
    bool buffers = true;
    int locks = 0;
    int unlocks = 0;
    std::vector<std::uint8_t> bytes;

private:
    wsDxVertexFormat m_format;
    int m_count;
    int m_sets = 2;
};

// Ground under every point: the water surface at y = 0, then the ground at groundHeight.
class FakeLand : public wsDxLandQuery
{
public:
    void queryPoint(float, float, std::vector<wsDxLandHit>& hits) const override
    {
        hits.clear();
        // The water surface comes first, so the depth has to be measured to a later hit. With
        // waterOnly there is no such hit.
        hits.push_back({0.0f, "lake water"});
        if (!waterOnly)
            hits.push_back({groundHeight, "mud"});
    }

    float groundHeight = 0.0f;
    bool waterOnly = false;
};

class SurfaceProcessors : public ::testing::Test, protected wsDxStartedRoot
{
protected:
    // The renderer's clock is made on this counter, which moves only when told.
    void SetUp() override
    {
        // The counter must be in place before start(), which makes the renderer's clock. TearDown
        // goes the other way round, so the renderer never outlives the counter it runs on.
        m_previousClock = win32::setPerformanceClock(&m_clock);
        start();
    }
    void TearDown() override
    {
        stop();
        win32::setPerformanceClock(m_previousClock);
    }

    void setTime(float seconds) { root().renderer()->clock().setElapsed(seconds); }

private:
    win32::TestClock m_clock{1000};
    win32::PerformanceClock* m_previousClock = nullptr;
};
} // namespace

TEST_F(SurfaceProcessors, waterAlphaGrowsWithTheDepthOfTheGround)
{
    struct Case
    {
        const char* name;
        float vertexHeight;
        float groundHeight;
        bool waterOnly;
        std::uint32_t alpha;
    };
    // No measured row expects 0x12, so finding it afterwards shows that the alpha was not written.
    constexpr std::uint32_t kUntouched = 0x12;
    // Depth is vertex height less ground height. 1.05 over 1.0 is 0.05 deep and gives 127, a depth
    // of 100 gives 254, and an endless one 255. A vertex at or below the ground gets 0, not a
    // negative value.
    const Case cases[] = {
        {"0.05 above the ground", 1.05f, 1.0f, false, 127},
        {"at the ground", 1.0f, 1.0f, false, 0},
        {"below the ground", 0.5f, 1.0f, false, 0},
        {"deep water", 101.0f, 1.0f, false, 254},
        {"only the water surface below", 1.05f, 1.0f, true, kUntouched},
        {"ground infinitely deep", 1.0f, -INFINITY, false, 255},
        // No depth to measure: the alpha stays, with one log line.
        {"vertex height not a number", NAN, 1.0f, false, kUntouched},
        {"ground height not a number", 1.0f, NAN, false, kUntouched},
        {"both infinitely high", INFINITY, INFINITY, false, kUntouched},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enLogCapture log;
        FakeTarget node(1);
        node.place(0, {3, c.vertexHeight, 4});
        // The alpha is the top byte. The lower 24 bits hold the colour, which has to come through
        // unchanged.
        node.view().setColour(0, (kUntouched << 24) | 0x00345678);
        FakeLand land;
        land.groundHeight = c.groundHeight;
        land.waterOnly = c.waterOnly;
        wsDxWaterAnimator water;
        water.prepare(&land, node);
        EXPECT_EQ(node.view().colour(0) >> 24, c.alpha);
        EXPECT_EQ(node.view().colour(0) & 0x00FFFFFF, 0x00345678u);
        EXPECT_EQ(node.locks, node.unlocks);
        // Infinity less infinity is not a number, so this one test covers all three unmeasurable
        // rows. Ground at minus infinity gives plus infinity, which still counts as measured.
        const bool measured = !std::isnan(c.vertexHeight - c.groundHeight);
        EXPECT_EQ(log.text(), measured ? "" : "wsDxWaterAnimator: 1 water vertices have no measurable depth - "
                                              "their alpha is kept\n");
    }
}

TEST_F(SurfaceProcessors, scrollerMovesByElapsedTimeAndComesBackByWholeSteps)
{
    FakeTarget node(2, 1);
    wsDxTextureScroller scroller(0.25f, 0.0f);
    setTime(10.0f);
    scroller.animate(node); // the first animation only takes the time
    EXPECT_EQ(node.view().uv(0, 0).x, 0.0f);
    EXPECT_EQ(node.view().uv(0, 1).x, 0.0f);

    // At 0.25 a second the fourth step reaches 1.0, and the whole step is taken off again, leaving
    // 0. Quarters are exact in binary, so plain equality holds.
    const float expected[] = {0.25f, 0.5f, 0.75f, 0.0f};
    for (int second = 1; second <= 4; ++second)
    {
        SCOPED_TRACE(second);
        setTime(10.0f + static_cast<float>(second));
        scroller.animate(node);
        EXPECT_EQ(node.view().uv(0, 0).x, expected[second - 1]);
        EXPECT_EQ(node.view().uv(0, 1).x, expected[second - 1]);
        EXPECT_EQ(node.view().uv(0, 0).y, 0.0f);
    }

    // A clone starts its timing again.
    auto copy = scroller.clone();
    setTime(30.0f);
    const geF2v before = node.view().uv(0, 0);
    copy->animate(node);
    EXPECT_EQ(node.view().uv(0, 0).x, before.x);
    EXPECT_EQ(copy->asTextureScroller()->speedU, 0.25f);
    EXPECT_EQ(copy->asWaterAnimator(), nullptr);
}

TEST_F(SurfaceProcessors, nodesThatDoNotFitAreLeftUntouched)
{
    struct Case
    {
        const char* name;
        int slots;
        int sets;
    };
    // Both processors accept only a node with exactly one vertex-buffer slot.
    const Case cases[] = {{"two vertex-buffer slots", 2, 2}, {"no vertex-buffer slot", 0, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeTarget node(3, c.sets);
        node.slots = c.slots;
        FakeLand land;
        land.groundHeight = -5.0f;
        const std::vector<std::uint8_t> before = node.bytes;
        setTime(3.0f);
        wsDxWaterAnimator water;
        wsDxTextureScroller scroller(0.5f, 0.5f);
        water.prepare(&land, node);
        water.animate(node);
        scroller.animate(node);
        // The scroller's first call would not move anything in any case. The second, 1.5 seconds
        // later, would shift by 0.75 if the node were accepted.
        setTime(4.5f);
        scroller.animate(node);
        EXPECT_EQ(node.bytes, before);
        // The node must be refused before it is locked, not locked and then left unchanged.
        EXPECT_EQ(node.locks, 0);
    }
    // Water wants exactly two texture sets.
    FakeTarget oneSet(3, 1);
    const std::vector<std::uint8_t> before = oneSet.bytes;
    FakeLand land;
    wsDxWaterAnimator().animate(oneSet);
    wsDxWaterAnimator().prepare(&land, oneSet);
    EXPECT_EQ(oneSet.bytes, before);
}

TEST_F(SurfaceProcessors, missingBuffersAreReportedOnStandardOutput)
{
    FakeTarget node(2);
    node.buffers = false;
    FakeLand land;
    // This message goes to standard output and not to enLog, so the log capture used elsewhere
    // would not see it.
    testing::internal::CaptureStdout();
    wsDxWaterAnimator().animate(node);
    wsDxWaterAnimator().prepare(&land, node);
    wsDxTextureScroller(1.0f, 0.0f).animate(node);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string line = "Could not preprocess compiled model, no vertex or index buffer\n";
    // Each of the three calls reports once for itself.
    EXPECT_EQ(out, line + line + line);
    EXPECT_EQ(node.locks, 0);
}

TEST_F(SurfaceProcessors, waterWavesStayNearZeroAndFollowTheTable)
{
    FakeTarget node(4);
    for (int i = 0; i < 4; ++i)
        node.place(i, {1000.0f + 10.0f * static_cast<float>(i), 0.0f, 2000.0f});
    setTime(0.0f);
    wsDxWaterAnimator().animate(node);
    // Set 0 at time 0: 0.05 (sinT(0.113 X) - cosT(0.178 Z)) + 0.05 X, less the floor of the mean.
    float sum = 0.0f;
    std::vector<float> raw;
    for (int i = 0; i < 4; ++i)
    {
        const float x = 1000.0f + 10.0f * static_cast<float>(i);
        const float d1 = wsDxSineTable::sinT(1.13f * (0.1f * x)) - wsDxSineTable::cosT(1.78f * (0.1f * 2000.0f));
        raw.push_back(0.05f * d1 + 0.05f * x);
        sum += raw.back();
    }
    // The wave adds at most 0.1 either way. 0.05 X runs from 50 to 51.5 with a mean of 50.75, so
    // the floor is 50 and the results lie between -0.1 and 1.6. One whole number is taken off all
    // vertices, so the differences between them stay as they were.
    const float shift = std::floor(sum / 4.0f);
    for (int i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(node.view().uv(0, i).x, raw[static_cast<std::size_t>(i)] - shift);
        EXPECT_LT(std::fabs(node.view().uv(0, i).x), 3.0f);
        EXPECT_LT(std::fabs(node.view().uv(1, i).y), 3.0f);
    }
}

TEST(SineTable, quarterTurnsAndWrapping)
{
    // The table has to be filled before the first lookup. This test has no fixture that starts the
    // renderer, so it builds the table itself.
    wsDxSineTable::buildSineTable();
    EXPECT_EQ(wsDxSineTable::sinT(0.0f), 0.0f);
    // 651.8986 steps to the radian make 4096 steps in a full turn, so 1024 is a quarter turn. The
    // extra 1e-4, about 0.065 of a step, keeps rounding from landing on step 1023.
    EXPECT_EQ(wsDxSineTable::cosT(0.0f), wsDxSineTable::sinT(1024.0f / 651.8986f + 1e-4f));
    EXPECT_NEAR(wsDxSineTable::cosT(0.0f), 1.0f, 1e-6f);
    // Minus a quarter turn is step -1024, whose low twelve bits are 3072: three quarters of a
    // turn, where the sine is -1.
    EXPECT_NEAR(wsDxSineTable::sinT(-1.5707964f), -1.0f, 1e-5f); // negative steps wrap by their bits
    EXPECT_EQ(wsDxSineTable::sinT(1e30f), 0.0f); // beyond the integers: step 0
}
