/*
 * Draws a frame from the engine's calls: beginFrame, then for each view beginView, setCamera,
 * applyView, drawEntity per entity and endView, and last endFrame. beginFrame decides in m_drawing
 * whether the device can be used, and the other steps of the frame do nothing when it is false.
 * Entity drawing also gathers shadow casters, receivers and track owners, which endView draws over
 * the flushed meshes. Screen-level 2D parts wait in m_deferred2d until endFrame, so they lie over
 * all views.
 */
#include "render/frame/wsDxHardware.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "core/broker/enBroker.h"
#include "core/graphics/enImageBankData.h"
#include "core/text/enLog.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/scene/enSceneListenerList.h"
#include "framework/entities/enEntity.h"
#include "framework/app/wsSubsystems.h"
#include "framework/shell/wsWindow.h"
#include "platform/d3d8/d3dDevice.h"
#include "platform/win32/MultimediaTime.h"
#include "render/frame/wsDx2dTransform.h"
#include "render/device/wsDxApplication.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/effects/wsDxDamageCopies.h"
#include "render/frame/wsDxDrawList.h"
#include "render/frame/wsDxGraphics.h"
#include "render/effects/wsDxParticleShaders.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelInstance.h"
#include "render/frame/wsDxResources.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/state/wsDxStateCache.h"
#include "render/buffers/wsDxTexture.h"
#include "render/effects/wsDxTyreTrackRenderer.h"
#include "render/frame/wsDxVideoPicture.h"
#include "render/frame/wsDxView.h"

namespace
{
constexpr int kViewRangeModes = 3;
constexpr std::int32_t kDefaultViewRangeMode = 2;
constexpr float kMillisecondsPerSecond = 1000.0f;
constexpr float kPixelCentre = 0.5f; // glyph corners fall on pixel centres

// The stage and render states of 2D drawing, in the order they are set.
void set2dStates(wsDxStateCache& cache, bool zBuffered)
{
    wsDxRenderStateCache& render = cache.renderStates();
    wsDxTextureStageCache& stages = cache.textureStages();
    render.set(d3dRenderState::Lighting, d3dValue::False);
    stages.set(0, d3dStageState::ColourArg1, d3dTextureArg::Diffuse);
    stages.set(0, d3dStageState::ColourArg2, d3dTextureArg::Texture);
    stages.set(0, d3dStageState::ColourOp, d3dTextureOp::Modulate);
    stages.set(0, d3dStageState::AlphaArg1, d3dTextureArg::Diffuse);
    stages.set(0, d3dStageState::AlphaArg2, d3dTextureArg::Texture);
    stages.set(0, d3dStageState::AlphaOp, d3dTextureOp::Modulate);
    stages.set(1, d3dStageState::ColourOp, d3dTextureOp::Disable);
    stages.set(1, d3dStageState::AlphaOp, d3dTextureOp::Disable);
    stages.set(0, d3dStageState::AddressU, d3dAddress::Clamp);
    stages.set(0, d3dStageState::AddressV, d3dAddress::Clamp);
    render.set(d3dRenderState::AlphaBlendEnable, d3dValue::True);
    render.set(d3dRenderState::SrcBlend, d3dBlend::SrcAlpha);
    render.set(d3dRenderState::DestBlend, d3dBlend::InvSrcAlpha);
    render.set(d3dRenderState::ZEnable, zBuffered ? d3dZBuffer::On : d3dZBuffer::Off);
}

// One corner of a glyph triangle: position, diffuse, one texture set.
struct GlyphVertex
{
    float x, y, z;
    std::uint32_t colour; // 0xAARRGGBB
    float u, v;
};
// The layout has to match the vertex format set before drawing: 12 bytes of position, 4 of diffuse
// and 8 for one texture set make 24.
static_assert(sizeof(GlyphVertex) == 24);
static_assert(offsetof(GlyphVertex, colour) == 12 && offsetof(GlyphVertex, u) == 16);

// A quad of the video picture: corners in the 640 x 480 screen space, y up.
struct VideoQuad
{
    float left, bottom, right, top;
    float uRight, vBottom, vTop; // u runs from 0
};
constexpr float kTileSide = 256.0f;
constexpr float kScreenWidth = 640.0f;
constexpr float kScreenHeight = 480.0f;
constexpr std::uint32_t kDxHardwareWhite = 0xFFFFFFFFu;
constexpr char kVideoShader[] = "shader/default";

// The six tiles: row 0 left to right, then row 1; the third column shows half its tile.
constexpr VideoQuad kTileQuads[wsDxVideoPicture::kTiles] = {
    {0, 0, kTileSide, kTileSide, 1.0f, 0.0f, 1.0f},
    {kTileSide, 0, 2 * kTileSide, kTileSide, 1.0f, 0.0f, 1.0f},
    {2 * kTileSide, 0, 3 * kTileSide, kTileSide, 0.5f, 0.0f, 1.0f},
    {0, kTileSide, kTileSide, 2 * kTileSide, 1.0f, 0.0f, 1.0f},
    {kTileSide, kTileSide, 2 * kTileSide, 2 * kTileSide, 1.0f, 0.0f, 1.0f},
    {2 * kTileSide, kTileSide, 3 * kTileSide, 2 * kTileSide, 0.5f, 0.0f, 1.0f},
};

void setFilters(wsDxStateCache& cache, std::uint32_t mag, std::uint32_t min, std::uint32_t mip)
{
    cache.textureStages().set(0, d3dStageState::MagFilter, mag);
    cache.textureStages().set(0, d3dStageState::MinFilter, min);
    cache.textureStages().set(0, d3dStageState::MipFilter, mip);
}
} // namespace

