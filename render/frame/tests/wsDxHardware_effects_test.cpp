// What a view gathers for the effects drawn at its end (shadow casters and
// receivers, track owners) and the damage applied when a car is drawn.

#include "render/frame/wsDxHardware.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "core/broker/enBroker.h"
#include "core/graphics/enCamera.h"
#include "core/graphics/enImage.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "platform/d3d8/headless/d3dHeadlessBuffer.h"
#include "render/queries/moLandDatabase.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/effects/tests/wsDxTestGround.h"
#include "render/tests/wsDxTestResources.h"
#include "render/effects/wsDxDamageCopies.h"
#include "render/frame/wsDxMatrix.h"
#include "render/model/wsDxModelInstance.h"
#include "render/effects/wsDxShadow.h"
#include "render/buffers/wsDxTexture.h"
#include "render/effects/wsDxTyreTracks.h"

namespace
{
constexpr const char* kGround = "effectsTest_ground";
constexpr const char* kCar = "effectsTest_car";
constexpr const char* kMud = "effectsTest_mud";
constexpr const char* kMudTrack = "effectsTest_mudTrack";

// One draw as the device saw it. The starting values match what the hook falls back to when a
// state was never sent, for instance depth writes on.
struct EffectDraw
{
    d3dTexture* texture = nullptr;
    d3dMatrix world;
    std::uint32_t addressV = 0;
    std::uint32_t zWrite = 1;
    std::uint32_t format = 0;
    std::vector<wsDxEffectVertex> vertices;
};

// The started root with a flat muddy ground and a 2 by 4 car, the shadow
// image and the mud's track texture; every draw is kept with its states.
class EffectsFrame : public wsDxGraphicsFixture
{
protected:
    void SetUp() override
    {
        // The base set-up starts the root and its device, which the textures and the draw hook
        // below need.
        wsDxGraphicsFixture::SetUp();
        // Tracks depend on this quality: with the entry cleared, as one test does later, they fade
        // at once and nothing of them is drawn.
        enBroker::instance().setInt(enName(wsDxTyreTracks::kQualityKey), 3);
        auto land = std::make_unique<moLandDatabase>();
        land->reset({-50, 0, -50}, {50, 0, 50});
        wsDxAddFlatGround(*land, 0.0f, enName(kMud));
        land->compactCells();
        ground.landDatabase = std::move(land);
        car.bounds = std::make_unique<wsDxModelBounds>();
        // The half height of 0.5 matches the height at which makeCar places the car, so its box
        // stands exactly on the flat ground: 0.5 - 0.5 = 0.
        car.bounds->boxMinimum = {-1, -0.5f, -2};
        car.bounds->boxMaximum = {1, 0.5f, 2};
        // The resources get the addresses of fixture members, so replacing ground.landDatabase or
        // car.mesh in a test changes what the next frame draws.
        resources->models[enName(kGround).getId()] = &ground;
        resources->models[enName(kCar).getId()] = &car;
        for (wsDxTexture* texture : {&shadowImage, &mudTrack})
            ASSERT_FALSE(d3dFailed(texture->create(image(), false)));
        resources->addTexture(enName(wsDxShadow::kImage), &shadowImage);
        resources->addTexture(enName(kMudTrack), &mudTrack);

        camera.viewportWidth = 640;
        camera.viewportHeight = 480;
        // The vertices are copied inside the hook because later draws may overwrite the shared
        // vertex buffer. Texture and states likewise hold only at the moment of the call.
        device()->setDrawHook([this](const d3dHeadlessDevice& d, const d3dCall& call) {
            EffectDraw draw;
            draw.texture = d.texture(0);
            draw.world = d.transform(d3dTransform::World).value_or(d3dMatrix::identity());
            draw.addressV = d.stageState(0, d3dStageState::AddressV).value_or(0);
            draw.zWrite = d.renderState(d3dRenderState::ZWriteEnable).value_or(1);
            draw.format = d.vertexShader();
            const d3dHeadlessDevice::Stream stream = d.streamSource(0);
            // A wrong stride leaves the hook at once, so the draw is not recorded and its bytes
            // are not read as effect vertices.
            ASSERT_EQ(stream.stride, sizeof(wsDxEffectVertex));
            const auto& bytes = static_cast<const d3dHeadlessVertexBuffer*>(stream.buffer)->bytes();
            // args[1] is the first vertex and args[2] the number of triangles: start 6 and count 2
            // read 6 vertices from byte 6 * stride on.
            draw.vertices.resize(std::size_t{call.args[2]} * 3);
            std::memcpy(draw.vertices.data(), bytes.data() + std::size_t{call.args[1]} * stream.stride,
                        draw.vertices.size() * sizeof(wsDxEffectVertex));
            draws.push_back(draw);
        });
    }
    void TearDown() override
    {
        // Entities go first, while the root and the resources still exist. The textures are
        // released before the base tear-down, which ends what SetUp started.
        enEntityManager::instance().clear();
        shadowImage.release();
        mudTrack.release();
        enBroker::instance().clear();
        wsDxGraphicsFixture::TearDown();
    }

