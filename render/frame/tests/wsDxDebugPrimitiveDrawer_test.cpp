/*
 * Checks what debug points, lines, triangles and rectangles become on the device. A test fills the
 * shared list, runs a frame and reads the draws that a hook on the headless device has copied:
 * primitive, states, transforms and vertex bytes. They are copied at the moment of the draw
 * because later draws change the states and may rewrite the buffer. The list and the entity
 * manager are global, so the fixture empties them to keep tests apart.
 */
#include "render/frame/wsDxDebugPrimitiveDrawer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "core/graphics/enCamera.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/frame/wsDxHardware.h"
#include "render/frame/wsDxMatrix.h"
#include "render/model/wsDxModelInstance.h"

namespace
{
// What the device held at one draw.
struct Draw
{
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    std::uint32_t fvf = 0;
    std::uint32_t blend = 0;
    std::uint32_t cull = 0;
    std::uint32_t zEnable = 0;
    d3dMatrix world;
    d3dMatrix projection;
    std::vector<std::uint8_t> vertices;
};

class DebugDrawing : public wsDxGraphicsFixture
{
protected:
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        enDebugPrimitives::instance().clear();
        camera.viewportWidth = 640;
        camera.viewportHeight = 480;
        device()->setDrawHook([this](const d3dHeadlessDevice& d, const d3dCall& call) {
            Draw draw;
            // The recorded arguments are the primitive type, the first vertex and the primitive
            // count, in that order.
            draw.type = call.args[0];
            draw.count = call.args[2];
            draw.fvf = d.vertexShader();
            draw.blend = d.renderState(d3dRenderState::AlphaBlendEnable).value_or(0);
            draw.cull = d.renderState(d3dRenderState::CullMode).value_or(0);
            draw.zEnable = d.renderState(d3dRenderState::ZEnable).value_or(0);
            draw.world = d.transform(d3dTransform::World).value_or(d3dMatrix::identity());
            draw.projection = d.transform(d3dTransform::Projection).value_or(d3dMatrix{});
            const d3dHeadlessDevice::Stream stream = d.streamSource(0);
            const auto& bytes = static_cast<const d3dHeadlessVertexBuffer*>(stream.buffer)->bytes();
            const std::size_t from = std::size_t{call.args[1]} * stream.stride;
            // A strip of 2 triangles has 4 vertices and a triangle list has 3 for each. Lines and
            // points are taken as one primitive per draw; a batch of them would be copied short.
            const std::size_t vertexCount = draw.type == 5 ? draw.count + 2 : draw.type == 4 ? 3 * draw.count
                                                                                             : draw.type == 2 ? 2 : 1;
            draw.vertices.assign(bytes.begin() + from, bytes.begin() + from + vertexCount * stream.stride);
            draws.push_back(draw);
        });
    }
    void TearDown() override
    {
        enDebugPrimitives::instance().clear();
        enEntityManager::instance().clear();
        wsDxGraphicsFixture::TearDown();
    }

    // Runs one whole frame with t as its blend fraction. The list must be filled before the call,
    // since the hook collects the draws while it runs.
    void frame(float t = 1.0f)
    {
        wsDxHardware& renderer = *root().renderer();
        renderer.beginFrame(t);
        renderer.beginView();
        renderer.setCamera(&camera);
        renderer.applyView();
        renderer.endView();
        renderer.applyView();
        renderer.endFrame();
    }

    static float floatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
    {
        // Copied out byte by byte, because reading a byte vector through a float pointer would
        // break the aliasing rules.
        float value = 0.0f;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }
    static std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t offset)
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes.data() + offset, sizeof value);
        return value;
    }

    enDebugPrimitives& list() { return enDebugPrimitives::instance(); }

    enCamera camera;
    std::vector<Draw> draws;
};

const geF4v kOpaqueRed{1.0f, 0.0f, 0.0f, 1.0f};

