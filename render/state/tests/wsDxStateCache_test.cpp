/*
 * Checks the state cache by the calls that reach a headless device, which records them as counts
 * and texts and also holds the resulting state. The base fixture makes the device, and makeCache
 * puts the cache on it and starts a fresh recording. The derived fixture replays draws in their
 * contract order: close level 1, name the shader, set states, restore what is stale. Tests restart
 * the recording just before the step they examine, so earlier calls don't count.
 */
#include "render/state/wsDxStateCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/d3d8/d3dSystem.h"
#include "platform/d3d8/headless/d3dHeadlessDevice.h"
#include "platform/d3d8/headless/d3dHeadlessMachine.h"
#include "platform/d3d8/headless/d3dHeadlessResource.h"
#include "render/state/wsDxDeviceState.h"

namespace
{
using RS = d3dRenderState;
using TS = d3dStageState;

// Direct3D multiplies row vectors, so the offset stands in row 3. Tests give each matrix its own x
// to tell them apart afterwards.
d3dMatrix translation(float x)
{
    d3dMatrix m = d3dMatrix::identity();
    m.m[3][0] = x;
    return m;
}

// Compares bits, not numbers: 0.0 and -0.0 would differ. That suits matrices which are only copied
// on their way to the device.
bool same(const d3dMatrix& a, const d3dMatrix& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A headless device with the cache made on it; recording starts after the
// cache has written its defaults, unless a test starts it earlier.
class StateCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        d3dHeadlessMachine::restoreStandard();
        system = d3dCreateSystem(d3dSdkVersion);
        // The 640 by 480 back buffer is what the default viewport expectations in the tests below
        // rest on.
        d3dPresentParameters p;
        p.backBufferWidth = 640;
        p.backBufferHeight = 480;
        p.backBufferFormat = d3dFormat::X8R8G8B8;
        p.backBufferCount = 1;
        p.windowed = true;
        ASSERT_EQ(system->createDevice(0, d3dDeviceType::Hardware, d3dWindow::None, d3dCreate::SoftwareVertexProcessing, p,
                                       device),
                  d3dError::Ok);
        headless = d3dHeadlessDevice::from(device.get());
    }

    void makeCache()
    {
        // Making the device state writes all the defaults; the recording restarts after that, so
        // counts in the tests begin at 0.
        state = std::make_unique<wsDxDeviceState>(device.get());
        headless->startRecording();
    }

    wsDxStateCache& cache() { return state->stateCache(); }
    std::size_t sent(d3dCallOp op) const { return headless->countCalls(op); }

    // 96 bytes hold four vertices of stride 24 or three of stride 32, the two strides used here.
    // EXPECT is used because ASSERT needs a function returning void.
    d3dRef<d3dVertexBuffer> buffer()
    {
        d3dRef<d3dVertexBuffer> made;
        EXPECT_EQ(device->createVertexBuffer(96, 0, 0, d3dPool::Managed, made), d3dError::Ok);
        return made;
    }

    // Members are destroyed in reverse order: the state goes first, while its device still exists,
    // and the system goes last.
    d3dRef<d3dSystem> system;
    d3dRef<d3dDevice> device;
    // The same device as above seen as its headless class; not owned, so it is valid only while
    // device holds its reference.
    d3dHeadlessDevice* headless = nullptr;
    std::unique_ptr<wsDxDeviceState> state;
};

