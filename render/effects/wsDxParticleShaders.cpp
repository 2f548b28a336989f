/*
 * Carries particles from the entities' spawn lists into the particle system, and from there to the
 * device. update drains the lists and steps the system; draw then sorts the live particles into
 * models, queued through pooled instances and flushed first, and quads, gathered by texture and
 * visual type and written batch by batch into the shared dynamic vertex buffer. Batches hold
 * indices into the system, which hold good only until it is stepped or cleared, so each draw
 * gathers them afresh.
 */
#include "render/effects/wsDxParticleShaders.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "core/graphics/enCamera.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/effects/enParticleSystem.h"
#include "platform/d3d8/d3dDevice.h"
#include "platform/d3d8/d3dStates.h"
#include "render/buffers/wsDxBufferPool.h"
#include "render/frame/wsDxGraphics.h"
#include "render/frame/wsDxHardware.h"
#include "render/frame/wsDxDrawList.h"
#include "render/model/wsDxModel.h"
#include "render/model/wsDxModelInstance.h"
#include "render/frame/wsDxResources.h"
#include "render/shaders/wsDxShaderLibrary.h"
#include "render/state/wsDxStateCache.h"
#include "render/buffers/wsDxTexture.h"
#include "render/frame/wsDxView.h"

namespace
{
struct QuadVertex
{
    float x, y, z;
    std::uint32_t colour; // 0xAARRGGBB
    float u, v;
};
// Quads are written straight into the locked buffer, so the layout must match kVertexFormat: 12
// bytes of position, 4 of colour, 8 of texture coordinates.
static_assert(sizeof(QuadVertex) == wsDxParticleShaders::kVertexStride);
static_assert(offsetof(QuadVertex, colour) == 12 && offsetof(QuadVertex, u) == 16);

constexpr int kTickLists = 7;
constexpr std::uint32_t kBatchAlignment = 96; // bytes
constexpr int kLowestLevel = 4;               // fainter quads are not drawn
constexpr float kNearest = 1.0f;              // units in front of the camera
// A quad nearer than this many of its half sizes fades with its distance:
// one of a few metres a metre from the lens would fill the whole view at
// its full level, so a car's dust hid the road behind it.
constexpr float kFullLevelHalfSizes = 4.0f;
// Works out at 0.1: a particle of size 5 has a half size of 0.5 and is drawn 1 unit across.
constexpr float kHalfSizeScale = wsDxParticleShaders::kDrawnSizeScale / 2.0f;
constexpr float kStreakSeconds = 1.0f / 6.0f;
constexpr float kEpsilon = 1.1920929e-7f;

// By wsDxParticlePass::Kind.
constexpr const char* kVisualNames[] = {"Solid", "Blend", "Add", "Color Absorb", "Density Absorb"};
constexpr const char* kShaderNames[] = {"shader/particle_solid", "shader/particle_blend", "shader/particle_add",
                                        "shader/particle_colorabsorb", "shader/particle_densityabsorb"};
static_assert(std::size(kVisualNames) == std::size(kShaderNames));

// Render modes of a quad.
constexpr std::int32_t kRotating = 1;
constexpr std::int32_t kVelocityAligned = 2;
constexpr std::int32_t kStreak = 3;

geF3v unitOrZero(const geF3v& v)
{
    // The test is on the squared length, so vectors up to about 0.000345 long become zero instead
    // of being divided by almost nothing. A velocity-aligned quad heading straight for the eye
    // then shrinks to a point rather than getting NaN corners.
    const float squared = v.lengthSquared();
    return squared <= kEpsilon ? geF3v{} : v / std::sqrt(squared);
}

// w turned about the unit axis by the angle.
geF3v rotated(const geF3v& w, const geF3v& axis, float angle)
{
    // Rodrigues' rotation with the cross product taken as w by axis, so a positive angle turns
    // against the right-hand rule: x turned 90 degrees about z becomes -y.
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return w * c + cross(w, axis) * s + axis * ((1.0f - c) * dot(axis, w));
}

std::uint32_t levelOf(float intensity)
{
    const float scaled = intensity * 255.0f;
    // Written as a negation so that NaN gives 0 as well. The cap below comes before the cast
    // because converting a float too large for the integer is undefined; 0.5 gives 127.
    if (!(scaled > 0.0f))
        return 0;
    return static_cast<std::uint32_t>(std::min(scaled, 255.0f));
}

// The level of a quad of that half size so far in front of the lens.
std::uint32_t nearLevel(std::uint32_t level, float depth, float halfSize)
{
    const float fullFrom = kFullLevelHalfSizes * halfSize;
    // With a half size of 0.5 the fade begins at 2 units, and a level of 200 at depth 1 becomes
    // 100. A zero half size returns here for the depths drawBatch passes, which are at least 1, so
    // the division below does not meet a zero.
    if (!(depth < fullFrom))
        return level;
    return static_cast<std::uint32_t>(static_cast<float>(level) * depth / fullFrom);
}

std::uint64_t batchKey(enName texture, enName visualType)
{
    // Each id is narrowed to 32 unsigned bits before widening; a negative visual-type id would
    // otherwise be sign-extended over the texture's half of the key.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(texture.getId())) << 32) |
           static_cast<std::uint32_t>(visualType.getId());
}
} // namespace

