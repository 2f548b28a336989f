// The renderer's text and sprite runs: glyph triangles from image-bank data.
#include "render/frame/wsDxHardware.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/graphics/enCamera.h"
#include "core/graphics/enImage.h"
#include "core/graphics/enImageBankData.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "platform/d3d8/headless/d3dHeadlessResource.h"
#include "render/tests/wsDxCallOrder.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/frame/wsDxResources.h"
#include "render/buffers/wsDxTexture.h"

namespace
{
// Handles are one-based: getTexture() below subtracts 1, so handle 1 finds textures[0] and handle
// 2 finds textures[1].
constexpr std::uint32_t kTextureA = 1;
constexpr std::uint32_t kTextureB = 2;

// Corners are whole pixels relative to the pen, with y growing downward, so a negative y lies
// above it. The texture coordinates are the same for each triangle, which lets a test check u by
// vertex index alone.
enImageFramePart triangle(std::uint32_t texture, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          std::int32_t x2, std::int32_t y2)
{
    enImageFramePart part;
    part.texture = texture;
    const std::int32_t corners[6] = {x0, y0, x1, y1, x2, y2};
    const float uv[6] = {0.0f, 1.0f, 1.0f, 1.0f, 0.0f, 0.0f};
    std::memcpy(part.corners, corners, sizeof corners);
    std::memcpy(part.uv, uv, sizeof uv);
    return part;
}

// A bank "font": 'A' is an 8 x 10 quad of two textures, 'B' one triangle 5
// wide; 'Z' maps past the frames.
struct GlyphResources : wsDxResources
{
    // Each code is mapped to the index that addFrame() returned, so the frame must be added before
    // its code is mapped. Only two frames exist, which is why index 99 for 'Z' finds none.
    GlyphResources()
    {
        enImageFrameList a;
        a.add(triangle(kTextureA, 0, 0, 8, 0, 0, -10));
        a.add(triangle(kTextureB, 0, -10, 8, 0, 8, -10));
        enImageFrameList b;
        b.add(triangle(kTextureA, 1, 2, 6, 2, 1, -3));
        bank.mapCode('A', static_cast<std::uint16_t>(bank.addFrame(a)));
        bank.mapCode('B', static_cast<std::uint16_t>(bank.addFrame(b)));
        bank.mapCode('Z', 99);
        // Each handle gets an image and a device texture of its own, so a test can tell by pointer
        // which of the two a draw used.
        for (auto& texture : textures)
            texture.create(std::make_unique<enImage>(4, 4), false);
    }

    wsDxModel* getModel(enName) override { return nullptr; }
    // Any other name, such as the tests' "missing", gives null; that is how a run whose bank
    // cannot be found is set up.
    const enImageBankData* getImageBank(enName name) override { return name == enName("font") ? &bank : nullptr; }
    wsDxTexture* getTexture(std::uint32_t handle) override
    {
        return handle >= 1 && handle <= 2 ? &textures[handle - 1] : nullptr;
    }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override {}

    enImageBankData bank;
    wsDxTexture textures[2];
};

// Must match the vertex layout that the renderer streams, 24 bytes in this order: position, packed
// colour, texture coordinates. The draw hook compares the stream's stride with this size before it
// copies.
struct GlyphVertex
{
    float x, y, z;
    std::uint32_t colour;
    float u, v;
};

struct GlyphDraw
{
    std::uint32_t type = 0;
    std::uint32_t count = 0;
    d3dTexture* texture = nullptr;
    GlyphVertex vertices[3] = {};
};

class Glyphs : public wsDxGraphicsFixture
{
protected:
    // The base fixture comes first because root() is needed here. The maker has to be installed
    // before remakeResources(), since the cast after it relies on the root's resources being a
    // GlyphResources.
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        previous = wsDxResources::installMaker([] { return std::make_unique<GlyphResources>(); });
        root().remakeResources();
        resources = static_cast<GlyphResources*>(root().resources());
        camera.viewportWidth = 640;
        camera.viewportHeight = 480;
        // The hook sees the device at the moment of a draw, so the bound texture and the vertices
        // are copied then; later draws may bind or write others. The arguments are primitive type,
        // start vertex and primitive count.
        device()->setDrawHook([this](const d3dHeadlessDevice& d, const d3dCall& call) {
            GlyphDraw draw;
            draw.type = call.args[0];
            draw.count = call.args[2];
            draw.texture = d.texture(0);
            const d3dHeadlessDevice::Stream stream = d.streamSource(0);
            // A failed assertion leaves only this lambda, so the draw is not stored and the test's
            // count of draws fails as well.
            ASSERT_EQ(stream.stride, sizeof(GlyphVertex));
            const auto& bytes = static_cast<const d3dHeadlessVertexBuffer*>(stream.buffer)->bytes();
            // The start vertex is turned into a byte offset: a draw from vertex 3 reads at 3 * 24
            // = 72. Three vertices are copied, enough for the one triangle that each draw holds.
            std::memcpy(draw.vertices, bytes.data() + std::size_t{call.args[1]} * stream.stride, sizeof draw.vertices);
            draws.push_back(draw);
        });
    }
    // The entities go first, while the renderer and the resources they were drawn with still
    // exist. The former maker is put back before the resources are remade, so the root does not
    // keep building GlyphResources.
    void TearDown() override
    {
        enEntityManager::instance().clear();
        wsDxResources::installMaker(previous);
        root().remakeResources();
        wsDxGraphicsFixture::TearDown();
    }

    // Adds an entity to the list that frame() draws and returns its 2D part. Nothing here deletes
    // the entity; TearDown() clears the entity manager instead.
    en2d& label()
    {
        auto* entity = new enEntity();
        entity->set2d(std::make_unique<en2d>());
        entities.push_back(entity);
        return *entity->get2d();
    }