TEST_F(StateCache, ConstructionWritesEveryDefaultUnfilteredInOrder)
{
    // Recording starts before the state exists, unlike in makeCache, because the calls of the
    // constructor are what is tested.
    headless->startRecording();
    state = std::make_unique<wsDxDeviceState>(device.get());
    EXPECT_EQ(&cache(), &state->stateCache());
    EXPECT_EQ(cache().holder(), state.get());

    // Fog density, start and end stand in two tables and go out twice.
    EXPECT_EQ(sent(d3dCallOp::SetRenderState), 38u + 33u + 5u);
    // Eight stages with 27 states each, 216 calls.
    EXPECT_EQ(sent(d3dCallOp::SetTextureStageState), 8u * 27u);
    EXPECT_EQ(sent(d3dCallOp::SetTexture), 8u);
    // View and projection, eight texture matrices and 16 world matrices: 26 calls.
    EXPECT_EQ(sent(d3dCallOp::SetTransform), 2u + 8u + 16u);
    EXPECT_EQ(sent(d3dCallOp::SetStreamSource), 1u);
    EXPECT_EQ(sent(d3dCallOp::SetIndices), 1u);
    EXPECT_EQ(sent(d3dCallOp::SetViewport), 1u);

    const std::vector<std::string> texts = headless->callTexts();
    ASSERT_GE(texts.size(), 10u);
    EXPECT_EQ(texts[0], "SetTexture(0, null)");
    EXPECT_EQ(texts[7], "SetTexture(7, null)");
    EXPECT_EQ(texts[8], "SetRenderState(27, 0)");  // alpha blending off comes first
    EXPECT_EQ(texts[9], "SetRenderState(25, 8)");  // alpha function always
    // Searched for rather than indexed, so the number of state calls before it doesn't matter; the
    // offsets then fix the order of the calls that follow it.
    const auto streams = std::find(texts.begin(), texts.end(), "SetStreamSource(0, null, 0)");
    ASSERT_NE(streams, texts.end());
    EXPECT_EQ(*(streams + 1), "SetIndices(null, 0)");
    // 0x2 is the vertex format with a position and nothing else.
    EXPECT_EQ(*(streams + 2), "SetVertexShader(0x2)");
    // Projection is transform 3 and view is 2, so projection goes out first.
    EXPECT_EQ(*(streams + 3), "SetTransform(3)");
    EXPECT_EQ(*(streams + 4), "SetTransform(2)");
    EXPECT_EQ(texts.back(), "SetViewport(0, 0, 640, 480, 0, 1)");

    // The value is optional so that a state the device has no value for fails at ASSERT_TRUE
    // instead of being dereferenced.
    struct Expected
    {
        const char* name;
        std::optional<std::uint32_t> sent;
        std::uint32_t value;
    };
    const Expected expected[] = {
        {"lighting", headless->renderState(RS::Lighting), d3dValue::True},
        {"culling", headless->renderState(RS::CullMode), d3dCull::CounterClockwise},
        {"fog density", headless->renderState(RS::FogDensity), d3dFloatBits(1.0f)},
        {"largest point", headless->renderState(RS::PointSizeMax), d3dFloatBits(64.0f)},
        {"stencil mask", headless->renderState(RS::StencilMask), 0xFFFFFFFF},
        {"stage 0 colour", headless->stageState(0, TS::ColourOp), d3dTextureOp::Modulate},
        {"stage 0 alpha", headless->stageState(0, TS::AlphaOp), d3dTextureOp::SelectArg1},
        {"stage 5 colour", headless->stageState(5, TS::ColourOp), d3dTextureOp::Disable},
        {"stage 5 coordinates", headless->stageState(5, TS::TexCoordIndex), 5},
        {"mip bias", headless->stageState(2, TS::MipMapLodBias), d3dFloatBits(0.1f)},
        {"vertex format", headless->vertexShader(), 2},
    };
    for (const Expected& e : expected)
    {
        // All rows share the same assertion lines; the trace adds the row's name to a failure
        // message.
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(e.sent);
        EXPECT_EQ(*e.sent, e.value);
    }
    // Matrix 15 is the last of the 16 world matrices written, so the whole range was reached.
    EXPECT_TRUE(same(*headless->transform(d3dWorldMatrix(15)), d3dMatrix::identity()));
    EXPECT_TRUE(cache().filtering());
    EXPECT_EQ(cache().markOfSets(), 2);
}

