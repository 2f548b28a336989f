// The renderer's full-screen video picture.
#include "render/frame/wsDxHardware.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/graphics/enCamera.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/frame/wsDxVideoPicture.h"

namespace
{
// The draw hook copies raw buffer bytes into this struct, so the order and sizes of its fields
// must match what the renderer writes: 12 bytes of position, 4 of colour and 8 of texture
// coordinates, 24 in all.
struct VideoVertex
{
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

// What the device held at the moment of one draw call. The default for zEnable is on, so a draw
// that never turned depth testing off fails the check for 0.
struct VideoDraw
{
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    d3dTexture* texture = nullptr;
    std::uint32_t zEnable = 1;
    std::uint32_t addressU = 0;
    VideoVertex vertices[4] = {};
};

// A picture of one texture or six tiles, made on the device.
struct TestPicture : wsDxVideoPicture
{
    bool isPlaying() const override { return playing; }
    void prepareTextures() override { ++prepared; }
    bool isTiled() const override { return tiled; }
    d3dTexture* texture(int index) const override { return textures[index].get(); }
    // The two fractions differ, so exchanging width and height in the renderer would fail the
    // checks on u and v.
    float usedWidth() const override { return 0.625f; }
    float usedHeight() const override { return 0.9375f; }

    bool playing = true;
    bool tiled = false;
    int prepared = 0;
    // The picture holds references to these textures, and TearDown drops them before the base
    // fixture takes its own state down.
    d3dRef<d3dTexture> textures[kTiles];
};

class VideoPicture : public wsDxGraphicsFixture
{
protected:
    // The base runs first because the hook is set on the device that it provides.
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        camera.viewportWidth = 640;
        camera.viewportHeight = 480;
        wsDxVideoPicture::install(&picture);
        // The hook runs during the draw call and reads the device's state there, since later calls
        // in the same frame may change it. The call's arguments are the primitive type, the first
        // vertex and the primitive count.
        device()->setDrawHook([this](const d3dHeadlessDevice& d, const d3dCall& call) {
            VideoDraw draw;
            draw.type = call.args[0];
            draw.count = call.args[2];
            draw.texture = d.texture(0);
            // A state that was never set counts as depth testing on.
            draw.zEnable = d.renderState(d3dRenderState::ZEnable).value_or(1);
            draw.addressU = d.stageState(0, d3dStageState::AddressU).value_or(0);
            const d3dHeadlessDevice::Stream stream = d.streamSource(0);
            ASSERT_EQ(stream.stride, sizeof(VideoVertex));
            const auto& bytes = static_cast<const d3dHeadlessVertexBuffer*>(stream.buffer)->bytes();
            // The first vertex times the stride gives the byte offset: vertex 4 at 24 bytes starts
            // at byte 96. Four vertices are copied whatever the primitive count, so this suits
            // draws of one quad.
            std::memcpy(draw.vertices, bytes.data() + std::size_t{call.args[1]} * stream.stride, sizeof draw.vertices);
            draws.push_back(draw);
        });
    }
    void TearDown() override
    {
        // The installed pointer refers to a member of this fixture, so it is taken back before the
        // fixture goes away.
        wsDxVideoPicture::install(nullptr);
        for (auto& texture : picture.textures)
            texture.reset();
        wsDxGraphicsFixture::TearDown();
    }

    // A failed assertion here leaves this helper but not the test that called it. The count must
    // not exceed kTiles, the size of the array.
    void makeTextures(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(device()->createTexture(256, 256, 1, 0, d3dFormat::A1R5G5B5, d3dPool::Managed,
                                              picture.textures[i]),
                      d3dError::Ok);
    }

    // One whole frame in the renderer's call order. The camera is given after the view begins and
    // before it is applied.
    void frame()
    {
        wsDxHardware& renderer = *root().renderer();
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&camera);
        renderer.applyView();
        renderer.endView();
        renderer.endFrame();
    }

    TestPicture picture;
    enCamera camera;
    std::vector<VideoDraw> draws;
};