TEST_F(DebugDrawing, ThreeDFirstThenTwoDOneDrawEach)
{
    // 2D and 3D are added in turn, yet the 3D ones are expected first. Within each group the order
    // of adding holds, so draws 3, 4 and 5 are the rectangle, the 2D line and the 2D point.
    list().addRect2d({10.0f, 20.0f}, {30.0f, 40.0f}, kOpaqueRed);
    list().addLine3d({0, 0, 0}, {1, 1, 1}, kOpaqueRed, nullptr);
    list().addLine2d({0.0f, 0.0f}, {5.0f, 5.0f}, kOpaqueRed);
    list().addTriangle3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, kOpaqueRed, nullptr);
    list().addPoint3d({2, 2, 2}, kOpaqueRed, nullptr);
    list().addPoint2d({7.0f, 8.0f}, kOpaqueRed);
    frame();

    ASSERT_EQ(draws.size(), 6u);
    const std::uint32_t types[] = {2, 4, 1, 5, 2, 1}; // line, triangle, point; strip, line, point
    const std::uint32_t counts[] = {1, 1, 1, 2, 1, 1};
    // The two point draws have one more format bit, 0x20, for the size that follows the position
    // as a float.
    const std::uint32_t formats[] = {0x42, 0x42, 0x62, 0x42, 0x42, 0x62};
    for (std::size_t i = 0; i < draws.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(draws[i].type, types[i]);
        EXPECT_EQ(draws[i].count, counts[i]);
        EXPECT_EQ(draws[i].fvf, formats[i]);
        EXPECT_EQ(draws[i].zEnable, i < 3 ? d3dZBuffer::On : d3dZBuffer::Off) << "the scene hides 3D, never 2D";
    }

    // The rectangle's strip: (x0, y1), (x0, y0), (x1, y1), (x1, y0) at z 0 in opaque red.
    const std::vector<std::uint8_t>& strip = draws[3].vertices;
    // The second argument of addRect2d is the far corner and not a size: x ends at 30, not at 40.
    // A vertex takes 16 bytes, three floats and then the colour at offset 12.
    const float expected[4][2] = {{10, 40}, {10, 20}, {30, 40}, {30, 20}};
    for (int v = 0; v < 4; ++v)
    {
        EXPECT_EQ(floatAt(strip, 16 * v), expected[v][0]);
        EXPECT_EQ(floatAt(strip, 16 * v + 4), expected[v][1]);
        EXPECT_EQ(floatAt(strip, 16 * v + 8), 0.0f);
        EXPECT_EQ(wordAt(strip, 16 * v + 12), 0xFFFF0000u);
    }
    // Points carry the size 5.
    EXPECT_EQ(floatAt(draws[5].vertices, 12), 5.0f);
    EXPECT_EQ(floatAt(draws[2].vertices, 0), 2.0f);

    // The 2D screen: 639 by 479 with y down.
    geF3v corner;
    // The 640 by 480 viewport is mapped by its last pixel, 639 and 479, so that pixel and not the
    // one beyond it lies on the edge of clip space.
    transformPointMatrix44(wsDxFromDevice(draws[4].projection), {639.0f, 0.0f, 0.0f}, corner);
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    transformPointMatrix44(wsDxFromDevice(draws[4].projection), {0.0f, 479.0f, 0.0f}, corner);
    EXPECT_FLOAT_EQ(corner.x, -1.0f);
    EXPECT_FLOAT_EQ(corner.y, -1.0f);

    // Afterwards the depth test is on again and stage 0's alpha is off.
    EXPECT_EQ(device()->renderState(d3dRenderState::ZEnable), d3dZBuffer::On);
    EXPECT_EQ(device()->stageState(0, d3dStageState::AlphaOp), d3dTextureOp::Disable);
    EXPECT_EQ(device()->stageState(0, d3dStageState::ColourOp), d3dTextureOp::SelectArg1);
    EXPECT_EQ(device()->stageState(1, d3dStageState::ColourOp), d3dTextureOp::Disable);
}

TEST_F(DebugDrawing, TriangleSeenFromBothSidesAndBlendingByAlpha)
{
    list().addTriangle3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0.0f, 1.0f, 0.0f, 0.5f}, nullptr);
    list().addLine3d({0, 0, 0}, {1, 1, 1}, {0.0f, 0.0f, 1.0f, 1.0f}, nullptr);
    // Blending is decided on the alpha as given, not on its packed byte: 1.5 blends, although it
    // packs to 0xFF just as 1.0 does.
    list().addLine3d({0, 0, 0}, {1, 1, 1}, {0.0f, 0.0f, 1.0f, 1.5f}, nullptr);
    list().addPoint2d({1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f});
    frame();

    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].cull, d3dCull::None);
    EXPECT_EQ(draws[0].blend, d3dValue::True) << "alpha 0.5";
    EXPECT_EQ(draws[1].blend, d3dValue::False) << "alpha 1.0";
    EXPECT_EQ(draws[1].cull, d3dCull::CounterClockwise) << "culling back after the triangle";
    EXPECT_EQ(draws[2].blend, d3dValue::True) << "alpha 1.5";
    EXPECT_EQ(draws[3].blend, d3dValue::False);
    // 0.5 x 255 = 127.5, cut to 127, puts 0x7F in the top byte.
    EXPECT_EQ(wordAt(draws[0].vertices, 12), 0x7F00FF00u);
    EXPECT_EQ(wordAt(draws[2].vertices, 12), 0xFF0000FFu) << "an alpha above 1 saturates";
}