TEST_F(StateCache, SameValueReachesTheDeviceOnceFilteredAndEveryTimeUnfiltered)
{
    makeCache();
    EXPECT_EQ(cache().renderStates().set(RS::AlphaRef, 0x80), d3dError::Ok);
    EXPECT_EQ(cache().renderStates().set(RS::AlphaRef, 0x80), d3dError::Ok);
    EXPECT_EQ(cache().renderStates().set(RS::Lighting, d3dValue::True), d3dError::Ok); // the default already
    // One call from three sets: the first 0x80 differs from the default, the second repeats it and
    // lighting is already on.
    EXPECT_EQ(sent(d3dCallOp::SetRenderState), 1u);

    cache().setFiltering(false);
    cache().renderStates().set(RS::AlphaRef, 0x80);
    cache().renderStates().set(RS::AlphaRef, 0x80);
    // The recording was not restarted, so this is the one call from above plus two unfiltered
    // ones.
    EXPECT_EQ(sent(d3dCallOp::SetRenderState), 3u);

    // The same for the other setters.
    cache().setFiltering(true);
    headless->startRecording();
    const d3dMatrix world = translation(2.0f);
    const d3dViewport view{0, 0, 320, 240, 0.0f, 1.0f};
    for (int twice = 0; twice < 2; ++twice)
    {
        cache().textureStages().set(1, TS::ColourOp, d3dTextureOp::Add);
        cache().transforms().set(d3dTransform::World, world);
        cache().streams().setVertexShader(0x142);
        cache().streams().setViewport(view);
        // The buffer is null by default too; the base index of 4 instead of 0 is enough to make
        // this a new value.
        cache().streams().setIndices(nullptr, 4);
    }
    const std::vector<std::string> expected = {
        "SetTextureStageState(1, 1, 7)", "SetTransform(256)", "SetVertexShader(0x142)",
        "SetViewport(0, 0, 320, 240, 0, 1)", "SetIndices(null, 4)",
    };
    // Each setter ran twice with equal arguments, yet each call appears once, in the order of the
    // first round.
    EXPECT_EQ(headless->callTexts(), expected);
}

TEST_F(StateCache, ResetSendsOnlyWhatDiffersAndLeavesNothingToRestore)
{
    makeCache();
    cache().renderStates().set(RS::ZWriteEnable, d3dValue::False);
    cache().textureStages().set(0, TS::AddressU, d3dAddress::Clamp);
    cache().transforms().set(d3dTransform::View, translation(3.0f));
    // Drops the three sets above from the recording, leaving just what reset sends to undo them.
    headless->startRecording();

    cache().reset();
    const std::vector<std::string> expected = {
        "SetRenderState(14, 1)", "SetTextureStageState(0, 13, 1)", "SetTransform(2)",
    };
    // Depth writing goes back on, addressing back to wrap (1) and the view back to identity.
    // Everything else already matches its default and is filtered.
    EXPECT_EQ(headless->callTexts(), expected);

    headless->startRecording();
    // Reset has emptied the lists of changed states, so closing every level finds nothing to make
    // stale and restoreAll sends nothing.
    cache().restoreLevel(0);
    cache().restoreLevel(1);
    cache().restoreLevel(2);
    cache().restoreAll();
    EXPECT_TRUE(headless->calls().empty());

    // Invalidate sends everything again, duplicates of the tables included.
    cache().invalidate();
    // The same 76 calls as at construction (38 + 33 + 5), although every value already matched.
    EXPECT_EQ(sent(d3dCallOp::SetRenderState), 76u);
    EXPECT_TRUE(cache().filtering());
}

// Two draws as the draw contract has them; the first sets alpha blending.
class DrawContract : public StateCache
{
protected:
    void SetUp() override
    {
        StateCache::SetUp();
        makeCache();
        // Stands for the start of a frame: level 0 is closed and no shader is current, so the
        // first shader a test names counts as a change.
        cache().restoreLevel(0);
        cache().setShader(enName());
    }

    // The order matters: states go stale before the draw sets its own, and restoreAll comes after
    // the sets, so a state that the draw sets again isn't first sent back to its default.
    void firstDraw(enName shader)
    {
        cache().restoreLevel(1);
        EXPECT_TRUE(cache().setShader(shader));
        cache().renderStates().set(RS::AlphaBlendEnable, d3dValue::True);
        cache().restoreAll();
    }

    // Sets no state of its own, and records from after setShader, so the recording holds just what
    // restoreAll sends. The result tells whether the shader changed and its states would have to
    // be applied.
    bool secondDraw(enName shader)
    {
        cache().restoreLevel(1);
        const bool apply = cache().setShader(shader);
        headless->startRecording();
        cache().restoreAll();
        return apply;
    }