wsDxHardware::wsDxHardware() : m_damageCopies(&wsDxDamageCopies::instanceCopies())
{
    enViewRange range;
    range.mode = kDefaultViewRangeMode;
    setViewRange(range);
}

// The receivers hold pins on models, which must go back while the resource manager is there;
// wsDxGraphics deletes the renderer before it flushes the resources.
wsDxHardware::~wsDxHardware()
{
    clearReceivers();
}

// Null selects the absent() object, so applyDamage can use m_damageCopies without testing it.
void wsDxHardware::setDamageCopies(wsDxDamageCopies* copies)
{
    m_damageCopies = copies != nullptr ? copies : &wsDxDamageCopies::absent();
}

void wsDxHardware::beginFrame(float factor)
{
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxApplication* framework = root.framework();
    m_drawing = root.isInitialised() && framework && framework->prepareFrame() == 0;
    if (!m_drawing)
        return;

    enBroker& broker = enBroker::instance();
    m_editorsOpen = broker.isDefined(m_editorsOpenPath) && broker.getInt(m_editorsOpenPath) != 0;
    // The rate is measured from the first frame that is really drawn, not from the time the
    // renderer was made.
    if (!m_rateStarted)
    {
        m_rateStarted = true;
        m_rateStart = win32::timeGetTime();
        m_frameCount = 0;
    }

    wsDxStateCache& cache = *root.stateCache();
    cache.restoreLevel(0);
    cache.setShader(enName());
    d3dDevice* device = root.getDevice();
    device->clear(d3dClear::Target | d3dClear::ZBuffer, kClearColour, 1.0f, 0);
    device->beginScene();

    // Makes the first entity of another priority trigger a flush, which finds the list empty and
    // costs nothing.
    m_drawPriority = -1;
    m_factor = factor;
    m_deferred2d.clear();
}

// Receivers, track owners and queued meshes belong to one view and start empty here. The casters
// are kept, since gatherShadows relies on those found in earlier views and frames.
void wsDxHardware::beginView()
{
    if (!m_drawing)
        return;
    clearReceivers();
    m_trackOwners.clear();
    wsDxGraphics::instance().drawList()->clear();
}

void wsDxHardware::setCamera(enCamera* camera)
{
    if (wsDxView* view = wsDxGraphics::instance().view())
        view->setCamera(camera);
}

enCamera* wsDxHardware::getCamera()
{
    const wsDxView* view = wsDxGraphics::instance().view();
    return view ? view->getCamera() : nullptr;
}

void wsDxHardware::applyView()
{
    if (!m_drawing)
        return;
    // No null test is needed: m_drawing is true only for an initialised root, and that has a view.
    wsDxGraphics::instance().view()->applyViewport();
}