    static std::unique_ptr<enImage> image()
    {
        auto made = std::make_unique<enImage>(4, 4);
        made->fill(0xff808080u);
        return made;
    }

    // The ground, lifted a little so its shadows show where it stands; it
    // receives shadows and tracks.
    enEntity* makeGround()
    {
        auto* entity = new enEntity();
        en3d& part = entity->get3d();
        part.setModelName(enName(kGround));
        part.transform.setRow(3, {0.0f, 0.25f, 0.0f});
        part.setShadow(std::make_unique<en3d::ShadowRecord>(en3d::ShadowRecord{0, 1}));
        auto tracks = wsDxTyreTracks::create();
        tracks->receives = true;
        part.setTrackMaker(std::move(tracks));
        return entity;
    }
    // A car at (x, 0.5, z) that casts a shadow.
    enEntity* makeCar(float x, float z)
    {
        auto* entity = new enEntity();
        en3d& part = entity->get3d();
        part.setModelName(enName(kCar));
        part.transform.setRow(3, {x, 0.5f, z});
        part.flags &= ~en3d::kInterpolated;
        part.setShadow(std::make_unique<en3d::ShadowRecord>(en3d::ShadowRecord{1, 0}));
        return entity;
    }

    void frame(const std::vector<enEntity*>& entities)
    {
        draws.clear();
        drawOneView(camera, entities);
    }

    // The vertices one car alone lays on the ground.
    std::size_t shadowVerticesOf(enEntity& carEntity)
    {
        // Asks addCaster directly, against the land database set at the time, so the tests can
        // compare vertex counts without writing down a fixed number.
        std::vector<wsDxEffectVertex> vertices;
        wsDxShadow().addCaster(vertices, carEntity.get3d().getShadow(), carEntity.get3d().getMatrix(), *car.bounds,
                               *ground.landDatabase);
        return vertices.size();
    }