    const enName blend{"shader/particle_blend"};
    const enName base{"shader/base"};
};

TEST_F(DrawContract, StateLeftStaleByAShaderChangeGoesBackBeforeTheNextDraw)
{
    firstDraw(blend);
    EXPECT_EQ(headless->renderState(RS::AlphaBlendEnable), d3dValue::True);
    // Base never sets alpha blending, so the value left by blend is stale and goes back to 0.
    EXPECT_TRUE(secondDraw(base));
    EXPECT_EQ(headless->callTexts(), std::vector<std::string>{"SetRenderState(27, 0)"});
    EXPECT_EQ(headless->renderState(RS::AlphaBlendEnable), d3dValue::False);
}

TEST_F(DrawContract, SameShaderKeepsTheState)
{
    firstDraw(blend);
    // With the shader unchanged, level 2 stays open and the blending set by the first draw remains
    // current.
    EXPECT_FALSE(secondDraw(blend));
    EXPECT_TRUE(headless->calls().empty());
    EXPECT_EQ(headless->renderState(RS::AlphaBlendEnable), d3dValue::True);
    EXPECT_EQ(cache().currentShader(), blend);
}

TEST_F(DrawContract, ShaderNoneAlwaysClosesAndTheSameShaderNever)
{
    // No shader is current already after SetUp, yet naming none again still returns true.
    EXPECT_TRUE(cache().setShader(enName()));
    EXPECT_TRUE(cache().setShader(enName()));
    EXPECT_TRUE(cache().setShader(blend));
    cache().renderStates().set(RS::FogEnable, d3dValue::True);
    EXPECT_FALSE(cache().setShader(blend)); // closes nothing: the fog stays current
    // Mark 2 means set and current; the change to no shader below turns it into 1, stale.
    EXPECT_EQ(cache().renderStates().lists().mark(static_cast<std::uint16_t>(RS::FogEnable)), 2);
    EXPECT_TRUE(cache().setShader(enName()));
    EXPECT_EQ(cache().renderStates().lists().mark(static_cast<std::uint16_t>(RS::FogEnable)), 1);
    EXPECT_EQ(cache().currentShader(), enName());
}

TEST_F(DrawContract, StaleStateSetAgainKeepsItsValueAndIsListedOnce)
{
    firstDraw(blend);
    cache().restoreLevel(1);
    cache().setShader(base); // alpha blending is stale now
    // The device still holds True, so this set sends nothing, but it makes the state current again
    // and restoreAll must then leave it alone.
    cache().renderStates().set(RS::AlphaBlendEnable, d3dValue::True);
    headless->startRecording();
    cache().restoreAll();
    EXPECT_TRUE(headless->calls().empty());
    EXPECT_EQ(headless->renderState(RS::AlphaBlendEnable), d3dValue::True);

    cache().setShader(blend);
    const auto& stale = cache().renderStates().lists().staleList(2);
    // The state has gone stale twice, at the change to base and now at the change to blend. A
    // second entry would mean that setting a stale state again lists it twice.
    EXPECT_EQ(std::count(stale.begin(), stale.end(), static_cast<std::uint16_t>(RS::AlphaBlendEnable)), 1);
}

TEST_F(DrawContract, ViewAndProjectionReturnToIdentityAtLevelOne)
{
    const d3dMatrix world = translation(1.0f);
    const d3dMatrix view = translation(2.0f);
    const d3dMatrix projection = translation(3.0f);
    const d3dMatrix texture = translation(4.0f);
    cache().restoreLevel(1);
    cache().setShader(blend);
    // World, view and projection are level 1, which each draw closes, whatever its shader.
    cache().transforms().set(d3dTransform::World, world);
    cache().transforms().set(d3dTransform::View, view);
    cache().transforms().set(d3dTransform::Projection, projection);
    cache().transforms().set(d3dTransform::Texture1, texture);
    cache().restoreAll();

    const d3dMatrix nextWorld = translation(5.0f);
    cache().restoreLevel(1);
    cache().setShader(blend);
    // The second draw sets the world matrix alone, so view and projection stay stale until
    // restoreAll returns them to identity.
    cache().transforms().set(d3dTransform::World, nextWorld);
    cache().restoreAll();

    EXPECT_TRUE(same(*headless->transform(d3dTransform::World), nextWorld));
    EXPECT_TRUE(same(*headless->transform(d3dTransform::View), d3dMatrix::identity()));
    EXPECT_TRUE(same(*headless->transform(d3dTransform::Projection), d3dMatrix::identity()));
    // Texture transforms are level 2: the same shader keeps them.
    EXPECT_TRUE(same(*headless->transform(d3dTransform::Texture1), texture));
}

