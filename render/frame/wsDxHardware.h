#pragma once

#include <cstdint>
#include <vector>

#include "core/graphics/enHardware.h"
#include "core/text/enName.h"
#include "core/graphics/enViewRange.h"
#include "framework/entities/enEntityRef.h"
#include "framework/scene/enSceneListener.h"
#include "framework/app/wsTimer.h"
#include "render/effects/wsDxDamage.h"
#include "render/frame/wsDxDebugPrimitiveDrawer.h"
#include "render/effects/wsDxShadow.h"
#include "render/frame/wsDxKeptModels.h"

class en3d;
class enEntity;
class wsDxDamageCopies;
class wsDxModel;
class wsDxModelInstance;

// The renderer behind the engine's renderer interface: begins and presents
// frames, draws each camera's view from the entities the sorter hands it
// (3D parts through the draw list, 2D parts at once, or after every view
// when they overlay the frame), keeps the view range and shows the frame
// rate in the render window's title. Made by the graphics root at start-up
// and reached by engine code through enHardwareServices; it finds its
// companions (view, draw list, state cache, framework) through the root.
// Drawing a part applies its pending damage and gathers it as a shadow
// caster, receiver or track owner; each view ends with the shadows on its
// receivers, then the tracks on its owners. Casters stay known until the
// scene reset. While the device is lost every frame operation returns at
// once. As a scene listener it hears of every scene loaded.
// Main thread only.
class wsDxHardware : public enHardware, public enSceneListener
{
public:
    static constexpr std::uint32_t kClearColour = 0xFF000000; // opaque black
    static constexpr float kNearDistance = 0.2f;
    static constexpr float kFarDistances[3] = {300.0f, 400.0f, 500.0f}; // by mode
    static constexpr std::uint32_t kRateInterval = 1000;                 // ms

    wsDxHardware();
    ~wsDxHardware() override;

    wsDxHardware(const wsDxHardware&) = delete;
    wsDxHardware& operator=(const wsDxHardware&) = delete;

    // enHardware
    void beginFrame(float factor) override;
    void applyView() override;
    void beginView() override;
    void drawEntity(enEntity* entity, bool firstView) override;
    void endFrame() override;
    void endView() override;
    void setCamera(enCamera* camera) override;
    enCamera* getCamera() override;
    void resetViewRange() override;
    void setViewRange(const enViewRange& range) override;
    const enViewRange* getViewRange() override { return &m_viewRange; }
    // The data of the bank of the part's last run; null without runs, a
    // bank name or a bank.
    const enImageBankData* getImageBankData(en2d* part) override;
    // The bounds of the part's compiled model; null without a model name,
    // for a model not found, or for a model without bounds.
    const wsDxModelBounds* getModelBounds(en3d* part) override;

    // enSceneListener
    void onSceneLoaded() override;
    void onSceneSaved() override {}

    void drawEn3d(enEntity& entity);
    void drawEn2d(enEntity& entity, bool firstView, bool drawNow);
    // The playing video full-screen in the 640 x 480 screen space.
    void drawVideo();

    float interpolation() const { return m_factor; }
    const enViewRange& viewRange() const { return m_viewRange; }
    bool editorsOpen() const { return m_editorsOpen; }
    // The compiled model being drawn and its entity's 3D part, set by the
    // model's draw for its nodes; null when none.
    void setCurrentModel(wsDxModel* model, en3d* part)
    {
        m_currentModel = model;
        m_currentEn3d = part;
    }
    wsDxModel* currentModel() const { return m_currentModel; }
    en3d* currentEn3d() const { return m_currentEn3d; }
    // The instance of the part being drawn, which its meshes are queued with;
    // null outside the 3D draw.
    void setCurrentInstance(wsDxModelInstance* instance) { m_currentInstance = instance; }
    wsDxModelInstance* currentInstance() const { return m_currentInstance; }
    bool isDrawing() const { return m_drawing; }
    int drawPriority() const { return m_drawPriority; }
    // Seconds since the renderer was made; animated surfaces read it.
    const wsTimer& clock() const { return m_clock; }
    wsTimer& clock() { return m_clock; }
    std::size_t deferred2dCount() const { return m_deferred2d.size(); }

    // The effects a view gathers and draws at its end.
    wsDxShadow& shadow() { return m_shadow; }
    wsDxDamage& damage() { return m_damage; }
    // Where damage gets the instance's private vertex copy: the instances'
    // own copies from the start, none after null.
    void setDamageCopies(wsDxDamageCopies* copies);
    // Casters live until the scene reset; one deleted before reads as none.
    const std::vector<enEntityRef>& shadowCasters() const { return m_casters; }
    std::size_t shadowReceiverCount() const { return m_receivers.size(); }
    const std::vector<enEntity*>& trackOwners() const { return m_trackOwners; }

private:
    struct ShadowReceiver
    {
        wsDxModel* model; // pinned while listed
        enName modelName;
        std::uint32_t pin; // the holder's, given back at the next view
        enEntity* entity;
    };

    // The pending impacts of the part applied to the instance's own vertices,
    // then dropped either way.
    void applyDamage(en3d& part, wsDxModel& model, wsDxModelInstance* instance);
    // Casters once each; receivers with ground while something casts.
    void gatherShadows(enEntity& entity, wsDxModel& model);
    void gatherTrackOwner(enEntity& entity);
    void drawShadows();
    void drawTracks();
    void clearReceivers();

    void showFrameRate();
    // The 3D draw, step by step: the part's model, found by name; its
    // instance, made on the first draw; the instance set up for this view;
    // the model drawn into the draw list.
    wsDxModel* modelToDraw(const en3d& part) const;
    wsDxModelInstance& instanceFor(en3d& part, wsDxModel* model);
    void prepareInstance(wsDxModelInstance& instance, const en3d& part);
    void drawModel(wsDxModel& model, wsDxModelInstance& instance, en3d& part);
    // Each glyph triangle of each run with its texture on stage 0, one draw each.
    void drawRuns(const en2d& part);

    int m_drawPriority = -1;
    float m_factor = 0.0f; // [0, 1]
    bool m_rateStarted = false;
    std::uint32_t m_rateStart = 0; // ms
    std::uint32_t m_frameCount = 0;
    enViewRange m_viewRange;
    bool m_editorsOpen = false;
    wsDxModel* m_currentModel = nullptr; // not owned
    en3d* m_currentEn3d = nullptr;       // not owned
    wsDxModelInstance* m_currentInstance = nullptr; // not owned
    // The bounds' models: parts ask every step, by the same few names.
    wsDxKeptModels m_boundsModels;
    enName m_editorsOpenPath{"Editing/EditorsOpen"};
    enName m_particlesPath{"DirectX/Particles/Enable"};
    wsDxDebugPrimitiveDrawer m_debugDrawer;
    std::vector<enEntity*> m_deferred2d; // overlays of this frame, drawn at its end
    wsTimer m_clock;
    bool m_drawing = true;
    wsDxShadow m_shadow;
    wsDxDamage m_damage;
    wsDxDamageCopies* m_damageCopies; // never null
    std::vector<enEntityRef> m_casters;
    std::vector<ShadowReceiver> m_receivers;
    std::vector<enEntity*> m_trackOwners; // this view's
};
