#pragma once
// Placed once in a race scene: gives every car its sounds entity and keeps
// the music level in step with the music-volume setting. No parameters.
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

class gaAiSoundManager : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiSoundManager";

    gaAiSoundManager();

    std::unique_ptr<enAI> create() const override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_musicVolume;
};