wsDxParticleShaders::wsDxParticleShaders() : m_system(std::make_unique<enParticleSystem>())
{
    // The index into m_visualTypes doubles as the wsDxParticlePass::Kind in kindOf and drawBatch,
    // so both name tables must follow the enum's order; this checks only their length.
    static_assert(std::size(kVisualNames) == std::tuple_size_v<decltype(m_visualTypes)>);
    for (std::size_t i = 0; i < m_visualTypes.size(); ++i)
        m_visualTypes[i] = {enName(kVisualNames[i]), enName(kShaderNames[i])};
}

// Defined here because the unique pointers need the complete types of the particle system and the
// model instances to delete them.
wsDxParticleShaders::~wsDxParticleShaders() = default;

void wsDxParticleShaders::queueModel(wsDxModel& model, enName name, const geF3v& place, const enCamera* camera,
                                     float t, wsDxHardware& renderer)
{
    // The pool grows only when its instances are all in use. They sit behind pointers, so growth
    // does not move the ones the draw list already refers to.
    if (m_modelsQueued == m_modelInstances.size())
        m_modelInstances.push_back(std::make_unique<wsDxModelInstance>(true));
    wsDxModelInstance& instance = *m_modelInstances[m_modelsQueued++];
    instance.holdModel(name, &model);
    instance.world = geF44m::identity;
    instance.world.setPosition(place);
    instance.fraction = t;
    instance.camera = camera;

    // The renderer's current model, part and instance are shared state; they are saved and put
    // back so that a draw in progress around this one keeps its own.
    wsDxModel* const previousModel = renderer.currentModel();
    en3d* const previousPart = renderer.currentEn3d();
    wsDxModelInstance* const previousInstance = renderer.currentInstance();
    renderer.setCurrentModel(nullptr, nullptr);
    renderer.setCurrentInstance(&instance);
    model.draw(instance, instance.world, camera, wsDxModel::kCullSphere, renderer.viewRange().farDistance, renderer);
    renderer.setCurrentInstance(previousInstance);
    renderer.setCurrentModel(previousModel, previousPart);
}

void wsDxParticleShaders::flushModels()
{
    if (m_modelsQueued == 0)
        return;
    // The list is flushed before the instances let go of their models, because its queued items
    // still need them. Without a list the models are released all the same.
    if (wsDxDrawList* list = wsDxGraphics::instance().drawList())
        list->flush();
    for (std::size_t i = 0; i < m_modelsQueued; ++i)
        m_modelInstances[i]->holdModel(enName(), nullptr);
    m_modelsQueued = 0;
}

