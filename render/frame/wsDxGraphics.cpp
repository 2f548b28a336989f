/*
 * Builds, wires up and tears down the renderer around one Direct3D device. The constructor makes
 * what can exist without a device; init makes the device and then the objects that draw through
 * it, and shutdown removes them again, dependents before what they use where one reaches into the
 * other. m_initialised marks the span in between and gates shutdown, makeFramework and
 * setDefaultStates. A mode switch is a full round: shutdown, makeFramework, init.
 */
#include "render/frame/wsDxGraphics.h"

#include "collision/world/enCollisionWorld.h"
#include "collision/world/wsDxCollisionDebugDraw.h"
#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/graphics/enHardwareServices.h"
#include "core/collision/enSurfaceCache.h"
#include "framework/entities/enEntityManager.h"
#include "framework/shell/wsWindow.h"
#include "platform/d3dx/d3dxMatrix.h"
#include "render/device/wsDxApplication.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/state/wsDxDeviceState.h"
#include "render/device/wsDxDisplaySettings.h"
#include "render/frame/wsDxDrawList.h"
#include "render/queries/wsDxGeometryQuery.h"
#include "render/queries/wsDxModelCollisionSource.h"
#include "render/queries/wsDxModelHitSource.h"
#include "render/queries/wsDxGroundSource.h"
#include "render/frame/wsDxHardware.h"
#include "render/model/wsDxModelInfo.h"
#include "render/device/wsDxRendererHooks.h"
#include "render/frame/wsDxResources.h"
#include "render/effects/wsDxParticleShaders.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/shaders/wsDxShaderMeshBuilder.h"
#include "core/services/enServiceSlot.h"
#include "render/state/wsDxStateCache.h"
#include "render/frame/wsDxView.h"

namespace
{
constexpr float kDegreesToRadians = 0.017453292f;
constexpr std::uint32_t kHardwareProcessing = d3dCreate::HardwareVertexProcessing | d3dCreate::MixedVertexProcessing;

// Kept apart from the static in instance() so that existing() can look without making the root.
wsDxGraphics*& madeRoot()
{
    static wsDxGraphics* root = nullptr;
    return root;
}

const enName& fullscreenPath()
{
    static const enName path("DirectX/Mode/Fullscreen");
    return path;
}
} // namespace

wsDxGraphics& wsDxGraphics::instance()
{
    // Never destroyed: its framework talks to the window system, which may
    // be gone when statics are destroyed at exit.
    static wsDxGraphics* const root = [] {
        wsDxGraphics* const made = new wsDxGraphics;
        // Set after the constructor has returned, so existing() still answers null while the root
        // is being built.
        madeRoot() = made;
        return made;
    }();
    return *root;
}

wsDxGraphics* wsDxGraphics::existing()
{
    return madeRoot();
}

// The members here are initialised in the order the class declares them, m_resources before
// m_ground, which takes its pointer. The framework follows in the body because the display
// settings bind to its device list.
wsDxGraphics::wsDxGraphics()
    : m_resources(wsDxResources::make()), m_ground(std::make_unique<wsDxGroundSource>(m_resources.get())),
      m_displaySettings(std::make_unique<wsDxDisplaySettings>())
{
    enSurfaceCache::instance().installGroundSource(m_ground.get());
    m_framework = std::make_unique<wsDxApplication>(true);
    m_displaySettings->bind(m_framework->deviceList(), true);
    fillHooks();
}

wsDxGraphics::~wsDxGraphics()
{
    shutdown();
    // Leave a source that someone installed after ours in place.
    enSurfaceCache& surfaces = enSurfaceCache::instance();
    // Installing null hands back the source in place, which is the only way used here to see whose
    // it is.
    enGroundSource* const installed = surfaces.installGroundSource(nullptr);
    if (installed != m_ground.get())
        surfaces.installGroundSource(installed);
    // shutdown returns early on a root that was not initialised, and then the framework is still
    // here.
    m_framework.reset();
    wsDxRendererHooks& hooks = wsDxRendererHooks::instance();
    // These hooks capture this, so they must be emptied before the root is gone.
    hooks.setDefaultStates = nullptr;
    hooks.stateCache = nullptr;
    hooks.releaseAllBuffers = nullptr;
    hooks.releaseDynamicBuffers = nullptr;
}