TEST_F(VideoPicture, SingleTextureCoversTheScreenToItsUsedFractions)
{
    makeTextures(1);
    frame();
    ASSERT_EQ(draws.size(), 1u);
    const VideoDraw& draw = draws[0];
    EXPECT_EQ(draw.type, static_cast<std::uint32_t>(d3dPrimitive::TriangleStrip));
    EXPECT_EQ(draw.count, 2u);
    EXPECT_EQ(draw.texture, picture.textures[0].get());
    EXPECT_EQ(draw.zEnable, 0u);
    EXPECT_EQ(draw.addressU, static_cast<std::uint32_t>(d3dAddress::Clamp));
    // The starting values lie outside the screen on the wrong side, so the first vertex replaces
    // them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const VideoVertex& vertex : draw.vertices)
    {
        minX = std::min(minX, vertex.x);
        maxX = std::max(maxX, vertex.x);
        minY = std::min(minY, vertex.y);
        maxY = std::max(maxY, vertex.y);
        EXPECT_EQ(vertex.colour, 0xFFFFFFFFu);
        // u grows with x to the used width; v with y, from 0 at the bottom to the used height.
        EXPECT_FLOAT_EQ(vertex.u, vertex.x / 640.0f * 0.625f);
        EXPECT_FLOAT_EQ(vertex.v, vertex.y / 480.0f * 0.9375f);
    }
    EXPECT_EQ(minX, 0.0f);
    EXPECT_EQ(maxX, 640.0f);
    EXPECT_EQ(minY, 0.0f);
    EXPECT_EQ(maxY, 480.0f);
    // One frame asks the picture to prepare its textures exactly once.
    EXPECT_EQ(picture.prepared, 1);
}

TEST_F(VideoPicture, TilesAreThreeColumnsByTwoRows)
{
    picture.tiled = true;
    makeTextures(wsDxVideoPicture::kTiles);
    frame();
    ASSERT_EQ(draws.size(), 6u);
    for (int i = 0; i < wsDxVideoPicture::kTiles; ++i)
    {
        SCOPED_TRACE(i);
        const VideoDraw& draw = draws[i];
        EXPECT_EQ(draw.texture, picture.textures[i].get());
        // Tiles count along the bottom row first. Tile 5 has column 5 % 3 = 2 and row 5 / 3 = 1,
        // so it starts at x 512 and y 256.
        const float left = 256.0f * (i % 3);
        const float bottom = 256.0f * (i / 3);
        const float uMax = i % 3 == 2 ? 0.5f : 1.0f;
        for (const VideoVertex& vertex : draw.vertices)
        {
            // Exact comparison works because these multiples of 256 have exact float values.
            EXPECT_TRUE(vertex.x == left || vertex.x == left + 256.0f);
            EXPECT_TRUE(vertex.y == bottom || vertex.y == bottom + 256.0f);
            EXPECT_FLOAT_EQ(vertex.u, vertex.x == left ? 0.0f : uMax);
            EXPECT_FLOAT_EQ(vertex.v, vertex.y == bottom ? 0.0f : 1.0f);
        }
    }
}

TEST_F(VideoPicture, NothingIsDrawnWithoutAPlayingPictureWithATexture)
{
    struct Case
    {
        const char* edge;
        bool installed, playing;
        int textures;
    };
    // Each case breaks one condition and keeps the other two, so an empty result can be put down
    // to that condition.
    const Case cases[] = {
        {"no player", false, true, 1},
        {"not playing", true, false, 1},
        {"no texture (overlay)", true, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // Textures of the previous case are dropped first, so the case with a count of 0 really
        // has a null texture.
        for (auto& texture : picture.textures)
            texture.reset();
        makeTextures(c.textures);
        picture.playing = c.playing;
        wsDxVideoPicture::install(c.installed ? &picture : nullptr);
        // The hook appends, so the list must start empty for the check to speak of this case
        // alone.
        draws.clear();
        frame();
        EXPECT_TRUE(draws.empty());
    }
}
} // namespace
