/*
 * Checks the life of the graphics root: the services it installs at init, what shutdown takes
 * away, and how the device states come back after a lost device. The fixture starts the root on a
 * simulated Direct3D machine, so device calls, creations and refusals can be watched or forced.
 * Services are reached through process-wide singletons, which go back to do-nothing versions when
 * the root stops. The last tests swap the maker of the resource manager and must put the former
 * one back, followed by remakeResources.
 */
#include "render/frame/wsDxGraphics.h"

#include <gtest/gtest.h>

#include <cmath>

#include "collision/world/enCollisionWorld.h"
#include "collision/world/wsDxCollisionDebugDraw.h"
#include "core/collision/enCollisionServices.h"
#include "core/graphics/enHardwareServices.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "render/tests/wsDxGraphicsFixture.h"
#include "render/device/wsDxApplication.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/queries/wsDxGeometryQuery.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxModelInfo.h"
#include "render/frame/wsDxResources.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/state/wsDxStateCache.h"

namespace
{
using GraphicsRoot = wsDxGraphicsFixture;

TEST_F(GraphicsRoot, InitInstallsItsServicesAndASecondInitChangesNothing)
{
    ASSERT_TRUE(root().isInitialised());
    enHardwareServices& hardware = enHardwareServices::instance();
    EXPECT_EQ(&hardware.getRenderer(), root().renderer());
    EXPECT_EQ(&hardware.getModelInfo(), root().modelInfo());
    EXPECT_EQ(&enCollisionServices::instance().getGeometryQuery(), root().geometryQuery());
    ASSERT_NE(root().collisionWorld(), nullptr);
    EXPECT_EQ(&enCollisionServices::instance().getRegistry(), root().collisionWorld());
    EXPECT_NE(dynamic_cast<wsDxCollisionDebugDraw*>(&enCollisionServices::instance().getDebugDraw()), nullptr);
    ASSERT_NE(root().bufferPool(), nullptr);
    EXPECT_TRUE(root().bufferPool()->isHardware()); // the standard machine's device processes in hardware
    ASSERT_NE(root().stateCache(), nullptr);
    EXPECT_EQ(wsDxRendererHooks::instance().stateCache(), root().stateCache());
    ASSERT_NE(root().view(), nullptr);
    ASSERT_NE(root().drawList(), nullptr);
    ASSERT_NE(root().shaderLibrary(), nullptr);
    EXPECT_NE(root().shaderLibrary()->getShader(enName("shader/base_water_alpha")), nullptr);

    // A device made again could take the freed one's address: its serial tells.
    const std::uint32_t device = this->device()->creation().serial;
    const std::size_t creations = d3dHeadlessMachine::current().creations.size();
    wsDxHardware* renderer = root().renderer();
    // A running root answers false and leaves device and renderer as they are, so false here does
    // not mean that the root is down.
    EXPECT_FALSE(root().init(&window));
    EXPECT_EQ(this->device()->creation().serial, device);
    EXPECT_EQ(d3dHeadlessMachine::current().creations.size(), creations) << "no device asked for";
    EXPECT_EQ(root().renderer(), renderer);
    EXPECT_EQ(&hardware.getRenderer(), renderer);
}

TEST_F(GraphicsRoot, ShutdownPutsTheDoNothingServicesBack)
{
    // The installed services die with the shutdown: what is installed after it
    // is told by its type, never by comparing with a freed address.
    root().shutdown();
    EXPECT_FALSE(root().isInitialised());
    enHardware& renderer = enHardwareServices::instance().getRenderer();
    EXPECT_EQ(dynamic_cast<wsDxHardware*>(&renderer), nullptr);
    // The getters still return a usable object after shutdown. The do-nothing renderer answers
    // null for the view range, so callers have to expect that.
    EXPECT_EQ(renderer.getViewRange(), nullptr);
    enModelInfo& info = enHardwareServices::instance().getModelInfo();
    EXPECT_EQ(dynamic_cast<wsDxModelInfo*>(&info), nullptr);
    enGeometryQuery& query = enCollisionServices::instance().getGeometryQuery();
    EXPECT_EQ(dynamic_cast<wsDxGeometryQuery*>(&query), nullptr);
    EXPECT_EQ(dynamic_cast<enCollisionWorld*>(&enCollisionServices::instance().getRegistry()), nullptr);
    EXPECT_EQ(dynamic_cast<wsDxCollisionDebugDraw*>(&enCollisionServices::instance().getDebugDraw()), nullptr);
    EXPECT_EQ(root().collisionWorld(), nullptr);

    // A shutdown removes the framework too, unlike a failed toggle, after which the root is down
    // but its framework can still be asked for its mode.
    EXPECT_EQ(root().framework(), nullptr);
    EXPECT_EQ(root().getDevice(), nullptr);
    EXPECT_EQ(root().renderer(), nullptr);
    EXPECT_EQ(root().stateCache(), nullptr);
    EXPECT_EQ(root().bufferPool(), nullptr);
    EXPECT_EQ(wsDxRendererHooks::instance().stateCache(), nullptr);
    // Without a framework init is refused, and the default states send nothing.
    EXPECT_FALSE(root().init(&window));
    root().setDefaultStates();
    root().shutdown(); // twice is once
}

TEST_F(GraphicsRoot, DefaultStatesReachTheDeviceOnlyWhereTheyDifferFromTheCache)
{
    wsDxStateCache& cache = *root().stateCache();
    // Init has already sent the default states, so the cache would hold back repeated values.
    // After the reset it holds its own defaults, and the differences reach the device. Recording
    // starts after the reset, so calls made by the reset itself are not counted.
    cache.reset(); // back to the cache's defaults
    device()->startRecording();
    root().setDefaultStates();
    device()->stopRecording();

    const std::vector<std::string> calls = device()->callTexts();
    ASSERT_EQ(calls.size(), 9u) << ::testing::PrintToString(calls);
    EXPECT_EQ(calls[0], "SetTransform(3)"); // the projection; the identity view is the cache's already
    EXPECT_EQ(calls[1], "SetRenderState(137, 0)"); // lighting off; depth test and writes are on already
    EXPECT_EQ(calls[2], "SetTextureStageState(0, 5, 2)"); // alpha from the texture
    EXPECT_EQ(calls[3], "SetTextureStageState(0, 6, 0)"); // and the diffuse colour
    EXPECT_EQ(calls[4], "SetTextureStageState(0, 16, 2)");
    EXPECT_EQ(calls[5], "SetTextureStageState(0, 17, 2)");
    EXPECT_EQ(calls[6], "SetTextureStageState(0, 18, 1)");
    // Blending is source alpha against inverse source alpha, the pair that later checks read back
    // by name.
    EXPECT_EQ(calls[7], "SetRenderState(19, 5)");
    EXPECT_EQ(calls[8], "SetRenderState(20, 6)");

    // 45 degrees vertically over the 640 by 480 client area, 0.1 to 10000.
    const d3dMatrix projection = *device()->transform(d3dTransform::Projection);
    // 0.017453292 turns degrees into radians, so yScale is 1 / tan(22.5 degrees) = 2.4142, and the
    // x scale is 2.4142 * 480 / 640 = 1.8107.
    const float yScale = 1.0f / std::tan(45.0f * 0.017453292f / 2.0f);
    EXPECT_FLOAT_EQ(projection.m[1][1], yScale);
    EXPECT_FLOAT_EQ(projection.m[0][0], yScale * 480.0f / 640.0f);
    EXPECT_FLOAT_EQ(projection.m[2][2], 10000.0f / (10000.0f - 0.1f));
    // Depth runs from 0 to 1: at z = 0.1 this offset cancels the scaled z, and at z = 10000 the
    // sum is 10000, which the division by w = z turns into 1.
    EXPECT_FLOAT_EQ(projection.m[3][2], -0.1f * 10000.0f / (10000.0f - 0.1f));

    // A second time the cache's reset first restores, the sets then repeat:
    // the device ends in the same states.
    root().setDefaultStates();
    EXPECT_EQ(device()->renderState(d3dRenderState::Lighting), 0u);
    EXPECT_EQ(device()->renderState(d3dRenderState::DestBlend), d3dBlend::InvSrcAlpha);
}

TEST_F(GraphicsRoot, ToggleFullscreenRebuildsTheDeviceAndWritesTheMode)
{
    const enName fullscreen("DirectX/Mode/Fullscreen");
    // The windowed device is freed by the toggle, so its address may come back.
    const std::uint32_t windowedDevice = device()->creation().serial;
    // setFullscreen records the wanted mode; the device is rebuilt by the toggle that follows.
    ASSERT_TRUE(root().displaySettings().setFullscreen(true));
    ASSERT_TRUE(root().toggleFullscreen());
    EXPECT_TRUE(root().isInitialised());
    ASSERT_NE(device(), nullptr);
    // Serials grow from device to device, so a greater one proves that a new device was made.
    EXPECT_GT(device()->creation().serial, windowedDevice);
    EXPECT_FALSE(root().framework()->windowed());
    EXPECT_FALSE(device()->presentParameters().windowed);
    EXPECT_TRUE(enBroker::instance().getBool(fullscreen));
    EXPECT_EQ(&enHardwareServices::instance().getRenderer(), root().renderer());

    ASSERT_TRUE(root().displaySettings().setFullscreen(false));
    ASSERT_TRUE(root().toggleFullscreen());
    EXPECT_TRUE(root().framework()->windowed());
    EXPECT_FALSE(enBroker::instance().getBool(fullscreen));
    EXPECT_TRUE(boxes.requests().empty());
}

TEST_F(GraphicsRoot, DeviceLossReleasesTheDynamicBuffersAndTheResetRestoresTheDefaultStates)
{
    root().bufferPool()->getDynamicVertexBuffer(0);
    ASSERT_EQ(root().bufferPool()->dynamicBufferCount(), 1u);
    // A lost device makes prepareFrame return non-zero while it cannot be reset. Once the reset is
    // allowed, the next call carries it out and returns 0.
    device()->loseDevice();
    EXPECT_NE(root().framework()->prepareFrame(), 0);
    device()->allowReset();
    EXPECT_EQ(root().framework()->prepareFrame(), 0);
    // Direct3D 8 cannot reset a device while default-pool resources are held, so the dynamic
    // buffers have to be given up before the reset.
    EXPECT_EQ(root().bufferPool()->dynamicBufferCount(), 0u);
    EXPECT_EQ(device()->renderState(d3dRenderState::Lighting), 0u) << "default states set again after the reset";
    EXPECT_EQ(device()->renderState(d3dRenderState::SrcBlend), d3dBlend::SrcAlpha);
}
TEST_F(GraphicsRoot, ToggleThatCannotMakeADeviceLeavesTheRootDown)
{
    // The failure may raise a message box; the queued answer is ready for it.
    boxes.queueAnswer(win32::MessageBoxAnswer::Ok);
    d3dHeadlessMachine::current().refuseDevice = [](const d3dHeadlessCreation&) { return d3dError::NotAvailable; };
    ASSERT_TRUE(root().displaySettings().setFullscreen(true));
    EXPECT_FALSE(root().toggleFullscreen());
    EXPECT_FALSE(root().isInitialised());
    EXPECT_EQ(root().renderer(), nullptr);
    EXPECT_EQ(dynamic_cast<wsDxHardware*>(&enHardwareServices::instance().getRenderer()), nullptr);
    // Compared with the framework's mode rather than a fixed value: what counts is that the stored
    // mode and the framework agree after the failure.
    EXPECT_EQ(enBroker::instance().getBool(enName("DirectX/Mode/Fullscreen")), !root().framework()->windowed());
    d3dHeadlessMachine::current().refuseDevice = nullptr;
}

TEST_F(GraphicsRoot, ShutdownDropsTheRenderObjectsOfEntities)
{
    // The test holds a plain pointer and leaves disposal to the manager's clear() below. The
    // entity must outlive the shutdown, as its controller is read afterwards.
    auto* entity = new enEntity();
    entity->set2d(std::make_unique<en2d>());
    entity->get2d()->setController(std::make_unique<enPoseKeeper>());
    enEntityManager::instance().tick(); // the entity leaves the make list
    root().shutdown();
    // The entity and its 2d part stay; the controller is dropped, so it cannot reach for a device
    // that is gone.
    EXPECT_EQ(entity->get2d()->getController(), nullptr);
    enEntityManager::instance().clear();
}
} // namespace

