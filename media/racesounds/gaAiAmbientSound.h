#pragma once
// The common part of the looping environment sounds (birds, river, tunnel,
// valley, waterfall): each layer is one emitter attached to the invisible
// marker entity, with its own distances and volume from the egg's
// parameters, made louder or quieter each step by the effects setting.
#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/playback/enSoundEmitter.h"

#include <array>
#include <memory>

class gaAiAmbientSound : public enAI
{
public:
    static constexpr int kMaxLayers = 2;
    static constexpr float kDefaultMinDistance = 40.0f;
    static constexpr float kDefaultMaxDistance = 80.0f;
    static constexpr float kDefaultVolume = 1.0f;

    // A sound and the parameter keys of its distances and volume.
    struct Layer
    {
        const char* sound;
        const char* minKey;
        const char* maxKey;
        const char* volumeKey;
        float minDistance = kDefaultMinDistance;
        float maxDistance = kDefaultMaxDistance;
    };

    struct Settings
    {
        float minDistance;
        float maxDistance;
        float volume;
    };

    ~gaAiAmbientSound() override;

    std::unique_ptr<enXmlElement> writeParams() const override;
    // A missing key keeps the current value.
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    int getLayerCount() const { return m_layerCount; }
    Settings& settings(int layer) { return m_settings[layer]; }
    // None before start.
    const enSoundEmitter* getEmitter(int layer) const { return m_emitters[layer].get(); }

protected:
    // Layers are made in the order given.
    gaAiAmbientSound(const char* className, const Layer* layers, int layerCount);

private:
    const Layer* m_layers;
    int m_layerCount;
    std::array<Settings, kMaxLayers> m_settings{};
    std::array<std::unique_ptr<enSoundEmitter>, kMaxLayers> m_emitters;
};
