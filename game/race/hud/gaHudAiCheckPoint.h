#pragma once

#include "game/race/hud/gaHudWidget.h"

// "CHECK POINT" for each new split point of its HUD's car in a checkpoint
// race: fades in, holds for the display time with a sound, fades out.
class gaHudAiCheckPoint : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiCheckPoint";
    static constexpr std::int32_t kCheckpointRace = 3;

    gaHudAiCheckPoint();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiCheckPoint>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    void fade(enUIText& text, std::int32_t split);

    enName m_sound;
    std::int32_t m_displaySeconds = 2;
    enName m_splitPath;
    bool m_soundPending = true;
    bool m_shown = false;
    std::int32_t m_hold = 0;
    float m_alpha = 0.0f;
    std::int32_t m_lastSplit = -1;
};