void wsDxHardware::drawEntity(enEntity* entity, bool firstView)
{
    if (!m_drawing || !entity)
        return;
    // The list sorts only within one priority, so a change of priority draws what is waiting.
    // Priorities 1, 1, 2 flush before the first entity (nothing waiting) and before the third;
    // endView flushes the last group. Entities should therefore arrive grouped by priority, or the
    // sorting is cut into small pieces.
    if (entity->getDrawPriority() != m_drawPriority)
    {
        wsDxGraphics::instance().drawList()->flush();
        m_drawPriority = entity->getDrawPriority();
    }
    drawEn3d(*entity);
    if (entity->get2d())
        drawEn2d(*entity, firstView, false);
}

// Gives null for no part, no model name, or a model that is not found or has no bounds. The result
// belongs to the model and is not for the caller to keep or delete.
const wsDxModelBounds* wsDxHardware::getModelBounds(en3d* part)
{
    if (part == nullptr || part->getModelName() == enName())
        return nullptr;
    wsDxResources* resources = wsDxGraphics::instance().resources();
    const wsDxModel* model = resources != nullptr ? m_boundsModels.find(*resources, part->getModelName()) : nullptr;
    return model != nullptr ? model->bounds.get() : nullptr;
}

// The order matters: interpolate comes before drawModel, which reads instance.world, and damage is
// applied before the draw because it can exchange the model's mesh for the instance's own copy.
// Shadows and tracks are gathered only for parts that get this far, so a hidden part neither casts
// nor receives.
void wsDxHardware::drawEn3d(enEntity& entity)
{
    en3d& part = entity.get3d();
    wsDxModel* model = modelToDraw(part);
    if (model == nullptr)
        return;
    wsDxModelInstance& instance = instanceFor(part, model);
    instance.interpolate(entity, m_factor);
    applyDamage(part, *model, &instance);
    prepareInstance(instance, part);
    drawModel(*model, instance, part);
    gatherShadows(entity, *model);
    gatherTrackOwner(entity);
}

wsDxModel* wsDxHardware::modelToDraw(const en3d& part) const
{
    if (!(part.flags & en3d::kVisible) || part.getModelName() == enName())
        return nullptr;
    wsDxResources* resources = wsDxGraphics::instance().resources();
    return resources != nullptr ? resources->getModel(part.getModelName()) : nullptr;
}

wsDxModelInstance& wsDxHardware::instanceFor(en3d& part, wsDxModel* model)
{
    // A part with no instance, or with one of another kind, gets a new one, which the part then
    // owns.
    auto* instance = dynamic_cast<wsDxModelInstance*>(part.getModelInstance());
    if (instance == nullptr)
    {
        auto made = std::make_unique<wsDxModelInstance>((part.flags & en3d::kFogAllowed) != 0);
        // Starting from the current matrix gives the first blend two equal ends, so a new part
        // does not sweep in from somewhere else.
        made->previousPose = part.getMatrix();
        instance = made.get();
        // The plain pointer was taken before this move, which leaves made empty.
        part.setModelInstance(std::move(made));
    }
    instance->holdModel(part.getModelName(), model);
    return *instance;
}

void wsDxHardware::prepareInstance(wsDxModelInstance& instance, const en3d& part)
{
    instance.fraction = m_factor;
    instance.animation = part.getAnimation();
    instance.depthTest = (part.flags & en3d::kZBuffered) != 0 ? 1 : 0;
    instance.part = &part;
    instance.camera = getCamera();
}

void wsDxHardware::drawModel(wsDxModel& model, wsDxModelInstance& instance, en3d& part)
{
    // A part that asks to be drawn without the view test is never culled.
    const int cullMode = part.cullingMode != 0 ? wsDxModel::kCullNever : part.draw2d;
    // The current part and instance are set just around the draw and cleared after it, so no
    // pointer to them lingers between entities.
    setCurrentModel(nullptr, &part);
    setCurrentInstance(&instance);
    model.draw(instance, instance.world, instance.camera, cullMode, m_viewRange.farDistance, *this);
    setCurrentInstance(nullptr);
    setCurrentModel(nullptr, nullptr);
}

