#pragma once

#include "core/text/enName.h"
#include "framework/entities/enAI.h"
#include "framework/playback/enSoundEmitter.h"

#include <memory>

// An ambient sound placed in a scene: a looping emitter that follows its
// invisible holder entity, as loud as its own volume times the game's
// sound-effects setting, kept playing while the game is paused.
class enAiSoundSource : public enAI
{
public:
    static constexpr const char* kClassName = "enAiSoundSource";
    static constexpr const char* kDefaultSound = "Environment/birds";
    static constexpr float kDefaultMinDistance = 40.0f;
    static constexpr float kDefaultMaxDistance = 80.0f;
    static constexpr float kDefaultVolume = 1.0f;
    // Parameter keys.
    static constexpr const char* kSoundKey = "Sound";
    static constexpr const char* kMinDistanceKey = "Min Distance";
    static constexpr const char* kMaxDistanceKey = "Max Distance";
    static constexpr const char* kVolumeKey = "Volume";

    enAiSoundSource();
    ~enAiSoundSource() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    // The element of a source with these values; its editor writes the same.
    static std::unique_ptr<enXmlElement> makeParams(enName sound, float minDistance, float maxDistance, float volume);
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    enSoundEmitter* getEmitter() const { return m_emitter.get(); }

    enName sound{kDefaultSound};
    float minDistance = kDefaultMinDistance;
    float maxDistance = kDefaultMaxDistance;
    float volume = kDefaultVolume; // [0, 1], times "Sound/SFX/Volume"

private:
    std::unique_ptr<enSoundEmitter> m_emitter;
    enName m_volumeKey;
};