// The hooks look at the members when they are called, not when they are filled. They can therefore
// be installed before a device exists, and stay usable across a shutdown: the cache hook then
// gives null and the buffer hooks do nothing.
void wsDxGraphics::fillHooks()
{
    wsDxRendererHooks& hooks = wsDxRendererHooks::instance();
    hooks.setDefaultStates = [this] { setDefaultStates(); };
    hooks.stateCache = [this] { return stateCache(); };
    hooks.releaseAllBuffers = [this] {
        if (m_bufferPool)
            m_bufferPool->releaseAll();
    };
    hooks.releaseDynamicBuffers = [this] {
        if (m_bufferPool)
            m_bufferPool->releaseDynamicBuffers();
    };
}

d3dDevice* wsDxGraphics::getDevice() const
{
    return m_framework ? m_framework->device() : nullptr;
}

wsDxStateCache* wsDxGraphics::stateCache() const
{
    return m_deviceState ? &m_deviceState->stateCache() : nullptr;
}

bool wsDxGraphics::init(wsWindow* window)
{
    if (m_initialised)
        return false;
    m_window = window;
    fillHooks();
    if (!m_framework || !window)
        return false;
    // Nothing of the root is made before the device, so a failure has
    // nothing to undo; the framework reports it in its message box.
    if (d3dFailed(m_framework->createWindow(window->handle())))
    {
        shutdown();
        return false;
    }
    const win32::Size client = window->getClientSize();
    // The client size goes into the settings before createDevice reads them.
    m_displaySettings->takeWindowSize(client.width, client.height);
    if (d3dFailed(m_framework->createDevice(*m_displaySettings)))
    {
        shutdown();
        return false;
    }
    // Set before the objects below are made, because setDefaultStates at the end does nothing
    // without it.
    m_initialised = true;

    m_geometryQuery = std::make_unique<wsDxGeometryQuery>();
    // The sources ask for the resource manager at each use instead of keeping a pointer, so
    // remakeResources can replace it without telling them.
    m_hitSource = std::make_unique<wsDxModelHitSource>([this]() { return m_resources.get(); });
    m_geometryQuery->setModelSource(m_hitSource.get());
    m_collisionSource = std::make_unique<wsDxModelCollisionSource>([this]() { return m_resources.get(); });
    m_collisionWorld = std::make_unique<enCollisionWorld>(m_collisionSource.get());
    m_collisionDraw = std::make_unique<wsDxCollisionDebugDraw>(*m_collisionWorld);
    enCollisionServices& collision = enCollisionServices::instance();
    // Installed once the query, the world and its drawer all exist, since engine code can reach
    // them from here on.
    collision.installGeometryQuery(m_geometryQuery.get());
    collision.installRegistry(m_collisionWorld.get());
    collision.installDebugDraw(m_collisionDraw.get());

    m_renderer = std::make_unique<wsDxHardware>();
    m_modelInfo = std::make_unique<wsDxModelInfo>();
    enHardwareServices::instance().install(m_renderer.get(), m_modelInfo.get());

    d3dDevice* device = m_framework->device();
    m_deviceState = std::make_unique<wsDxDeviceState>(device);
    // Either of the two flags, hardware or mixed processing, makes the pool's second argument
    // true.
    m_bufferPool =
        std::make_unique<wsDxBufferPool>(device, (m_framework->behaviourFlags() & kHardwareProcessing) != 0);
    // The library takes the state cache and the mesh builder takes the library and the pool, which
    // fixes the order of these steps.
    m_shaderLibrary = std::make_unique<wsDxShaderLibrary>(m_deviceState->stateCache(), m_resources.get());
    m_shaderLibrary->registerBuiltIns();
    m_meshBuilder = std::make_unique<wsDxShaderMeshBuilder>(
        wsDxSurfaceBuilder::Services{m_shaderLibrary.get(), m_bufferPool.get(), m_resources.get()});
    enServiceSlot<wsDxMeshBuilder>::instance().install(m_meshBuilder.get());
    m_particleShaders = std::make_unique<wsDxParticleShaders>();
    m_drawList = std::make_unique<wsDxDrawList>();
    m_view = std::make_unique<wsDxView>(*m_renderer, m_deviceState->stateCache());

    setDefaultStates();
    return true;
}