// Turns the impacts collected since the last draw into dents on the instance's private mesh, so
// other instances of the model keep their shape. The impacts are cleared at the end in any case:
// those under the threshold are dropped and do not add up over frames.
void wsDxHardware::applyDamage(en3d& part, wsDxModel& model, wsDxModelInstance* instance)
{
    en3d::DamageState* damage = part.getDamageState();
    if (damage == nullptr)
        return;
    m_damage.readSettings();
    // The copy is asked for last, so an instance without a strong enough impact never costs one.
    if (instance != nullptr && m_damage.anyImpactAboveThreshold(damage->impacts) &&
        m_damageCopies->makePrivateCopy(*instance, model))
    {
        // Taken before useCopy, which can change model.mesh; the dents are worked out from this
        // undamaged mesh and written to the copy. If both pointers are the same there is no
        // private mesh, and nothing is dented.
        wsDxMesh* own = model.mesh.get();
        m_damageCopies->useCopy(*instance, model);
        wsDxMesh* copy = model.mesh.get();
        if (own != nullptr && copy != nullptr && copy != own)
        {
            // Mended: a mesh without vertex colours still dents.
            const wsDxDamageVertices undamaged{own->positions.data(), own->colours.data(),
                                               static_cast<int>(own->positions.size()),
                                               static_cast<int>(own->colours.size())};
            wsDxDamageVertices current{copy->positions.data(), copy->colours.data(),
                                       static_cast<int>(copy->positions.size()),
                                       static_cast<int>(copy->colours.size())};
            m_damage.apply(undamaged, current, damage->impacts);
        }
        m_damageCopies->rebuildCopy(*instance, model);
    }
    damage->impacts.clear();
}

// Casters are kept across views and frames as references that turn false when the entity is gone.
// A receiver counts only once some caster is known, so land drawn before the very first caster
// gets its shadow from the next view or frame on.
void wsDxHardware::gatherShadows(enEntity& entity, wsDxModel& model)
{
    const en3d::ShadowRecord* shadow = entity.get3d().getShadow();
    if (shadow == nullptr)
        return;
    if (shadow->casts != 0)
    {
        // Dead references are swept before adding, and the search below keeps an entity that is
        // drawn in several views from being listed twice.
        std::erase_if(m_casters, [](const enEntityRef& caster) { return !caster; });
        if (std::none_of(m_casters.begin(), m_casters.end(),
                         [&](const enEntityRef& caster) { return caster.get() == &entity; }))
            m_casters.emplace_back(&entity);
    }
    // Tested one by one and not by the list's size, because the sweep above runs only for entities
    // that cast.
    const bool anyCaster =
        std::any_of(m_casters.begin(), m_casters.end(), [](const enEntityRef& caster) { return bool(caster); });
    if (shadow->receives != 0 && model.landDatabase != nullptr && anyCaster)
    {
        const enName name = entity.get3d().getModelName();
        // The receiver list holds a plain model pointer until the view's shadows are drawn, so
        // each entry takes a pin of its own, which clearReceivers gives back.
        const std::uint32_t pin = wsDxGraphics::instance().resources()->pinModel(name);
        m_receivers.push_back({&model, name, pin, &entity});
    }
}

void wsDxHardware::gatherTrackOwner(enEntity& entity)
{
    const enTyreTracks* tracks = entity.get3d().getTrackMaker();
    // A plain pointer: the entity has to live until endView has drawn its tracks.
    if (tracks != nullptr && tracks->receives)
        m_trackOwners.push_back(&entity);
}

void wsDxHardware::clearReceivers()
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    for (const ShadowReceiver& receiver : m_receivers)
        resources->unpinModel(receiver.pin);
    m_receivers.clear();
}

