#pragma once

#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <vector>

// A split-time checkpoint placed by an egg: the first time a car comes
// within its radius, the car's race time is recorded as this split's time,
// and in a countdown race the car (or, in the shared-bonus mode, once every
// car) is granted extra time, which the race clock adds.
class gaRaceSplitTimeAI : public enAI
{
public:
    static constexpr const char* kClassName = "gaRaceSplitTimeAI";
    static constexpr float kDefaultRadius = 20.0f;
    static constexpr float kDefaultExtraTime = 90.0f;

    gaRaceSplitTimeAI();

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaRaceSplitTimeAI>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Records the car's passage once.
    void passSplit(std::int32_t car);

    // A countdown time made harder by "Frontend/QuickRace/CountdownDifficulty":
    // at 1 and 2 scaled down and rounded up to the next multiple of 2.5.
    static float scaledTime(float seconds);

    std::int32_t splitId = 0;
    float radius = kDefaultRadius;
    float extraTime = kDefaultExtraTime;

private:
    void publishPercentage(const geF3v& position) const;

    std::vector<std::uint8_t> m_passed;
    // The cars' entity names, made once: every car is looked for each tick.
    std::vector<enName> m_carNames;
    std::int32_t m_carCount = 0;
    bool m_sharedBonusGiven = false;
};