    wsDxTestResourcesInstalled resources;
    wsDxModel ground;
    wsDxModel car;
    wsDxTexture shadowImage;
    wsDxTexture mudTrack;
    enCamera camera;
    std::vector<EffectDraw> draws;
};

// Gives mud its track texture and answers any other material with an empty name.
enName mudTrackFor(enName material)
{
    return material == enName(kMud) ? enName(kMudTrack) : enName();
}

TEST_F(EffectsFrame, theViewDrawsTheShadowsOnEachReceiverThenTheTracks)
{
    enEntity* carEntity = makeCar(3.0f, 4.0f);
    enEntity* groundEntity = makeGround();
    auto wheel = wsDxTyreTracks::create();
    // The raw pointer is taken before the maker moves into the car, which then owns it; the points
    // are added through it afterwards.
    wsDxTyreTracks* wheelTracks = wheel.get();
    wheel->produces = true;
    carEntity->get3d().setTrackMaker(std::move(wheel));
    const enTrackPoint from{{0, 0, 5}, {0, 0, 0.1f}, 1.0f};
    const enTrackPoint to{{2, 0, 5}, {0, 0, 0.1f}, 1.0f};
    // The first point starts the track and lift ends it two units further along x. What lies
    // between is then committed, as the assertion below makes sure before the frame is drawn.
    wheelTracks->addPoint(from, &mudTrackFor);
    wheelTracks->lift(to, &mudTrackFor);
    ASSERT_GT(wheelTracks->committed().countInUse(), 0);

    // The car stands before the ground in the list, yet its shadow needs the receiver: both are
    // gathered first and brought together at the view's end.
    frame({carEntity, groundEntity});
    // One pin for the instance that draws the ground, one held for the view's end.
    EXPECT_EQ(resources->pins[enName(kGround).getId()], 2);
    ASSERT_EQ(draws.size(), 2u);
    const EffectDraw& shadow = draws[0];
    EXPECT_EQ(shadow.texture, shadowImage.deviceTexture());
    EXPECT_EQ(wsDxFromDevice(shadow.world), groundEntity->get3d().getMatrix()); // the receiver's space
    EXPECT_EQ(shadow.addressV, d3dAddress::Clamp);
    EXPECT_EQ(shadow.zWrite, 0u);
    EXPECT_EQ(shadow.format, wsDxEffectVertex::kFormat);
    EXPECT_EQ(shadow.vertices.size(), shadowVerticesOf(*carEntity));
    // Black with alpha 160 of 255, about 63 percent dark.
    for (const wsDxEffectVertex& v : shadow.vertices)
        EXPECT_EQ(v.diffuse, 160u << 24);

    const EffectDraw& tracks = draws[1];
    EXPECT_EQ(tracks.texture, mudTrack.deviceTexture());
    EXPECT_EQ(wsDxFromDevice(tracks.world), geF44m::identity); // tracks are in world coordinates
    EXPECT_EQ(tracks.addressV, d3dAddress::Wrap);
    EXPECT_EQ(tracks.zWrite, 0u);
    EXPECT_EQ(tracks.vertices.size(), 3u * static_cast<std::size_t>(wheelTracks->committed().countInUse()));
    for (const wsDxEffectVertex& v : tracks.vertices)
    {
        EXPECT_EQ(v.diffuse, 0xffffffffu); // made now, full strength
        // The points were added at y = 0, so the tracks are raised by 0.02.
        EXPECT_FLOAT_EQ(v.position.y, 0.02f);
    }

    // With the quality gone tracks fade at once: only the shadow is drawn.
    enBroker::instance().clearEntry(enName(wsDxTyreTracks::kQualityKey));
    frame({carEntity, groundEntity});
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].texture, shadowImage.deviceTexture());

    // The next view gathers again: without the ground there is nothing to draw on.
    frame({carEntity});
    EXPECT_TRUE(draws.empty());
    // Receivers and track owners are gathered anew for each view, while casters last until the
    // scene reset.
    EXPECT_EQ(root().renderer()->shadowReceiverCount(), 0u);
    EXPECT_EQ(resources->pins[enName(kGround).getId()], 1) << "only the ground's instance holds it now";
    EXPECT_TRUE(root().renderer()->trackOwners().empty());
}