namespace
{
// Notes, when flushed, whether the renderer is already out of reach and
// whether the device state is still there.
struct FlushWitness final : wsDxResources
{
    wsDxModel* getModel(enName) override { return nullptr; }
    const enImageBankData* getImageBank(enName) override { return nullptr; }
    wsDxTexture* getTexture(std::uint32_t) override { return nullptr; }
    void preloadEntities() override {}
    void loadSceneHints(enName) override {}
    void flush() override
    {
        ++flushes;
        // The cast gives null once the do-nothing renderer is installed, so true means that the
        // real one can no longer be reached.
        rendererWasNull = dynamic_cast<wsDxHardware*>(&enHardwareServices::instance().getRenderer()) == nullptr;
        deviceStateWasThere = wsDxGraphics::instance().deviceState() != nullptr;
    }

    // Static, so the test can read them without holding the object the maker returned. They carry
    // over from one run to the next, hence the count is set to 0 first.
    static inline int flushes = 0;
    static inline bool rendererWasNull = false;
    static inline bool deviceStateWasThere = false;
};

TEST_F(GraphicsRoot, ShutdownFlushesTheResourcesAfterTheRendererGoesAndBeforeTheDevice)
{
    FlushWitness::flushes = 0;
    const wsDxResources::Maker previous =
        wsDxResources::installMaker([] { return std::make_unique<FlushWitness>(); });
    // A new maker takes effect with remakeResources; until then the root keeps the object made by
    // the former one.
    root().remakeResources();
    wsDxResources* made = root().resources();

    root().shutdown();
    EXPECT_EQ(FlushWitness::flushes, 1);
    EXPECT_TRUE(FlushWitness::rendererWasNull);
    EXPECT_TRUE(FlushWitness::deviceStateWasThere);
    EXPECT_EQ(root().resources(), made); // kept across the shut-down
    root().shutdown();
    EXPECT_EQ(FlushWitness::flushes, 1); // nothing more when not initialised

    // Restore the maker first, then remake: the other order would leave a FlushWitness in the
    // root.
    wsDxResources::installMaker(previous);
    root().remakeResources();
}

TEST_F(GraphicsRoot, WithoutAMakerTheResourcesAnswerNullAndSayItOnce)
{
    const wsDxResources::Maker previous = wsDxResources::installMaker(nullptr);
    root().remakeResources();
    // The capture starts after the remake, so what it compares is the output of the three lookups:
    // they give one line between them, not three.
    enLogCapture log;
    wsDxResources& resources = *root().resources();
    EXPECT_EQ(resources.getModel(enName("cars\\rally1")), nullptr);
    EXPECT_EQ(resources.getTexture(1), nullptr);
    EXPECT_EQ(resources.getImageBank(enName("font")), nullptr);
    EXPECT_EQ(log.text(), "wsDxGraphics: no resource manager - models, textures and image banks are absent\n");

    wsDxResources::installMaker(previous);
    root().remakeResources();
}
} // namespace