// NaN needs cases of its own: it fails every ordered comparison, so a plain clamp can let it
// through, and converting it to an integer is undefined in C++.
TEST(wsDxDebugPrimitiveDrawer, PackedColourTruncatesSaturatesAndDarkensANaNChannel)
{
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        float red, green, blue, alpha;
        std::uint32_t argb;
    };
    // In the second case 0.999 x 255 = 254.7 is cut to 0xFE, 0.5 gives 127.5 and so 0x7F, and 0.25
    // gives 63.75 and so 0x3F.
    const Case cases[] = {
        {"each channel in its byte", 1.0f, 0.0f, 0.0f, 0.5f, 0x7FFF0000u},
        {"integer part, not rounded", 0.999f, 0.5f, 0.25f, 1.0f, 0xFFFE7F3Fu},
        {"above one and below zero saturate", 2.0f, -1.0f, inf, -inf, 0x00FF00FFu},
        {"a NaN red is 0", nan, 1.0f, 1.0f, 1.0f, 0xFF00FFFFu},
        {"a NaN alpha is 0", 1.0f, 1.0f, 1.0f, nan, 0x00FFFFFFu},
        {"all NaN", nan, nan, nan, nan, 0x00000000u},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wsDxDebugPrimitiveDrawer::packColour(c.red, c.green, c.blue, c.alpha), c.argb);
    }
}

TEST_F(DebugDrawing, WorldCoordinatesWithoutAnEntityAndTheEntityFrameWithOne)
{
    // The part stands at x 100; its last step ended at x 0, and the frame
    // lies a quarter of the way from there.
    struct Case
    {
        const char* name;
        bool withInstance;
        float x;
    };
    // At t = 0.25 the way from 0 to 100 gives 25. Without an instance there is no earlier pose to
    // blend from, so the part's own 100 is expected.
    const Case cases[] = {{"a part without a model instance", false, 100.0f},
                          {"a part drawn with a model instance, at its blended pose", true, 25.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both cases share one SetUp, so the draws and the list of the first are dropped by hand
        // before the second.
        draws.clear();
        list().clear();
        auto* holder = new enEntity();
        holder->get3d().transform.setPosition({100.0f, 0.0f, 0.0f});
        if (c.withInstance)
        {
            auto instance = std::make_unique<wsDxModelInstance>(true);
            instance->previousPose = geF44m::identity;
            // Done before the move below, which leaves the pointer empty.
            instance->interpolate(*holder, 0.25f); // as the frame's 3D draw does
            holder->get3d().setModelInstance(std::move(instance));
        }
        list().addLine3d({0, 0, 0}, {1, 0, 0}, kOpaqueRed, holder);
        list().addLine3d({0, 0, 0}, {1, 0, 0}, kOpaqueRed, nullptr);

        ::testing::internal::CaptureStdout();
        frame(0.25f);
        // The capture is ended before the ASSERT, which could otherwise leave the test with
        // standard output still captured.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].world.m[3][0], c.x);
        EXPECT_EQ(wsDxFromDevice(draws[1].world), geF44m::identity);
        // One listed line refers to the holder, so the list is emptied before the entities are.
        list().clear();
        enEntityManager::instance().clear();
    }
}

TEST_F(DebugDrawing, EmptyListDrawsNothingAndLeavesTheViewAlone)
{
    enBroker::instance().setBool(enName("DirectX/Particles/Enable"), false); // no other user of the view
    device()->startRecording();
    frame();
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(device()->countCalls(d3dCallOp::SetTransform), 0u);

    // This is the control: with a single point the same counter rises, so the zero above means an
    // idle drawer and not a recorder that misses the calls.
    list().addPoint3d({0, 0, 0}, kOpaqueRed, nullptr);
    device()->startRecording();
    frame();
    EXPECT_EQ(draws.size(), 1u);
    EXPECT_GT(device()->countCalls(d3dCallOp::SetTransform), 0u);
}
} // namespace