// Draws one 2D part, or puts it off. A part in kDrawOnFrame mode is only queued unless drawNow is
// set, and endFrame makes that second call. The queue holds plain pointers, so such an entity must
// not be deleted before the frame ends.
void wsDxHardware::drawEn2d(enEntity& entity, bool firstView, bool drawNow)
{
    en2d* part = entity.get2d();
    if (!part || !(part->flags & en2d::kVisible))
        return;
    if (part->drawMode == en2d::kDrawOnFrame && !drawNow)
    {
        // With two views the part still enters the queue once; otherwise endFrame would draw it
        // twice and a translucent part would look denser.
        if (firstView)
            m_deferred2d.push_back(&entity);
        return;
    }

    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxStateCache& cache = *root.stateCache();
    wsDxView& view = *root.view();
    cache.restoreLevel(1);
    cache.restoreLevel(2);
    cache.streams().setVertexShader(d3dFvf::Xyz | d3dFvf::Diffuse | d3dFvf::Tex1);
    set2dStates(cache, (part->flags & en2d::kZBuffered) != 0);
    // In-scene parts use the camera's transforms and others the fixed screen. The filters differ
    // too: minified screen text takes the nearest texel and no mip level.
    if (part->drawMode == en2d::kDrawIn3d)
    {
        view.setTransforms(0);
        setFilters(cache, d3dFilter::Linear, d3dFilter::Linear, d3dFilter::Point);
    }
    else
    {
        view.set2d();
        setFilters(cache, d3dFilter::Linear, d3dFilter::Point, d3dFilter::None);
    }

    // The transform stays with the part as its controller between frames; a part with none, or
    // with another kind, gets one that starts from its present matrix.
    auto* transform = dynamic_cast<wsDx2dTransform*>(part->getController());
    if (!transform)
    {
        auto made = std::make_unique<wsDx2dTransform>(part->matrix);
        transform = made.get();
        part->setController(std::move(made));
    }
    geF44m world;
    transform->compute(entity, m_factor, world);
    // The third render word is the view setting, the fourth the billboard type.
    view.setWorld2d(world, part->drawMode, part->renderWords[2], part->renderWords[3]);

    drawRuns(*part);

    // Undoes the clamping and blending from set2dStates, so the meshes drawn next do not inherit
    // them.
    cache.textureStages().set(0, d3dStageState::AddressU, d3dAddress::Wrap);
    cache.textureStages().set(0, d3dStageState::AddressV, d3dAddress::Wrap);
    cache.renderStates().set(d3dRenderState::AlphaBlendEnable, d3dValue::False);
}

void wsDxHardware::drawRuns(const en2d& part)
{
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxStateCache& cache = *root.stateCache();
    wsDxResources& resources = *root.resources();
    wsDxDynamicBuffer* buffer = root.bufferPool()->getDynamicVertexBuffer(0);
    // The pen position lives outside the run loop, so a run that follows goes on where the one
    // before ended. A run at (10, 20) starts at (9.5, 20.5); a glyph corner (4, 8) lands at (13.5,
    // 12.5), since corners count downward, and a frame 12 wide moves the pen to 21.5.
    geF3v offset{-kPixelCentre, kPixelCentre, 0.0f};
    for (const en2dRun& run : part.getRuns())
    {
        // A run whose bank is unnamed or not found is skipped before its position is read, so a
        // following run continues from the pen's earlier place.
        const enImageBankData* bank = run.imageBank == enName() ? nullptr : resources.getImageBank(run.imageBank);
        if (!bank)
            continue;
        if (!run.follows)
            offset = {run.position.x - kPixelCentre, run.position.y + kPixelCentre, run.position.z};
        // Part and run colours multiply channel by channel; 1.0 times 0.5 packs as 127.
        const std::uint32_t colour = wsDxDebugPrimitiveDrawer::packColour(
            part.colour.x * run.colour.x, part.colour.y * run.colour.y, part.colour.z * run.colour.z,
            part.colour.w * run.colour.w);
        for (const std::uint16_t code : run.codes)
        {
            const enImageBankData::Frame* frame = bank->findFrame(code);
            // A code without a frame draws nothing and takes no width.
            if (!frame)
                continue;
            for (const enImageFramePart& triangle : frame->glyph.parts())
            {
                GlyphVertex vertices[3];
                for (int i = 0; i < 3; ++i)
                    vertices[i] = {static_cast<float>(triangle.corners[i * 2]) + offset.x,
                                   offset.y - static_cast<float>(triangle.corners[i * 2 + 1]),
                                   offset.z,
                                   colour,
                                   triangle.uv[i * 2],
                                   triangle.uv[i * 2 + 1]};
                const wsDxTexture* texture = resources.getTexture(triangle.texture);
                // A texture that is not found is bound as null, so its triangle does not pick up
                // the one before it.
                cache.textures().set(0, texture ? texture->deviceTexture() : nullptr);
                std::uint32_t first = 0;
                std::uint8_t* data = buffer ? buffer->lock(sizeof(GlyphVertex), 3, first) : nullptr;
                // A failed lock loses this triangle alone; the pen still advances and the text
                // keeps its spacing.
                if (!data)
                    continue;
                std::memcpy(data, vertices, sizeof vertices);
                buffer->unlock();
                cache.streams().setStreamSource(0, buffer->buffer(), sizeof(GlyphVertex));
                // Locking returned the index of the first vertex, and the draw has to start there
                // because the buffer is shared with other drawing.
                cache.device()->drawPrimitive(d3dPrimitive::TriangleList, first, 1);
            }
            offset.x += static_cast<float>(frame->size.width);
        }
    }
}

