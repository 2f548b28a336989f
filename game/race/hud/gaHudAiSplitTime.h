#pragma once

#include "game/race/hud/gaHudWidget.h"

// The time of the last split point its HUD's car passed, with a sound for
// each new one.
class gaHudAiSplitTime : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiSplitTime";

    gaHudAiSplitTime();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiSplitTime>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    enName m_sound;
    std::int32_t m_car = 0;
    enName m_splitPath;
    std::int32_t m_lastSplit = -1;
};
