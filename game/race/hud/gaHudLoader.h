#pragma once

#include "game/race/hud/gaHudWidget.h"

// Placed once in a race scene: picks the HUD scene by the number of local
// players (or the attract HUD), has it loaded over the race without
// resetting the world, and removes its own entity in the same start. Its
// parameters are only kept and written back.
class gaHudLoader : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudLoader";
    static constexpr const char* kAttractScene = "Hud/AttractMode";
    static constexpr const char* kOnePlayerScene = "Hud/Hud0";
    static constexpr const char* kTwoPlayerScene = "Hud/Hud1";

    gaHudLoader();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudLoader>(); }
    void start(enEntity& entity) override;

    // The HUD scene for the race, or none (id 0).
    static enName pickScene();

protected:
    void writeOwn(enParamNode& node) const override;
    void readOwn(enEntity* entity, const enParamNode& node) override;

private:
    enName m_location;
};
