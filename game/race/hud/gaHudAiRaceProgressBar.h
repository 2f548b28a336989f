#pragma once

#include "game/race/hud/gaHudWidget.h"

// The race progress bar: a left end, centre pieces and a right end from its
// image bank, centred on its position; publishes its centre, usable width
// and height for the markers.
class gaHudAiRaceProgressBar : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiRaceProgressBar";
    static constexpr std::uint16_t kLeftEnd = 8;
    static constexpr std::uint16_t kCentrePiece = 9;
    static constexpr std::uint16_t kRightEnd = 10;

    gaHudAiRaceProgressBar() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiRaceProgressBar>(); }
    void start(enEntity& entity) override;

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    std::int32_t m_centrePieces = 40;
};