// Answers for the last run only, even when earlier runs use other banks.
const enImageBankData* wsDxHardware::getImageBankData(en2d* part)
{
    if (!part || part->getRuns().empty())
        return nullptr;
    const enName bank = part->getRuns().back().imageBank;
    if (bank == enName())
        return nullptr;
    wsDxResources* resources = wsDxGraphics::instance().resources();
    return resources ? resources->getImageBank(bank) : nullptr;
}

void wsDxHardware::endView()
{
    if (!m_drawing)
        return;
    wsDxGraphics& root = wsDxGraphics::instance();
    // Draws the last priority group, for which no later entity came to trigger the flush. Shadows
    // and tracks need the surfaces in place first, then come the particles, and the video picture
    // covers them all.
    root.drawList()->flush();
    wsDxStateCache& cache = *root.stateCache();
    cache.restoreLevel(1);
    drawShadows();
    cache.restoreLevel(1);
    drawTracks();

    enBroker& broker = enBroker::instance();
    // Particles are on unless the broker defines the entry and it is false.
    if (!broker.isDefined(m_particlesPath) || broker.getBool(m_particlesPath))
    {
        root.view()->setTransforms(0); // the particle pass draws in the view's space
        if (wsDxParticleShaders* particles = root.particleShaders())
            particles->draw(m_factor);
    }

    if (const wsDxVideoPicture* picture = wsDxVideoPicture::installed(); picture && picture->isPlaying())
        drawVideo();
}

void wsDxHardware::drawVideo()
{
    wsDxVideoPicture* picture = wsDxVideoPicture::installed();
    if (!picture)
        return;
    picture->prepareTextures();
    // No first texture means there is no picture to show yet, and the view stays as drawn.
    if (!picture->texture(0))
        return;
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxStateCache& cache = *root.stateCache();
    cache.restoreLevel(1);
    cache.restoreLevel(2);
    root.view()->set2d();
    if (cache.setShader(enName(kVideoShader)))
        if (const wsDxShader* shader = root.shaderLibrary()->getShader(enName(kVideoShader)); shader && !shader->passes.empty())
            shader->passes.front()->apply(cache);
    wsDxDynamicBuffer* buffer = root.bufferPool()->getDynamicVertexBuffer(0);
    if (!buffer)
        return;
    cache.streams().setVertexShader(d3dFvf::Xyz | d3dFvf::Diffuse | d3dFvf::Tex1);

    const bool tiled = picture->isTiled();
    // An untiled picture fills the screen, with texture coordinates that stop at the used part of
    // its texture. v is 0 at the bottom edge and grows upward, as y does.
    const VideoQuad single{0, 0, kScreenWidth, kScreenHeight, picture->usedWidth(), 0.0f, picture->usedHeight()};
    const int quads = tiled ? wsDxVideoPicture::kTiles : 1;
    for (int i = 0; i < quads; ++i)
    {
        const VideoQuad& quad = tiled ? kTileQuads[i] : single;
        cache.textures().set(0, picture->texture(i));
        // A strip: lower left, upper left, lower right, upper right.
        const GlyphVertex corners[4] = {
            {quad.left, quad.bottom, 0.0f, kDxHardwareWhite, 0.0f, quad.vBottom},
            {quad.left, quad.top, 0.0f, kDxHardwareWhite, 0.0f, quad.vTop},
            {quad.right, quad.bottom, 0.0f, kDxHardwareWhite, quad.uRight, quad.vBottom},
            {quad.right, quad.top, 0.0f, kDxHardwareWhite, quad.uRight, quad.vTop},
        };
        std::uint32_t first = 0;
        std::uint8_t* data = buffer->lock(sizeof(GlyphVertex), 4, first);
        if (!data)
            continue;
        std::memcpy(data, corners, sizeof corners);
        buffer->unlock();
        cache.streams().setStreamSource(0, buffer->buffer(), sizeof(GlyphVertex));
        cache.textureStages().set(0, d3dStageState::AddressU, d3dAddress::Clamp);
        cache.textureStages().set(0, d3dStageState::AddressV, d3dAddress::Clamp);
        cache.restoreAll();
        // Set after restoreAll so that the call cannot undo it; the picture must cover the scene
        // whatever depth is stored there.
        cache.renderStates().set(d3dRenderState::ZEnable, d3dZBuffer::Off);
        cache.device()->drawPrimitive(d3dPrimitive::TriangleStrip, first, 2);
    }
}

