#pragma once
// Publishes, per wheel and tick, how strongly the tyre marks the ground: a
// strength in [0, 1] from how hard the tyre slides on its surface, under
// "Physics/<car>/Wheel<n>/TyreTrackStrength" for the tracks, the tyre smoke
// and the car sounds. Made by the car boot; no parameters.

#include "framework/entities/enAI.h"
#include "game/race/effects/gaTyreTrackStrength.h"

#include <cstdint>
#include <memory>

class gaSFXCoordinator : public enAI
{
public:
    static constexpr const char* kClassName = "gaSFXCoordinator";

    gaSFXCoordinator() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaSFXCoordinator>(); }
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // The strength of a slide a (sideways and sliding speeds, each times the
    // load factor, as absolute values) on the surface.
    static float strengthOf(std::int32_t surface, float slide);

private:
    enName m_carName;
    gaTyreTrackStrength::Keys m_strengthKeys{};
};