void wsDxParticleShaders::update()
{
    enEntityManager& entities = enEntityManager::instance();
    for (int priority = kTickLists - 1; priority >= 0; --priority)
    {
        const enEntityLink& head = entities.getEmitterList(priority);
        // The list is a ring: the walk starts after the head and ends on meeting it again, so an
        // empty list ends at once.
        for (const enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
        {
            enParticleSpawnList* emitter = link->getOwner()->getEmitter();
            enParticleSpawnList::Entry entry;
            while (emitter->takeOldest(entry))
                m_system->spawnRequest(entry.request, entry.typeIndex);
        }
    }
    // Stepped after the lists are drained, so the requests just handed over reach the system
    // before this step.
    m_system->update();
}

void wsDxParticleShaders::onSceneReset()
{
    m_system->clear();
}

wsDxParticlePass::Kind wsDxParticleShaders::kindOf(enName visualType) const
{
    for (std::size_t i = 0; i < m_visualTypes.size(); ++i)
    {
        if (m_visualTypes[i].type == visualType)
            return static_cast<wsDxParticlePass::Kind>(i);
    }
    return wsDxParticlePass::Blend;
}

std::uint32_t wsDxParticleShaders::quadColour(enName visualType, std::uint32_t level) const
{
    // Only the blend kind weighs by source alpha, so its level goes into alpha over white. The
    // adding and absorbing kinds blend by colour, so there the level scales the colour itself.
    // Level 128 gives 0x80FFFFFF for blend and 0xFF808080 for those. A level above 255 would spill
    // into the neighbouring channel.
    switch (kindOf(visualType))
    {
    case wsDxParticlePass::Solid:
        return 0xFFFFFFFFu;
    case wsDxParticlePass::Blend:
        return (level << 24) | 0x00FFFFFFu;
    default:
        return 0xFF000000u | (level << 16) | (level << 8) | level;
    }
}

void wsDxParticleShaders::draw(float t)
{
    for (auto& [key, indices] : m_batches)
        indices.clear();

    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxResources& resources = *root.resources();
    wsDxHardware* renderer = root.renderer();
    const enCamera* camera = root.view() ? root.view()->getCamera() : nullptr;
    const enParticleRecordManager& types = enParticleRecordManager::instance();

    for (int i = 0; i < m_system->getCount(); ++i)
    {
        const enParticleSystem::Particle& particle = m_system->get(i);
        if (particle.type < 0 || particle.type >= types.getCount())
            continue;
        const enParticleRecord& type = types.get(particle.type);
        // A model name wins over a texture: when the model cannot be found the particle is left
        // out, not drawn as a quad. A quad needs both a texture and a visual type.
        if (type.modelName != enName())
        {
            if (wsDxModel* model = resources.getModel(type.modelName); model && renderer)
                queueModel(*model, type.modelName, particle.position, camera, t, *renderer);
        }
        else if (type.textureName != enName() && type.visualType != enName())
        {
            m_batches[batchKey(type.textureName, type.visualType)].push_back(i);
        }
    }

    flushModels();

    wsDxStateCache* cache = root.stateCache();
    if (!cache)
        return;
    // Quad corners are computed in world space. Setting the identity after the model flush keeps a
    // transform used there from moving the quads.
    cache->transforms().set(d3dTransform::World, d3dMatrix::identity());
    if (!camera)
        return;
    for (const auto& [key, indices] : m_batches)
    {
        if (indices.empty())
            continue;
        // Texture and visual type form the batch key, so the first particle's record gives the
        // right pair for the whole batch.
        const enParticleRecord& first = types.get(m_system->get(indices.front()).type);
        drawBatch(first, t, camera->current, first.textureName, first.visualType, indices);
    }
}

void wsDxParticleShaders::drawBatch(const enParticleRecord& type, float t, const geF44m& camera, enName texture,
                                    enName visualType, const std::vector<std::int32_t>& indices)
{
    wsDxGraphics& root = wsDxGraphics::instance();
    wsDxStateCache* cache = root.stateCache();
    wsDxBufferPool* pool = root.bufferPool();
    if (!cache || !pool || indices.empty())
        return;

    const enName shaderName = m_visualTypes[kindOf(visualType)].shader;
    const wsDxShader* shader = root.shaderLibrary() ? root.shaderLibrary()->getShader(shaderName) : nullptr;
    if (cache->setShader(shaderName) && shader && !shader->passes.empty())
        shader->passes.front()->apply(*cache);

    wsDxDynamicBuffer* buffer = pool->getDynamicVertexBuffer(0);
    if (!buffer)
        return;
    cache->streams().setVertexShader(kVertexFormat);
    cache->streams().setStreamSource(0, buffer->buffer(), kVertexStride);

    wsDxResources& resources = *root.resources();
    if (const wsDxTexture* found = resources.getTexture(resources.getPlainTextureHandle(texture)))
        cache->textures().set(0, found->deviceTexture());

    buffer->align(kBatchAlignment);
    std::uint32_t firstVertex = 0;
    // Room is reserved for each index, though near or faint quads are skipped below; the drawn
    // ones are packed at the front and only they are sent.
    const auto vertexCount = static_cast<std::uint32_t>(indices.size() * kVerticesPerParticle);
    auto* vertices = reinterpret_cast<QuadVertex*>(buffer->lock(kVertexStride, vertexCount, firstVertex));
    if (!vertices)
        return;

    // Rows 0 to 2 are the camera's axes and row 3 its place. The camera looks along -axisZ, hence
    // the negated axis in the depth.
    const geF3v axisX = camera.row(0);
    const geF3v axisY = camera.row(1);
    const geF3v axisZ = camera.row(2);
    const geF3v eye = camera.row(3);
    std::uint32_t drawn = 0;
    for (const std::int32_t index : indices)
    {
        const enParticleSystem::Particle& particle = m_system->get(index);
        // Halfway between two steps, t = 0.5, a particle that went from 10 to 12 is drawn at 11.
        const geF3v p = particle.previousPosition + (particle.position - particle.previousPosition) * t;
        const float depth = dot(p - eye, -axisZ);
        // Drops what is behind the camera or closer than 1 unit; the negated test drops a NaN
        // depth too.
        if (!(depth >= kNearest))
            continue;
        const float h = kHalfSizeScale * particle.size;
        const std::uint32_t level = nearLevel(levelOf(particle.intensity), depth, std::fabs(h));
        if (level < kLowestLevel)
            continue;
        const std::uint32_t colour = quadColour(visualType, level);

        geF3v across = axisX;
        geF3v up = axisY;
        if (type.renderMode == kRotating)
        {
            across = rotated(axisX, axisZ, particle.rotationAngle);
            up = rotated(axisY, axisZ, particle.rotationAngle);
        }
        else if (type.renderMode == kVelocityAligned || type.renderMode == kStreak)
        {
            const geF3v d = p - eye;
            const geF3v e = p + particle.velocity - eye;
            // The cross product is normal to the plane through the eye, the particle and the point
            // its velocity leads to, so up follows the motion as seen on screen. Seen from
            // straight ahead, a particle moving along +y gets across = +x and up = +y.
            across = unitOrZero(cross(d, e));
            up = unitOrZero(cross(axisZ, across));
        }

        const geF3v c1 = p + up * h - across * h;
        const geF3v c2 = p + up * h + across * h;
        geF3v c3 = p - up * h - across * h;
        geF3v c4 = p - up * h + across * h;
        if (type.renderMode == kStreak)
        {
            // The far edge is moved to where the particle was a sixth of a second ago: a speed of
            // 6 puts it 1 unit behind p, while the front edge stays h ahead.
            const geF3v tail = p - particle.velocity * kStreakSeconds;
            c3 = tail - across * h;
            c4 = tail + across * h;
        }
        auto vertex = [colour](const geF3v& c, float u, float v) { return QuadVertex{c.x, c.y, c.z, colour, u, v}; };
        QuadVertex* quad = vertices + drawn * kVerticesPerParticle;
        // Two triangles, c1 c2 c3 and c2 c4 c3, share the edge c2 to c3 and wind the same way; v
        // is 1 along the up edge.
        quad[0] = vertex(c1, 0.0f, 1.0f);
        quad[1] = vertex(c2, 1.0f, 1.0f);
        quad[2] = vertex(c3, 0.0f, 0.0f);
        quad[3] = vertex(c2, 1.0f, 1.0f);
        quad[4] = vertex(c4, 1.0f, 0.0f);
        quad[5] = vertex(c3, 0.0f, 0.0f);
        ++drawn;
    }
    // Unlocked even if no quad was written. The draw counts triangles, two a quad.
    buffer->unlock();
    if (drawn > 0)
        cache->device()->drawPrimitive(d3dPrimitive::TriangleList, firstVertex, 2 * drawn);
}