// Engine holders are put back to their defaults before the objects they point to are deleted, so
// no caller finds a dead pointer. The display settings, the resource manager and m_window stay,
// which is what lets toggleFullscreen start again.
void wsDxGraphics::shutdown()
{
    if (!m_initialised)
        return;
    // Runs first, while the renderer, the resources and the device still exist for whatever the
    // entities let go of.
    enEntityManager::instance().releaseGraphics();

    if (m_geometryQuery)
    {
        enCollisionServices::instance().restoreDefaults();
        m_geometryQuery.reset();
        m_hitSource.reset();
        // The drawer walks the world, and the world unpins its scenery
        // through the source.
        m_collisionDraw.reset();
        m_collisionWorld.reset();
        m_collisionSource.reset();
    }
    if (m_renderer || m_modelInfo)
    {
        enHardwareServices::instance().restoreDefaults();
        m_renderer.reset();
        m_modelInfo.reset();
    }

    // The renderer is out of reach now; its textures and draw trees go
    // while the device they live on is still there.
    m_resources->flush();

    // A builder that someone else installed after ours stays in the slot.
    if (enServiceSlot<wsDxMeshBuilder>::instance().get() == m_meshBuilder.get())
        enServiceSlot<wsDxMeshBuilder>::instance().clear();
    m_meshBuilder.reset();
    m_particleShaders.reset(); // every live particle goes with it
    m_shaderLibrary.reset();
    m_deviceState.reset();
    m_bufferPool.reset();
    m_drawList.reset();
    m_view.reset();
    m_framework.reset(); // releases the device and the graphics interface
    m_initialised = false;
}

void wsDxGraphics::remakeResources()
{
    // The ground source holds a plain pointer, so it is cleared before the old manager is deleted
    // and set again once the new one stands.
    m_ground->setResources(nullptr);
    m_resources.reset();
    m_resources = wsDxResources::make();
    if (m_shaderLibrary)
        m_shaderLibrary->setResources(m_resources.get());
    if (m_meshBuilder)
        m_meshBuilder->setResources(m_resources.get());
    m_ground->setResources(m_resources.get());
}

void wsDxGraphics::makeFramework(bool applyDefaults)
{
    if (m_initialised)
        return;
    // The old framework is deleted before the new one is made, so two never exist side by side.
    m_framework.reset();
    m_framework = std::make_unique<wsDxApplication>(true);
    m_displaySettings->bind(m_framework->deviceList(), applyDefaults);
}

bool wsDxGraphics::toggleFullscreen()
{
    // shutdown has to come first: makeFramework and init both refuse to work on an initialised
    // root.
    wsWindow* window = m_window;
    shutdown();
    makeFramework(false);
    const bool started = init(window);
    // Read from the framework and not from the settings, so the broker entry shows the mode in
    // use; without a framework it becomes false.
    const bool fullscreen = m_framework && !m_framework->windowed();
    enBroker::instance().setBool(fullscreenPath(), fullscreen);
    return started;
}

void wsDxGraphics::setDefaultStates()
{
    if (!m_initialised || !m_framework || !m_deviceState)
        return;
    wsDxStateCache& cache = m_deviceState->stateCache();
    // The cache is reset before the defaults go in, so the sets below start from its reset state.
    cache.reset();

    const win32::Size client = m_window ? m_window->getClientSize() : win32::Size{};
    // A 640 by 480 client gives 1.333; a zero height, or no window, falls back to 1 and avoids the
    // division.
    const float aspect =
        client.height > 0 ? static_cast<float>(client.width) / static_cast<float>(client.height) : 1.0f;
    d3dMatrix projection;
    d3dxMatrixPerspectiveFovLH(projection, kDefaultFieldOfView * kDegreesToRadians, aspect, kDefaultNearPlane,
                               kDefaultFarPlane);
    cache.transforms().set(d3dTransform::Projection, projection);
    cache.transforms().set(d3dTransform::View, d3dMatrix::identity());

    wsDxRenderStateCache& render = cache.renderStates();
    render.set(d3dRenderState::Lighting, d3dValue::False);
    render.set(d3dRenderState::ZWriteEnable, d3dValue::True);
    render.set(d3dRenderState::ZEnable, d3dZBuffer::On);

    wsDxTextureStageCache& stages = cache.textureStages();
    stages.set(0, d3dStageState::AlphaArg1, d3dTextureArg::Texture);
    stages.set(0, d3dStageState::AlphaArg2, d3dTextureArg::Diffuse);
    stages.set(0, d3dStageState::MagFilter, d3dFilter::Linear);
    stages.set(0, d3dStageState::MinFilter, d3dFilter::Linear);
    stages.set(0, d3dStageState::MipFilter, d3dFilter::Point);

    // Only the blend factors are set here; switching blending on is left to the drawing code, as
    // set2dStates does.
    render.set(d3dRenderState::SrcBlend, d3dBlend::SrcAlpha);
    render.set(d3dRenderState::DestBlend, d3dBlend::InvSrcAlpha);
}
