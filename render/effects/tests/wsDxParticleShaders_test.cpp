/*
 * Checks what the particle pass sends to the headless device: the corners, colours and batches of
 * quads, and the world transforms of particles shown as models. A draw hook installed in SetUp
 * copies the vertex bytes or the world transform of a draw into a vector that the tests read
 * afterwards. A type must be added before its particles, since a particle refers to its record by
 * index. Some tests hand one particle to drawBatch, while others go through draw, update or a
 * whole frame to cover batching, spawning and the on/off switch.
 */
#include "render/effects/wsDxParticleShaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/graphics/enCamera.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/effects/enParticleSystem.h"
#include "framework/effects/tests/enParticleTestTools.h"
#include "framework/scene/enSceneManager.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/tests/wsDxModelScene.h"
#include "render/frame/wsDxDrawList.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"
#include "render/state/wsDxStateCache.h"
#include "render/frame/wsDxView.h"

namespace
{
// One recorded draw call. Its vertex bytes are a copy, so they stay readable even if a later draw
// reuses the buffer.
struct Draw
{
    std::uint32_t type = 0;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::uint32_t fvf = 0;
    std::uint32_t stride = 0;
    std::vector<std::uint8_t> vertices; // three per triangle
};

// One vertex decoded from those bytes, with the fields in the order the 24-byte vertex stores
// them.
struct Corner
{
    geF3v position;
    std::uint32_t colour = 0;
    float u = 0.0f;
    float v = 0.0f;
};

// The camera stands at the origin looking along -z with x to the right and
// y up, so a particle at (0, 0, -d) is d units in front of it.
class ParticleDrawing : public wsDxGraphicsFixture
{
protected:
    // The base fixture comes first because root() and device() are used right after it. The record
    // and entity managers are shared between tests, so they are emptied here as well as in
    // TearDown.
    void SetUp() override
    {
        wsDxGraphicsFixture::SetUp();
        enParticleRecordManager::instance().reset();
        enEntityManager::instance().clear();
        root().view()->setCamera(&camera);
        device()->setDrawHook([this](const d3dHeadlessDevice& d, const d3dCall& call) {
            Draw draw;
            draw.type = call.args[0];
            draw.first = call.args[1];
            draw.count = call.args[2];
            // In Direct3D 8 a fixed vertex format is set through the vertex shader call, which is
            // why it is read from there.
            draw.fvf = d.vertexShader();
            const d3dHeadlessDevice::Stream stream = d.streamSource(0);
            draw.stride = stream.stride;
            const auto& bytes = static_cast<const d3dHeadlessVertexBuffer*>(stream.buffer)->bytes();
            // The start is counted in vertices, so it is scaled by the stride. A quad of 2
            // triangles then copies 3 x 2 x 24 = 144 bytes from this offset.
            const std::size_t from = std::size_t{draw.first} * stream.stride;
            draw.vertices.assign(bytes.begin() + from, bytes.begin() + from + 3 * draw.count * stream.stride);
            draws.push_back(draw);
        });
        root().getDevice()->beginScene(); // the device draws only inside a scene
    }
    void TearDown() override
    {
        root().getDevice()->endScene();
        enEntityManager::instance().clear();
        enParticleRecordManager::instance().reset();
        wsDxGraphicsFixture::TearDown();
    }

    wsDxParticleShaders& shaders() { return *root().particleShaders(); }
    enParticleSystem& system() { return shaders().system(); }

    // The returned index is what a particle carries as its type, and what spawnRequest and the
    // manager's get expect.
    static int addType(const char* name, const char* texture, const char* visual, std::int32_t renderMode = 0)
    {
        enParticleRecord record = calmParticleRecord(name);
        record.textureName = enName(texture);
        record.visualType = enName(visual);
        record.renderMode = renderMode;
        return enParticleRecordManager::instance().addOrReplace(record);
    }