TEST_F(DrawContract, ViewportGoesStaleOnlyAtFrameStart)
{
    const d3dViewport half{0, 0, 320, 480, 0.0f, 1.0f};
    cache().streams().setViewport(half);
    cache().restoreLevel(1);
    // Two shader changes and a closed level 1 leave the viewport alone, since it belongs to level
    // 0.
    cache().setShader(blend);
    cache().setShader(base);
    cache().restoreAll();
    EXPECT_EQ(headless->viewport()->width, 320u);

    cache().restoreLevel(0); // the next frame
    cache().restoreAll();
    EXPECT_EQ(headless->viewport()->width, 640u);
}

TEST_F(DrawContract, VertexFormatRestoresToZeroButResetsToPosition)
{
    d3dRef<d3dVertexBuffer> vb = buffer();
    cache().setShader(blend);
    // 0x142 is position, diffuse colour and one texture set: 12 + 4 + 8 = 24 bytes, the stride
    // given below.
    cache().streams().setVertexShader(0x142);
    cache().streams().setStreamSource(0, vb.get(), 24);
    cache().setShader(base);
    headless->startRecording();
    cache().restoreAll();
    EXPECT_EQ(headless->callTexts(),
              (std::vector<std::string>{"SetStreamSource(0, null, 0)", "SetVertexShader(0x0)"}));

    headless->startRecording();
    // Restoring left the format at 0, which differs from the default of 0x2, so reset sends it.
    // The stream source is already null and is filtered.
    cache().reset();
    EXPECT_EQ(headless->callTexts(), std::vector<std::string>{"SetVertexShader(0x2)"});
}

TEST_F(DrawContract, TexturesAndUnlistedStatesRestoreToNothingAndZero)
{
    d3dRef<d3dTexture> tex;
    ASSERT_EQ(device->createTexture(4, 4, 1, 0, d3dFormat::A8R8G8B8, d3dPool::Managed, tex), d3dError::Ok);
    const auto unlisted = static_cast<d3dRenderState>(30); // no table gives it a default
    cache().setShader(blend);
    cache().textures().set(1, tex.get());
    cache().renderStates().set(unlisted, 5);
    cache().setShader(base);
    headless->startRecording();
    cache().restoreAll();
    // Restoring sends render states before textures, whatever order they were set in; here the
    // texture was set first.
    EXPECT_EQ(headless->callTexts(),
              (std::vector<std::string>{"SetRenderState(30, 0)", "SetTexture(1, null)"}));
}

TEST_F(StateCache, StreamSourceKeepsOneSlotForEveryStreamNumber)
{
    d3dRef<d3dVertexBuffer> first = buffer();
    d3dRef<d3dVertexBuffer> second = buffer();
    makeCache();
    EXPECT_EQ(cache().streams().setStreamSource(0, first.get(), 24), d3dError::Ok);
    // The stream number isn't part of the comparison: buffer and stride equal the last ones sent,
    // so nothing goes out for stream 1.
    EXPECT_EQ(cache().streams().setStreamSource(1, first.get(), 24), d3dError::Ok); // filtered
    cache().streams().setStreamSource(1, second.get(), 24);
    // The same buffer with another stride counts as a new value.
    cache().streams().setStreamSource(1, second.get(), 32);
    // The headless device writes a resource as # and its serial number, so the expected texts are
    // put together at run time.
    const std::string a = "#" + std::to_string(d3dHeadlessResource::serialOf(first.get()));
    const std::string b = "#" + std::to_string(d3dHeadlessResource::serialOf(second.get()));
    EXPECT_EQ(headless->callTexts(),
              (std::vector<std::string>{"SetStreamSource(0, " + a + ", 24)", "SetStreamSource(1, " + b + ", 24)",
                                        "SetStreamSource(1, " + b + ", 32)"}));
    EXPECT_EQ(headless->streamSource(1).stride, 32u);
}