    void frame() { drawOneView(camera, entities); }

    wsDxResources::Maker previous;
    GlyphResources* resources = nullptr;
    enCamera camera;
    std::vector<enEntity*> entities;
    std::vector<GlyphDraw> draws;
};

// Two triangles for 'A' and one for 'B' make three draws. The packed colour is the part's colour
// times the run's, alpha first: alpha 1 * 0.5 and green 0.5 * 1 both become 0x7F, and the rest
// stay 0xFF.
TEST_F(Glyphs, EachTriangleIsOneDrawAtThePenWithTheRunColour)
{
    en2d& part = label();
    part.colour = {1.0f, 0.5f, 1.0f, 1.0f};
    part.setRunImageBank(enName("font"));
    part.setRunPosition(320.0f, 240.0f, 0.0f);
    part.setRunColour(1.0f, 1.0f, 1.0f, 0.5f);
    part.appendText("AZQB"); // Z and Q have no glyph: nothing drawn, the pen stays
    frame();

    ASSERT_EQ(draws.size(), 3u);
    for (const GlyphDraw& draw : draws)
    {
        EXPECT_EQ(draw.type, 4u) << "a triangle list";
        EXPECT_EQ(draw.count, 1u);
        for (const GlyphVertex& v : draw.vertices)
            EXPECT_EQ(v.colour, 0x7FFF7FFFu);
    }
    // Corners are shifted by half a pixel, left in x and up in screen y: 320 + 0 - 0.5 = 319.5 and
    // 240 - 0 + 0.5 = 240.5.
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 319.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].y, 240.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[2].y, 250.5f) << "pixel y grows downward, screen y upward";
    EXPECT_FLOAT_EQ(draws[0].vertices[1].u, 1.0f);
    EXPECT_EQ(draws[0].texture, resources->textures[0].deviceTexture());
    EXPECT_EQ(draws[1].texture, resources->textures[1].deviceTexture());
    EXPECT_FLOAT_EQ(draws[2].vertices[0].x, 319.5f + 8.0f + 1.0f) << "after A's width only";
    // The corner's y of 2 is subtracted: 240 - 2 + 0.5 = 238.5.
    EXPECT_FLOAT_EQ(draws[2].vertices[0].y, 238.5f);
    EXPECT_EQ(draws[2].texture, resources->textures[0].deviceTexture());
}

// Setting a bank or a position after text opens a new run. Without a position of its own, the run
// goes on from wherever the pen was left.
TEST_F(Glyphs, FollowingRunsContinueAtThePenAndPlacedRunsStartAgain)
{
    en2d& part = label();
    part.setRunImageBank(enName("font"));
    part.setRunPosition(100.0f, 50.0f, 0.5f);
    part.appendText("B");
    part.setRunImageBank(enName("missing")); // skipped: the pen stays
    part.appendText("A");
    part.setRunImageBank(enName("font")); // follows the last drawn glyph
    part.appendText("B");
    part.setRunPosition(10.0f, 20.0f, 0.0f);
    part.appendText("B");
    frame();

    ASSERT_EQ(draws.size(), 3u);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].x, 100.5f);
    EXPECT_FLOAT_EQ(draws[0].vertices[0].z, 0.5f);
    // The pen moved by the width of 'B', 6 - 1 = 5, and not by its right edge at 6: 100 + 5 + 1 -
    // 0.5 = 105.5.
    EXPECT_FLOAT_EQ(draws[1].vertices[0].x, 105.5f);
    EXPECT_FLOAT_EQ(draws[1].vertices[0].y, 48.5f);
    // The new position replaces the pen: 10 + 1 - 0.5 = 10.5, and 20 - 2 + 0.5 = 18.5 in y.
    EXPECT_FLOAT_EQ(draws[2].vertices[0].x, 10.5f);
    EXPECT_FLOAT_EQ(draws[2].vertices[0].y, 18.5f);
}

TEST_F(Glyphs, TextureThenDrawPerTriangleAfterTheTwoDStates)
{
    en2d& part = label();
    part.setRunImageBank(enName("font"));
    part.appendText("A");
    device()->startRecording();
    frame();
    device()->stopRecording();
    const std::vector<std::string> calls = device()->callTexts();
    const std::string first = "SetTexture(0, #" + std::to_string(d3dHeadlessResource::serialOf(
                                                      resources->textures[0].deviceTexture())) + ")";
    EXPECT_TRUE(callsInOrder(calls, {"SetRenderState(27, 1)", first.c_str(), "DrawPrimitive(4, 0, 1)"}));
    // The second triangle of 'A' starts at vertex 3, right behind the first one's three vertices,
    // so both lie in the same buffer and only the start vertex moves on.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), std::string("DrawPrimitive(4, 3, 1)")), 1);
}

// Only the last run counts: once a run with an unknown bank follows, the answer is null although
// the earlier run's bank is still found by name.
TEST_F(Glyphs, BankDataIsThatOfTheLastRun)
{
    wsDxHardware& renderer = *root().renderer();
    EXPECT_EQ(renderer.getImageBankData(nullptr), nullptr);
    en2d& part = label();
    EXPECT_EQ(renderer.getImageBankData(&part), nullptr) << "a part without a bank";
    part.setRunImageBank(enName("font"));
    EXPECT_EQ(renderer.getImageBankData(&part), &resources->bank);
    EXPECT_EQ(part.getImageBankData(), &resources->bank) << "through the renderer holder";
    part.appendText("A");
    part.setRunImageBank(enName("missing"));
    EXPECT_EQ(renderer.getImageBankData(&part), nullptr);
}
} // namespace