    // A particle of the type standing still at the position; its index.
    int addParticle(int type, const geF3v& position, float intensity = 1.0f, float size = 10.0f)
    {
        system().spawnRequest(singleParticleRequest(), type);
        // The new particle is the last in the array, so its index is the count less one. Its
        // values are then overwritten with known ones; equal current and previous positions keep
        // it in place at any t.
        const int index = system().getCount() - 1;
        enParticleSystem::Particle& p = system().get(index);
        p.position = position;
        p.previousPosition = position;
        p.velocity = {};
        p.intensity = intensity;
        p.size = size;
        return index;
    }

    // Goes past the batching of draw and hands a single particle to drawBatch under its own type's
    // texture and visual type. The default t of 1 gives the current position, not the previous
    // one.
    void drawOne(int index, float t = 1.0f)
    {
        const enParticleRecord& type = enParticleRecordManager::instance().get(system().get(index).type);
        shaders().drawBatch(type, t, camera.current, type.textureName, type.visualType, {index});
    }

    static Corner corner(const Draw& draw, int vertex)
    {
        Corner c;
        // Position takes bytes 0 to 11, colour 12 to 15, u 16 to 19 and v 20 to 23. memcpy reads
        // them without asking for any alignment of the byte vector.
        const std::uint8_t* at = draw.vertices.data() + 24 * vertex;
        std::memcpy(&c.position, at, 12);
        std::memcpy(&c.colour, at + 12, 4);
        std::memcpy(&c.u, at + 16, 4);
        std::memcpy(&c.v, at + 20, 4);
        return c;
    }

    // The tolerance takes up rounding, such as the cosine of kHalfPi, which is close to 0 but not
    // exactly 0.
    static void expectNear(const geF3v& actual, const geF3v& expected)
    {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }

    enCamera camera;
    std::vector<Draw> draws;
};

// A quad nearer than four of its half sizes fades with its distance, so a
// puff of dust by the lens never covers the view at its full level.
TEST_F(ParticleDrawing, FaintAndNearParticlesAreSkippedAndWideNearOnesFade)
{
    // The level is intensity x 255, held within 0 to 255 and cut to a whole number, and a particle
    // below level 4 is not drawn: 0.015 gives 3.8, cut to 3, while 0.016 gives 4.08, cut to 4.
    struct Case
    {
        const char* name;
        float intensity;
        float distance; // in front of the camera; negative is behind
        float size;     // half size a tenth of it
        bool drawn;
        std::uint32_t level;
    };
    // The fade factor is distance / (4 x half size), at most 1. Size 10 has half size 1, so at
    // distance 2 half of 255 remains, 127. Size 30 has half size 3, so at distance 1 a twelfth
    // remains: intensity 1 gives 21, intensity 0.5 gives 10, and intensity 0.1 gives about 2,
    // which is too faint to draw.
    const Case cases[] = {
        {"level 3", 0.015f, 5.0f, 10.0f, false, 0},
        {"level 4", 0.016f, 5.0f, 10.0f, true, 4},
        {"above 1", 1.5f, 5.0f, 10.0f, true, 255},
        {"negative", -0.2f, 5.0f, 10.0f, false, 0},
        {"half a unit in front", 1.0f, 0.5f, 1.0f, false, 0},
        {"behind", 1.0f, -5.0f, 1.0f, false, 0},
        {"exactly one unit in front", 1.0f, 1.0f, 1.0f, true, 255},
        {"four half sizes in front", 1.0f, 4.0f, 10.0f, true, 255},
        {"two half sizes in front", 1.0f, 2.0f, 10.0f, true, 127},
        {"a wide puff a unit in front", 1.0f, 1.0f, 30.0f, true, 21},
        {"a faint wide puff a unit in front", 0.5f, 1.0f, 30.0f, true, 10},
        {"a faint one fading below level 4", 0.1f, 1.0f, 30.0f, false, 0},
    };
    const int type = addType("spark", "tex/spark", "Blend");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        draws.clear();
        // Particles of earlier cases stay in the system, but drawOne passes just the new index, so
        // a case sees its own draw and no other.
        drawOne(addParticle(type, {0.0f, 0.0f, -c.distance}, c.intensity, c.size));
        ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
        if (c.drawn)
        {
            EXPECT_EQ(corner(draws[0], 0).colour, (c.level << 24) | 0x00FFFFFFu);
        }
    }
}