TEST_F(StateCache, FailedDeviceCallIsReturnedAndTheCacheKeepsTheNewValue)
{
    makeCache();
    // A second device is needed to get a texture that the first one refuses.
    d3dRef<d3dDevice> other;
    d3dPresentParameters p = headless->presentParameters();
    ASSERT_EQ(system->createDevice(0, d3dDeviceType::Reference, d3dWindow::None, d3dCreate::SoftwareVertexProcessing, p,
                                   other),
              d3dError::Ok);
    d3dRef<d3dTexture> foreign;
    ASSERT_EQ(other->createTexture(4, 4, 1, 0, d3dFormat::A8R8G8B8, d3dPool::Managed, foreign), d3dError::Ok);

    EXPECT_EQ(cache().textures().set(0, foreign.get()), d3dError::InvalidCall);
    // The cache stores the value even though the device refused it, which is why the same set
    // again is filtered and returns Ok.
    EXPECT_EQ(cache().textures().value(0), foreign.get());
    EXPECT_EQ(cache().textures().set(0, foreign.get()), d3dError::Ok); // filtered: cache and device disagree
    EXPECT_EQ(headless->texture(0), nullptr);
    cache().invalidate();
    // Invalidate writes the defaults unfiltered, so cache and device agree on null again.
    EXPECT_EQ(cache().textures().value(0), nullptr);
}

// Outside the cached ranges a set goes to the device every time and touches no
// table (the cache used to write past its tables there).
TEST_F(StateCache, IndicesOutsideTheTablesPassThroughUncached)
{
    makeCache();
    const auto farState = static_cast<d3dRenderState>(200);
    const auto farStage = static_cast<d3dStageState>(40);
    // The cache covers world matrices 0 to 15; 100 is a valid transform for the device but has no
    // place in the table.
    const d3dTransform farSlot = d3dWorldMatrix(100);
    for (int twice = 0; twice < 2; ++twice)
    {
        cache().renderStates().set(farState, 9);
        cache().textureStages().set(9, TS::ColourOp, d3dTextureOp::Add);
        cache().textureStages().set(0, farStage, 3);
        cache().transforms().set(farSlot, translation(6.0f));
        // Stages run from 0 to 7. The refusal comes from the device itself, so both rounds are
        // counted as SetTexture calls below.
        EXPECT_EQ(cache().textures().set(8, nullptr), d3dError::InvalidCall);
    }
    EXPECT_EQ(sent(d3dCallOp::SetRenderState), 2u);
    // Two calls in each of the two rounds: stage 9 with a known state, and stage 0 with state 40.
    EXPECT_EQ(sent(d3dCallOp::SetTextureStageState), 4u);
    EXPECT_EQ(sent(d3dCallOp::SetTransform), 2u);
    EXPECT_EQ(sent(d3dCallOp::SetTexture), 2u);
    EXPECT_EQ(headless->renderState(farState), 9u);
    EXPECT_TRUE(same(*headless->transform(farSlot), translation(6.0f)));

    // Nothing was listed for restoring, and the cached tables are intact.
    cache().restoreLevel(0);
    cache().restoreLevel(1);
    cache().restoreLevel(2);
    headless->startRecording();
    cache().restoreAll();
    EXPECT_TRUE(headless->calls().empty());
    EXPECT_EQ(cache().renderStates().value(RS::BlendOp), d3dBlendOp::Add);
    // World matrix 15 and stage 7 lie at the end of their cached ranges; they must still hold the
    // defaults.
    EXPECT_TRUE(same(cache().transforms().value(d3dWorldMatrix(15)), d3dMatrix::identity()));
    EXPECT_EQ(cache().textureStages().value(7, TS::ResultArg), d3dTextureArg::Current);
}
} // namespace
