#pragma once
// Turns its entity about the vertical axis at a constant rate, one tick of
// 1/30 s per update; the cloud layers' rotation. The matrix is rewritten
// whole each update, so whatever else a caller put there is lost.

#include "framework/entities/enAI.h"

#include <memory>

class gaAiCloudScroller : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiCloudScroller";
    static constexpr float kTurn = 6.2831855f;      // rad
    static constexpr float kTick = 0.033333335f;    // s
    static constexpr float kDefaultRate = 0.08f;    // rad/s

    gaAiCloudScroller() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaAiCloudScroller>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    float angle = 0.0f;        // rad, [0, kTurn]
    float rate = kDefaultRate; // rad/s
};
