#pragma once

#include "game/race/hud/gaHudWidget.h"

// The rank of its HUD's car in digits with an ordinal suffix ("1ST",
// "3RD"), redrawn when the rank changes.
class gaHudRankAi : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudRankAi";
    static constexpr const char* kEntityName = "HUD Rank number";

    gaHudRankAi() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudRankAi>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // The variant of the suffix text for a rank.
    static std::int32_t suffixVariant(std::int32_t rank);

private:
    void draw(en2d& part, std::int32_t rank) const;

    enName m_rankPath;
    enName m_digits;
    enName m_suffixFont;
    std::int32_t m_rank = 1;
};