TEST_F(EffectsFrame, aCasterDeletedBeforeTheSceneResetIsSkipped)
{
    enEntity* first = makeCar(3.0f, 4.0f);
    enEntity* second = makeCar(-20.0f, -20.0f);
    enEntity* groundEntity = makeGround();
    // Gathered once each, however often drawn.
    frame({first, second, first, groundEntity});
    ASSERT_EQ(root().renderer()->shadowCasters().size(), 2u);
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].vertices.size(), shadowVerticesOf(*first) + shadowVerticesOf(*second));

    const std::size_t secondAlone = shadowVerticesOf(*second);
    // The entity is gone after the tick that follows, so first must not be used from there on.
    first->kill();
    enEntityManager::instance().tick(); // deleted
    // The casters stay known until the scene reset; the deleted one is gone.
    frame({groundEntity});
    ASSERT_EQ(draws.size(), 1u);
    // The second car is not drawn in this view, yet its shadow still falls on the ground because
    // casters outlast the view. Nothing is added for the deleted one.
    EXPECT_EQ(draws[0].vertices.size(), secondAlone);

    root().renderer()->resetViewRange();
    EXPECT_TRUE(root().renderer()->shadowCasters().empty());
    frame({groundEntity}); // no caster known: the ground gathers no shadow
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(root().renderer()->shadowReceiverCount(), 0u);
}

TEST_F(EffectsFrame, aShadowBeyondTheSharedBufferIsDrawnInPieces)
{
    // Ground of 0.05-unit squares under the car: over 40,000 shadow vertices,
    // more than the shared buffer's 30,000.
    auto fine = std::make_unique<moLandDatabase>();
    fine->reset({-10, 0, -10}, {10, 0, 10});
    constexpr float kStep = 0.05f;
    // 160 by 160 squares of two triangles give 51,200 triangles, from -4 to 4 on both axes. The
    // car's box reaches 1 unit along x and 2 along z from the middle, so the patch extends past it
    // on every side.
    for (int i = 0; i < 160; ++i)
        for (int k = 0; k < 160; ++k)
        {
            const float x = -4.0f + kStep * static_cast<float>(i);
            const float z = -4.0f + kStep * static_cast<float>(k);
            fine->addTriangle({x, 0, z}, {x + kStep, 0, z + kStep}, {x, 0, z + kStep}, enName(kMud));
            fine->addTriangle({x, 0, z}, {x + kStep, 0, z}, {x + kStep, 0, z + kStep}, enName(kMud));
        }
    fine->compactCells();
    // Replaces the flat ground of SetUp. This must happen before addCaster and the frame, which
    // both read the database.
    ground.landDatabase = std::move(fine);
    enEntity* carEntity = makeCar(0.0f, 0.0f);
    enEntity* groundEntity = makeGround();
    std::vector<wsDxEffectVertex> expected;
    wsDxShadow().addCaster(expected, carEntity->get3d().getShadow(), carEntity->get3d().getMatrix(), *car.bounds,
                           *ground.landDatabase);
    // Makes sure the shadow really exceeds one piece, as otherwise the splitting would not be
    // reached.
    ASSERT_GT(expected.size(), wsDxShadow::kPieceVertices);

    frame({carEntity, groundEntity});
    ASSERT_GE(draws.size(), 2u);
    std::vector<wsDxEffectVertex> drawn;
    for (const EffectDraw& draw : draws)
    {
        EXPECT_LE(draw.vertices.size(), wsDxShadow::kPieceVertices);
        EXPECT_EQ(draw.vertices.size() % 3, 0u); // whole triangles
        EXPECT_EQ(draw.texture, shadowImage.deviceTexture());
        EXPECT_EQ(draw.zWrite, 0u);
        drawn.insert(drawn.end(), draw.vertices.begin(), draw.vertices.end());
    }
    ASSERT_EQ(drawn.size(), expected.size());
    // Byte equality shows that cutting neither reorders, repeats nor drops a vertex: the pieces in
    // draw order are the whole shadow.
    EXPECT_EQ(std::memcmp(drawn.data(), expected.data(), drawn.size() * sizeof(wsDxEffectVertex)), 0);
}

