#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>

// One per stage: publishes the countdown race's time to the first
// checkpoint, made harder by the countdown difficulty, clears the pending
// time bonuses and removes itself on its first update. The other two
// parameters belong to the stage tools, kept in the same element.
class gaRacePostFirstSplitTimeAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRacePostFirstSplitTimeAI";
    static constexpr float kDefaultTimeToFirstCheckpoint = 90.0f;
    static constexpr std::int32_t kDefaultSplitPoints = 3;
    static constexpr float kDefaultPercentageTimeChange = 100.0f;

    gaRacePostFirstSplitTimeAI();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRacePostFirstSplitTimeAI>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    float timeToFirstCheckpoint = kDefaultTimeToFirstCheckpoint;
    std::int32_t splitPoints = kDefaultSplitPoints;
    float percentageTimeChange = kDefaultPercentageTimeChange;
};