TEST_F(ParticleDrawing, VisualTypesPickShaderAndColour)
{
    struct Case
    {
        const char* visual;
        const char* shader;
        std::uint32_t colour; // at level 76
    };
    // Intensity 0.3 gives level 76, which is 0x4C. Solid ignores it, Blend carries it in alpha
    // over white, and the additive and absorbing types put it into red, green and blue under a
    // full alpha. Glitter comes out like Blend.
    const Case cases[] = {
        {"Solid", "shader/particle_solid", 0xFFFFFFFFu},
        {"Blend", "shader/particle_blend", 0x4CFFFFFFu},
        {"Add", "shader/particle_add", 0xFF4C4C4Cu},
        {"Color Absorb", "shader/particle_colorabsorb", 0xFF4C4C4Cu},
        {"Density Absorb", "shader/particle_densityabsorb", 0xFF4C4C4Cu},
        {"Glitter", "shader/particle_blend", 0x4CFFFFFFu},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.visual);
        draws.clear();
        const int type = addType(c.visual, "tex/spark", c.visual);
        drawOne(addParticle(type, {0.0f, 0.0f, -5.0f}, 0.3f));
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(root().stateCache()->currentShader(), enName(c.shader));
        for (int v = 0; v < 6; ++v)
            EXPECT_EQ(corner(draws[0], v).colour, c.colour) << "vertex " << v;
    }
}

