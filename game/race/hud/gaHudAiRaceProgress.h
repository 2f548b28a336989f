#pragma once

#include "core/geometry/geF4v.h"
#include "game/race/hud/gaHudWidget.h"

// A marker on the progress bar: a split point, the finish line, or a car
// (or the ghost) that moves along the bar with its progress. It hides
// itself with its HUD instead of removing its entity.
class gaHudAiRaceProgress : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiRaceProgress";

    gaHudAiRaceProgress();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiRaceProgress>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    // False when the marker removed itself.
    bool placeCar(enEntity& entity, float& x);

    bool m_useSplitTime = false;
    bool m_useFinishLine = false;
    bool m_useCarId = false;
    std::int32_t m_splitIndex = -1;
    std::int32_t m_carId = -1;
    std::int32_t m_carOffset = 0;
    geF4v m_colour{1.0f, 1.0f, 1.0f, 1.0f};

    geF3v m_bar;
    float m_width = 0.0f;
    enName m_progressPath;
    // Only a car marker (its first mode on) moves.
    bool m_followsCar = false;
};
