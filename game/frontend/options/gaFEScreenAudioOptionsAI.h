#pragma once

#include "framework/entities/enAI.h"
#include "game/frontend/screens/gaFrontendScreenController.h"

#include <array>
#include <memory>

class enEngineVoice;
class enSoundEmitter;

// The audio page: three sliders for the music, effects and engine volumes,
// applied as they move, with the engine or the birds heard while their
// slider is active. Select keeps them and saves the options; back restores
// the volumes the page opened with.
class gaFEScreenAudioOptionsAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaFEScreenAudioOptionsAI";
    static constexpr std::int32_t kScreen = 15;
    static constexpr float kPreviewFade = 0.8333333f;

    gaFEScreenAudioOptionsAI();
    ~gaFEScreenAudioOptionsAI() override;

    std::unique_ptr<enAI> create() const override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    void applyVolumes();
    void setFaderFlag(std::int32_t control, bool active);

    const enEngineVoice* previewVoice() const { return m_voice.get(); }
    const enSoundEmitter* previewSound() const { return m_ambient.get(); }

private:
    void preview(std::int32_t active);
    void restoreVolumes();

    std::unique_ptr<gaFrontendScreenController> m_controller;
    std::array<float, 3> m_startVolumes{}; // music, effects, engine
    bool m_done = false;
    std::unique_ptr<enEngineVoice> m_voice;
    std::unique_ptr<enSoundEmitter> m_ambient;
};