void wsDxHardware::drawShadows()
{
    // Every receiver is given the whole caster list. The model pointers are still good here,
    // because the pins are held until clearReceivers.
    for (const ShadowReceiver& receiver : m_receivers)
        m_shadow.drawOnReceiver(m_casters, *receiver.model, *receiver.entity, m_factor);
}

void wsDxHardware::drawTracks()
{
    for (enEntity* owner : m_trackOwners)
        wsDxTyreTrackRenderer::instance().drawFor(owner->get3d());
}

void wsDxHardware::endFrame()
{
    if (!m_drawing)
        return;
    // Runs after the last view, with drawNow set so that the parts are drawn and not queued again.
    for (enEntity* entity : m_deferred2d)
        drawEn2d(*entity, true, true);
    m_deferred2d.clear();

    wsDxGraphics& root = wsDxGraphics::instance();
    if (enDebugPrimitives::instance().getCount() != 0)
    {
        // The 2D parts above can leave the screen's transforms in place, so the view's are set
        // again for the 3D primitives.
        root.view()->setTransforms(0);
        m_debugDrawer.draw(m_factor, root.view()->getCamera());
    }
    root.stateCache()->textures().reset();
    // Direct3D does not allow presenting inside a scene, so it is ended first.
    root.getDevice()->endScene();
    root.framework()->present();
    showFrameRate();
}

void wsDxHardware::showFrameRate()
{
    ++m_frameCount;
    const std::uint32_t now = win32::timeGetTime();
    // Unsigned subtraction stays right when the millisecond clock wraps: from 0xFFFFFF00 to
    // 0x00000100 is 512. The rate is an average over the interval, so 90 frames in 1500 ms show as
    // 60.00.
    const std::uint32_t elapsed = now - m_rateStart;
    if (elapsed <= kRateInterval)
        return;
    const float rate = static_cast<float>(m_frameCount) * kMillisecondsPerSecond / static_cast<float>(elapsed);
    if (wsWindow* window = wsDxGraphics::instance().window())
    {
        const char* title = wsSubsystems::instance().game().title();
        window->setTitle("%s (%.2f Hz)", title ? title : "", static_cast<double>(rate));
    }
    // The next interval starts even when there is no window to show the rate in, so the count does
    // not run on.
    m_rateStart = now;
    m_frameCount = 0;
}

void wsDxHardware::onSceneLoaded()
{
    const enName scene = enSceneListenerList::instance().currentScene();
    const char* text = scene.getText();
    logPrintf("Hardware was informed that scene [%s] has been loaded\n", text ? text : "");
    wsDxResources& resources = *wsDxGraphics::instance().resources();
    resources.preloadEntities();
    resources.loadSceneHints(scene);
}

// The near distance passed in is replaced by the fixed one. Modes 0 to 2 take their far distance
// from the table, while any other mode keeps the caller's. With fog, a far distance of 1000 and a
// fraction of 0.25 reduce to 750; the clamp keeps the result between 0 and the far distance.
void wsDxHardware::setViewRange(const enViewRange& range)
{
    m_viewRange = range;
    m_viewRange.nearDistance = kNearDistance;
    if (range.mode >= 0 && range.mode < kViewRangeModes)
        m_viewRange.farDistance = kFarDistances[range.mode];
    if (m_viewRange.fog)
    {
        m_viewRange.fraction = std::clamp(m_viewRange.fraction, 0.0f, 1.0f);
        m_viewRange.reducedFarDistance = m_viewRange.farDistance - m_viewRange.fraction * m_viewRange.farDistance;
    }
    else
    {
        m_viewRange.reducedFarDistance = m_viewRange.farDistance;
    }
}

// Also forgets the shadow casters, which nothing else here empties; after this, receivers wait
// until a caster is drawn again.
void wsDxHardware::resetViewRange()
{
    m_casters.clear();
    enViewRange range;
    range.mode = kDefaultViewRangeMode;
    setViewRange(range);
}