// Copies the model's vertices for the instance once, as the instance's own
// copy code does, and swaps them in and out.
class CopyingInstances : public wsDxDamageCopies
{
public:
    bool makePrivateCopy(wsDxModelInstance&, wsDxModel& model) override
    {
        // The copy is made once, so later impacts add to earlier damage instead of starting from
        // the shared mesh again.
        if (!copy)
        {
            copy = std::make_unique<wsDxMesh>();
            copy->positions = model.mesh->positions;
            copy->colours = model.mesh->colours;
        }
        return true;
    }
    // A swap, so the model holds the copy and copy holds the shared mesh until the next swap.
    // useCopy followed by rebuildCopy therefore gives the model its own mesh back.
    void useCopy(wsDxModelInstance&, wsDxModel& model) override { model.mesh.swap(copy); }
    void rebuildCopy(wsDxModelInstance&, wsDxModel& model) override
    {
        ++rebuilds;
        model.mesh.swap(copy);
    }

    std::unique_ptr<wsDxMesh> copy;
    int rebuilds = 0;
};

TEST_F(EffectsFrame, damageChangesTheInstancesCopyAndEmptiesTheImpactList)
{
    for (const bool coloured : {true, false})
    {
        SCOPED_TRACE(coloured ? "with vertex colours" : "without vertex colours");
        car.mesh = std::make_unique<wsDxMesh>();
        // The vertices at 0 and 0.1 are near enough to be dented, the one at 1 is not.
        car.mesh->positions = {{0, 0, 0}, {0.1f, 0, 0}, {1, 0, 0}};
        if (coloured)
            car.mesh->colours = {0xff808080u, 0xff808080u, 0xff808080u};
        const std::vector<geF3v> undamaged = car.mesh->positions;
        CopyingInstances copies;
        // The renderer keeps this pointer across frames, but copies lives for one turn of the
        // loop, so setDamageCopies(nullptr) further down must run before the turn ends.
        root().renderer()->setDamageCopies(&copies);

        enEntity* carEntity = makeCar(0.0f, 0.0f);
        carEntity->get3d().setDamageState(std::make_unique<en3d::DamageState>());
        en3d::DamageState& damage = *carEntity->get3d().getDamageState();
        en3d::DamageState::Impact impact;
        impact.direction = {0, 1, 0};
        // 3.9 and 4.1 enclose the speed threshold: the first impact is taken off the list without
        // making a copy, the second dents the mesh.
        impact.speed = 3.9f;
        damage.impacts = {impact};
        frame({carEntity});
        EXPECT_TRUE(damage.impacts.empty()); // dropped below the threshold
        EXPECT_EQ(copies.copy, nullptr);

        impact.speed = 4.1f;
        damage.impacts = {impact};
        frame({carEntity});
        EXPECT_TRUE(damage.impacts.empty());
        EXPECT_EQ(copies.rebuilds, 1);
        ASSERT_NE(copies.copy, nullptr);
        EXPECT_EQ(car.mesh->positions, undamaged); // the shared model is untouched
        EXPECT_GT(copies.copy->positions[0].y, 0.0f);
        EXPECT_GT(copies.copy->positions[1].y, 0.0f);
        EXPECT_EQ(copies.copy->positions[2].y, 0.0f); // beyond the radius
        if (coloured)
        {
            EXPECT_NE(copies.copy->colours[0], 0xff808080u);
        }
        else
        {
            // Damage must not add colours to a mesh that has none.
            EXPECT_TRUE(copies.copy->colours.empty());
        }

        // Without copies the impacts are dropped and nothing changes.
        root().renderer()->setDamageCopies(nullptr);
        // Kept by value, since copies.copy would show any later change itself; the comparison
        // below proves that the frame without copies left it alone.
        const std::vector<geF3v> damaged = copies.copy->positions;
        damage.impacts = {impact};
        frame({carEntity});
        EXPECT_TRUE(damage.impacts.empty());
        EXPECT_EQ(copies.copy->positions, damaged);
        EXPECT_EQ(car.mesh->positions, undamaged);
        // Each turn makes its own car, so the former one is removed before the mesh it is drawn
        // with is replaced.
        enEntityManager::instance().clear();
    }
}
} // namespace
