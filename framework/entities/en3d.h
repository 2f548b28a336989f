#pragma once

#include "core/graphics/enAnimState.h"
#include "core/graphics/enModelSwitches.h"
#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF44m.h"
#include "framework/entities/enPoseKeeper.h"
#include "framework/effects/enTyreTracks.h"

#include <cstdint>
#include <memory>
#include <vector>

class enEntity;
struct wsDxModelBounds;

// The 3D part of an entity: its transform and model, with what other
// subsystems hang on it (animation, the renderer's model instance, shadow
// and tyre-track records, switch states, damage). Every setter deletes
// what it replaces. Plain values are public fields; owned objects go
// through their setters.
class en3d
{
public:
    // Flag bits.
    static constexpr std::uint32_t kVisible = 1u << 0;
    static constexpr std::uint32_t kZBuffered = 1u << 1;
    static constexpr std::uint32_t kInterpolated = 1u << 2;
    static constexpr std::uint32_t kFogAllowed = 1u << 3;
    static constexpr std::uint32_t kNoProjection = 1u << 4; // set by scene items; the renderer does not read it yet
    static constexpr int kRenderWordCount = 4;

    // Gives the drawing a blended pose in place of its own (a simulated car).
    class InterpolationCallback
    {
    public:
        virtual ~InterpolationCallback() = default;
        virtual void blend(enEntity& entity, float fraction, const geF44m& previous, geF44m& out) = 0;
    };

    // The impacts that the car's impact handling collects and the renderer
    // consumes at the next draw of the part, in the car's model coordinates.
    class DamageState
    {
    public:
        struct Impact
        {
            geF3v point;
            geF3v direction; // its length counts
            float speed = 0.0f;
            float scale = 1.0f;
            std::int32_t skip = 0; // non-zero: counts for the threshold only
        };
        static_assert(sizeof(Impact) == 9 * 4, "an impact is nine words");

        virtual ~DamageState() = default;

        std::vector<Impact> impacts;
    };

    struct ShadowRecord
    {
        std::uint32_t casts = 0;    // 1: casts a shadow
        std::uint32_t receives = 0; // 1: receives shadows
    };

    en3d() = default;
    ~en3d();

    en3d(const en3d&) = delete;
    en3d& operator=(const en3d&) = delete;

    enAnimState* getAnimation() const { return m_animation.get(); }
    InterpolationCallback* getInterpolationCallback() const { return m_interpolation.get(); }
    DamageState* getDamageState() const { return m_damage.get(); }
    enName getModelName() const { return m_modelName; }
    ShadowRecord* getShadow() const { return m_shadow.get(); }
    enTyreTracks* getTrackMaker() const { return m_trackMaker.get(); }
    enModelSwitches* getNodeStates() const { return m_nodeStates.get(); }
    enPoseKeeper* getModelInstance() const { return m_modelInstance.get(); }
    // Only a hint to the processor: fetches what the entity tick reads first.
    void prefetchTickParts() const
    {
        __builtin_prefetch(&m_animation);
        __builtin_prefetch(&m_modelInstance);
    }

    void setAnimation(std::unique_ptr<enAnimState> state) { m_animation = std::move(state); }
    void setInterpolationCallback(std::unique_ptr<InterpolationCallback> callback) { m_interpolation = std::move(callback); }
    void setDamageState(std::unique_ptr<DamageState> damage) { m_damage = std::move(damage); }
    // A new name drops the model instance; the renderer makes it again.
    void setModelName(enName name);
    void setShadow(std::unique_ptr<ShadowRecord> shadow) { m_shadow = std::move(shadow); }
    void setTrackMaker(std::unique_ptr<enTyreTracks> maker);
    void setNodeStates(std::unique_ptr<enModelSwitches> states) { m_nodeStates = std::move(states); }
    void setModelInstance(std::unique_ptr<enPoseKeeper> instance) { m_modelInstance = std::move(instance); }

    const geF44m& getMatrix() const { return transform; }
    // The renderer's bounds of the model; none while no renderer knows it.
    const wsDxModelBounds* getBounds();

    geF44m transform = geF44m::identity; // row vectors, position in row 3
    std::int32_t draw2d = 0;             // 1: "en3d Draw 2D"
    std::int32_t cullingMode = 0;        // 0: tested against the view before drawing; 1: drawn without it
    std::int32_t renderWords[kRenderWordCount] = {0, 4, 0, 0};
    std::uint32_t flags = kVisible | kZBuffered | kInterpolated | kFogAllowed;

private:
    std::unique_ptr<enAnimState> m_animation;
    std::unique_ptr<InterpolationCallback> m_interpolation;
    std::unique_ptr<DamageState> m_damage;
    enName m_modelName;
    std::unique_ptr<ShadowRecord> m_shadow;
    std::unique_ptr<enTyreTracks> m_trackMaker;
    std::unique_ptr<enModelSwitches> m_nodeStates;
    std::unique_ptr<enPoseKeeper> m_modelInstance;
};
