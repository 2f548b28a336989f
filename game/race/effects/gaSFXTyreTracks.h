#pragma once
// Lays tyre-track points behind each wheel where its published strength is
// positive, through the wheel's tyre-track producer, and breaks the track
// where the wheel lifts or runs through water. Tells the producer which
// track texture a ground material takes. Off while the graphics options'
// track budget is 0. Made by the car boot; no parameters.

#include "framework/entities/enAI.h"
#include "game/race/effects/gaTyreTrackStrength.h"

#include <cstdint>
#include <memory>

class gaSFXTyreTracks : public enAI
{
public:
    static constexpr const char* kClassName = "gaSFXTyreTracks";
    static constexpr const char* kBudgetKey = "DirectX/TyreTracks/NumberOfTriangles";

    gaSFXTyreTracks() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaSFXTyreTracks>(); }
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    // The track texture of the ground material (an enName id): that of its
    // surface, surface 0's when it has none; none without a surface list.
    static enName trackTexture(std::int32_t material);

private:
    enName m_carName;
    enName m_budgetKey{kBudgetKey};
    gaTyreTrackStrength::Keys m_strengthKeys{};
};
