#pragma once
// The renderer's particle stage: owns the one particle system, feeds it the
// entities' pending spawn requests and steps it once per fixed step, and at
// the end of each view draws the live particles: a type with a model as
// that model (each particle its own instance, queued and then flushed
// through the draw list once), every other one as a camera-facing textured
// quad batched by texture and visual type, one draw call per batch. A scene
// emptied drops every live particle: the smoke of a race that ended is not
// drawn over the menus that follow it. Made by the graphics root after the
// shader library; main thread only.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/text/enName.h"
#include "core/geometry/geF44m.h"
#include "framework/scene/enSceneListener.h"
#include "render/effects/wsDxParticlePass.h"

class enCamera;
class enParticleSystem;
class wsDxHardware;
class wsDxModel;
class wsDxModelInstance;
struct enParticleRecord;

class wsDxParticleShaders : public enSceneListener
{
public:
    static constexpr std::uint32_t kVertexFormat = 0x142; // xyz, diffuse, one texture pair
    static constexpr std::uint32_t kVertexStride = 24;
    static constexpr int kVerticesPerParticle = 6;
    // A particle of size s is drawn as a square this many times s across.
    static constexpr float kDrawnSizeScale = 0.2f;

    wsDxParticleShaders();
    ~wsDxParticleShaders() override;
    wsDxParticleShaders(const wsDxParticleShaders&) = delete;
    wsDxParticleShaders& operator=(const wsDxParticleShaders&) = delete;

    // The particle pass: every pending request of the emitter lists 6 down to 0,
    // then one step of the system.
    void update();
    // Every live particle into the current view; t interpolates from the
    // previous step's positions, [0, 1].
    void draw(float t);
    // One batch of quads with the shader of the visual type.
    void drawBatch(const enParticleRecord& type, float t, const geF44m& camera, enName texture, enName visualType,
                   const std::vector<std::int32_t>& indices);

    void onSceneReset() override;

    enParticleSystem& system() { return *m_system; }
    std::size_t batchCount() const { return m_batches.size(); }

    // The ARGB colour of a quad at the level [0, 255] for the visual type.
    std::uint32_t quadColour(enName visualType, std::uint32_t level) const;

private:
    struct VisualType
    {
        enName type;
        enName shader;
    };

    // Any unknown visual type draws as the blend kind.
    wsDxParticlePass::Kind kindOf(enName visualType) const;
    // The model queued at the particle's current place through an instance
    // of its own, held (and so pinned) until the flush.
    void queueModel(wsDxModel& model, enName name, const geF3v& place, const enCamera* camera, float t,
                    wsDxHardware& renderer);
    // Draws what the model particles queued and lets their models go.
    void flushModels();

    std::unique_ptr<enParticleSystem> m_system;
    // Texture id in the high half, visual-type id in the low: key order is
    // texture, then visual type. Batches stay; their lists empty per draw.
    std::map<std::uint64_t, std::vector<std::int32_t>> m_batches;
    std::array<VisualType, 5> m_visualTypes;
    // Instances of the model particles, kept for the next draw; the first
    // m_modelsQueued of them have items in the draw list.
    std::vector<std::unique_ptr<wsDxModelInstance>> m_modelInstances;
    std::size_t m_modelsQueued = 0;
};