// The corners c1 to c4 of a camera-facing quad run top left, top right, bottom left, bottom right.
// Mode 1 turns the quad by the particle's angle, mode 2 lines it up with the motion, and mode 3
// leaves a tail behind the particle. Motion along the line of sight gives mode 2 no extent to
// show, so its corners meet in one point.
TEST_F(ParticleDrawing, QuadCornersFollowTheRenderMode)
{
    constexpr float kHalfPi = 1.5707964f;
    struct Case
    {
        const char* name;
        std::int32_t mode;
        geF3v velocity;
        geF3v corners[4]; // c1 to c4 around (0, 0, -5), half size 1
    };
    const geF3v p{0.0f, 0.0f, -5.0f};
    const Case cases[] = {
        {"camera facing", 0, {}, {{-1, 1, -5}, {1, 1, -5}, {-1, -1, -5}, {1, -1, -5}}},
        {"rotated a quarter turn", 1, {}, {{1, 1, -5}, {1, -1, -5}, {-1, 1, -5}, {-1, -1, -5}}},
        {"moving straight at the camera collapses", 2, {0, 0, 12}, {p, p, p, p}},
        {"a streak keeps its tail", 3, {0, 0, 12}, {p, p, {0, 0, -7}, {0, 0, -7}}},
        // Moving right: across is D x E, along -y; up is z x across, along +x.
        {"aligned with a sideways motion", 2, {6, 0, 0}, {{1, 1, -5}, {1, -1, -5}, {-1, 1, -5}, {-1, -1, -5}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        draws.clear();
        const int type = addType(c.name, "tex/spark", "Add", c.mode);
        const int index = addParticle(type, p);
        system().get(index).velocity = c.velocity;
        // The angle is set for each case though mode 1 alone turns by it, so the other modes are
        // shown to ignore it.
        system().get(index).rotationAngle = kHalfPi;
        drawOne(index);
        ASSERT_EQ(draws.size(), 1u);
        const Draw& d = draws[0];
        EXPECT_EQ(d.type, 4u);
        EXPECT_EQ(d.count, 2u);
        EXPECT_EQ(d.fvf, wsDxParticleShaders::kVertexFormat);
        EXPECT_EQ(d.stride, 24u);
        // Four vertices of 24 bytes make 96, so a first vertex divisible by 4 lies on that
        // boundary.
        EXPECT_EQ(d.first % 4, 0u) << "batches start on 96 bytes";
        // Six vertices come from four corners: c2 and c3 lie on the shared diagonal and are sent
        // twice.
        const int order[6] = {0, 1, 2, 1, 3, 2}; // (c1, c2, c3), (c2, c4, c3)
        // The v coordinate is 1 at c1 and c2 and 0 at c3 and c4. The coordinates stay with their
        // corners, so the picture turns with the quad.
        const float uv[4][2] = {{0, 1}, {1, 1}, {0, 0}, {1, 0}};
        for (int v = 0; v < 6; ++v)
        {
            SCOPED_TRACE(v);
            const Corner got = corner(d, v);
            expectNear(got.position, c.corners[order[v]]);
            EXPECT_EQ(got.u, uv[order[v]][0]);
            EXPECT_EQ(got.v, uv[order[v]][1]);
        }
    }
}

TEST_F(ParticleDrawing, PositionsAreInterpolatedBetweenSteps)
{
    const int type = addType("spark", "tex/spark", "Add");
    // Size 0 folds the corners onto the centre, so a corner reads as the interpolated position
    // itself.
    const int index = addParticle(type, {4.0f, 0.0f, -5.0f}, 1.0f, 0.0f);
    system().get(index).previousPosition = {0.0f, 2.0f, -5.0f};
    drawOne(index, 0.25f);
    ASSERT_EQ(draws.size(), 1u);
    // This is a quarter of the way from (0, 2) to (4, 0): x = 0 + 4 x 0.25 = 1 and y = 2 - 2 x
    // 0.25 = 1.5.
    expectNear(corner(draws[0], 0).position, {1.0f, 1.5f, -5.0f});
}

TEST_F(ParticleDrawing, WithoutParticlesOnlyTheWorldTransformIsSet)
{
    d3dMatrix moved = d3dMatrix::identity();
    // The offset of 7 plays the part of a transform left by an earlier draw. The pass must replace
    // it even with nothing to draw, so the device reads 0 afterwards.
    moved.m[3][0] = 7.0f;
    root().stateCache()->transforms().set(d3dTransform::World, moved);
    shaders().draw(1.0f);
    EXPECT_TRUE(draws.empty());
    ASSERT_TRUE(device()->transform(d3dTransform::World).has_value());
    EXPECT_EQ(device()->transform(d3dTransform::World)->m[3][0], 0.0f);
}

TEST_F(ParticleDrawing, AnEmptiedSceneTakesItsLiveParticlesWithIt)
{
    const int type = addType("smoke", "tex/smoke", "Blend");
    addParticle(type, {0.0f, 0.0f, -5.0f});
    addParticle(type, {1.0f, 0.0f, -5.0f});
    shaders().draw(1.0f);
    // Both particles share texture and visual type, so they go out in one draw.
    ASSERT_EQ(draws.size(), 1u) << "the race's smoke is drawn";

    enSceneManager::instance().resetScene();
    EXPECT_EQ(system().getCount(), 0);
    draws.clear();
    shaders().draw(1.0f);
    EXPECT_TRUE(draws.empty()) << "nothing of it over the next scene";

    addParticle(type, {0.0f, 0.0f, -5.0f});
    shaders().draw(1.0f);
    ASSERT_EQ(draws.size(), 1u) << "the next scene's particles are drawn";
    // Two triangles are one quad; a particle that survived the reset would add two more.
    EXPECT_EQ(draws[0].count, 2u);
}

TEST_F(ParticleDrawing, BatchesComeInKeyOrderAndShareTheFirstRenderMode)
{
    // Interned in this order, so the first texture's batch comes first
    // whatever order the array holds.
    const enName first("particletest/texFirst");
    const enName second("particletest/texSecond");
    // The rotating and the facing type share texture and visual type, so their particles fall into
    // one batch despite the different render modes.
    const int rotating = addType("rotating", second.getText(), "Add", 1);
    const int facing = addType("facing", second.getText(), "Add", 0);
    const int plain = addType("plain", first.getText(), "Add", 0);
    const int faint = addType("faint", "tex/c", "Add", 0);
    const int hidden = addType("hidden", "tex/d", "Null", 0);

    addParticle(rotating, {0.0f, 0.0f, -5.0f});
    const int sharer = addParticle(facing, {10.0f, 0.0f, -5.0f});
    addParticle(plain, {-10.0f, 0.0f, -5.0f});
    addParticle(faint, {0.0f, 0.0f, -5.0f}, 0.0f);
    addParticle(hidden, {0.0f, 0.0f, -5.0f});
    system().get(sharer).rotationAngle = 1.5707964f;

    shaders().draw(1.0f);
    ASSERT_EQ(draws.size(), 2u) << "the faint batch draws nothing and the null visual type has no batch";
    EXPECT_EQ(draws[0].count, 2u);
    expectNear(corner(draws[0], 0).position, {-11.0f, 1.0f, -5.0f});
    EXPECT_EQ(draws[1].count, 4u);
    SCOPED_TRACE("the second quad turns as the batch's first particle");
    // Vertex 6 opens the second quad. Unturned, its c1 would be at x = 10 - 1 = 9; the render mode
    // of the batch's first particle turns it to 11.
    expectNear(corner(draws[1], 6).position, {11.0f, 1.0f, -5.0f});
    // The plain, the shared and the faint batch are counted, so a batch counts even when it draws
    // nothing.
    EXPECT_EQ(shaders().batchCount(), 3u);
}

// Particles whose type names a compiled quad model, drawn by the particle
// pass at the end of a view; each indexed draw is kept with the world
// transform it was made with.
class ModelParticles : public wsDxModelSceneFixture
{
protected:
    void SetUp() override
    {
        wsDxModelSceneFixture::SetUp();
        enParticleRecordManager::instance().reset();
        // The hook picks out indexed draws, which are the ones that carry models here, and takes a
        // transform that was not set as identity.
        device()->setDrawHook([this](const d3dHeadlessDevice& d, const d3dCall& call) {
            if (call.op == d3dCallOp::DrawIndexedPrimitive)
                places.push_back(d.transform(d3dTransform::World).value_or(d3dMatrix::identity()));
        });
    }
    void TearDown() override
    {
        enParticleRecordManager::instance().reset();
        wsDxModelSceneFixture::TearDown();
    }

    enParticleSystem& system() { return root().particleShaders()->system(); }

    // A particle of a type showing the model, at the place, last step at previous.
    void addParticle(const char* model, const geF3v& place, const geF3v& previous)
    {
        enParticleRecord record = calmParticleRecord(model);
        record.modelName = enName(model);
        record.textureName = enName("tex/spark"); // a model wins over a quad
        record.visualType = enName("Add");
        const int type = enParticleRecordManager::instance().addOrReplace(record);
        system().spawnRequest(singleParticleRequest(), type);
        enParticleSystem::Particle& particle = system().get(system().getCount() - 1);
        particle.position = place;
        particle.previousPosition = previous;
    }

    std::vector<d3dMatrix> places;
};

TEST_F(ModelParticles, EachParticleDrawsItsModelOnceAtItsOwnPlace)
{
    quadModel("particle/rock", {{}});
    // Its previous place is (0, 0, -20), so halfway between the steps would be (1, 1.5, -20). That
    // makes an interpolated place easy to tell from the current one.
    const geF3v first{2.0f, 3.0f, -20.0f};
    const geF3v second{-4.0f, 1.0f, -30.0f};
    addParticle("particle/rock", first, {0.0f, 0.0f, -20.0f});
    // The missing model stands between the two rocks, so a particle that cannot be drawn must not
    // stop the one after it.
    addParticle("particle/missing", {0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, -10.0f});
    addParticle("particle/rock", second, second);

    device()->startRecording();
    frame({}, 0.5f);
    ASSERT_EQ(indexedDraws().size(), 2u) << "one draw per particle whose model can be had";
    ASSERT_EQ(places.size(), 2u);
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        const geF3v& wanted = i == 0 ? first : second; // the current place, not interpolated
        EXPECT_EQ(places[i].m[3][0], wanted.x);
        EXPECT_EQ(places[i].m[3][1], wanted.y);
        EXPECT_EQ(places[i].m[3][2], wanted.z);
        EXPECT_EQ(places[i].m[0][0], 1.0f);
        EXPECT_EQ(places[i].m[1][1], 1.0f);
        EXPECT_EQ(places[i].m[2][2], 1.0f);
    }
    // Model particles form no quad batch, although their record also names a texture and a visual
    // type.
    EXPECT_EQ(root().particleShaders()->batchCount(), 0u);
    EXPECT_EQ(root().drawList()->opaqueCount() + root().drawList()->blendedCount(), 0u) << "flushed once";
    EXPECT_EQ(renderer().currentInstance(), nullptr);
    EXPECT_EQ(renderer().currentEn3d(), nullptr);
    EXPECT_EQ(resources->pins[enName("particle/rock").getId()], 0) << "the models are let go after the draw";

    // The same particles in the next frame draw the same way.
    places.clear();
    // Two draws are expected again; models left in the draw list by the first frame would raise
    // the number.
    frame({}, 0.5f);
    EXPECT_EQ(places.size(), 2u);
}

TEST_F(ParticleDrawing, TheParticlePassTakesRequestsByTickPriorityThenSteps)
{
    const int a = addType("a", "tex/a", "Add");
    const int b = addType("b", "tex/a", "Add");
    const int c = addType("c", "tex/a", "Add");
    // The low priority entity is made first and files its request first, so b ending up ahead of a
    // shows the priority at work, not the order of creation.
    enEntity* low = new enEntity;
    low->setTickPriority(0);
    enEntity* high = new enEntity;
    high->setTickPriority(6);
    enEntityManager::instance().tick();

    low->setEmitter(std::make_unique<enParticleSpawnList>());
    high->setEmitter(std::make_unique<enParticleSpawnList>());
    low->getEmitter()->add(singleParticleRequest(), a);
    high->getEmitter()->add(singleParticleRequest(), b);
    // Type -1 names no record, so this request is dropped and four requests give three particles.
    high->getEmitter()->add(singleParticleRequest(), -1);
    high->getEmitter()->add(singleParticleRequest(), c);

    // One update empties both lists, advances the step counter by one and spawns the particles in
    // the order b, c, a.
    shaders().update();
    EXPECT_EQ(low->getEmitter()->getCount(), 0);
    EXPECT_EQ(high->getEmitter()->getCount(), 0);
    EXPECT_EQ(system().getStepCounter(), 1);
    ASSERT_EQ(system().getCount(), 3);
    EXPECT_EQ(system().get(0).type, b);
    EXPECT_EQ(system().get(1).type, c);
    EXPECT_EQ(system().get(2).type, a);
}

TEST_F(ParticleDrawing, EndOfViewDrawsUnlessSwitchedOff)
{
    addParticle(addType("spark", "tex/spark", "Add"), {0.0f, 0.0f, -5.0f});
    wsDxHardware& renderer = *root().renderer();
    root().getDevice()->endScene(); // the frame makes its own
    // The same particle serves both rounds, so the missing draw in the second comes from the
    // switch, which takes effect on the next frame without a restart.
    for (const bool enabled : {true, false})
    {
        SCOPED_TRACE(enabled);
        draws.clear();
        enBroker::instance().setBool(enName("DirectX/Particles/Enable"), enabled);
        renderer.beginFrame(1.0f);
        renderer.beginView();
        renderer.setCamera(&camera);
        renderer.applyView();
        renderer.endView();
        renderer.endFrame();
        EXPECT_EQ(draws.size(), enabled ? 1u : 0u);
    }
    // TearDown ends a scene, so one has to be open again by then.
    root().getDevice()->beginScene();
}
} // namespace
