#pragma once
// One layer of a race's sky, kept around the camera: layer 0 is the cloud
// dome, which picks the race's cloud set, its fog colour and the view
// range; higher layers are slowly turning cloud sheets of the same set,
// shown up to the sky quality setting, and move "CloudNumber" on so the
// next race has the next set. A replay keeps the set of the race it shows.
// Reading the parameters runs start at once, so an egg-made layer starts
// twice; start gives the same result again except that layer 1 doubles its
// rate each time. Main thread only.

#include "core/geometry/geF3v.h"
#include "game/race/sky/gaAiCloudScroller.h"

#include <array>
#include <cstdint>
#include <memory>

class gaAiCloudSetUp : public enAI
{
public:
    static constexpr const char* kClassName = "gaAiCloudSetUp";
    static constexpr std::int32_t kCloudSets = 6;
    static constexpr float kDefaultBottomHeight = -100.0f; // m
    // The layer's size follows the view: far distance times this, plus kScaleBase.
    static constexpr float kScalePerDistance = 0.001f;
    static constexpr float kScaleBase = 0.1f;
    static constexpr float kFogFraction = 0.9f;

    gaAiCloudSetUp() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaAiCloudSetUp>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    // Fog colour of a cloud set; red past the last set, blue for the rest.
    static geF3v fogColour(std::int32_t cloudSet);
    // View-range mode of a view distance setting: 0 and 2 as they are, 1 otherwise.
    static std::int32_t viewRangeMode(std::int32_t viewDistance);

    std::int32_t layer = 0;
    std::int32_t cloudType = 0; // kept for the editor; nothing reads it
    std::int32_t speedType = 0;
    float maxRate = gaAiCloudScroller::kDefaultRate;  // rad/s
    float bottomHeight = kDefaultBottomHeight;        // m, the layer's origin
    geF3v fog;                                        // layer 0 takes its set's colour
    gaAiCloudScroller scroller;

private:
    void chooseModel(enEntity& entity);
    void setScrollRate();
    void setViewRange() const;

    std::int32_t m_viewDistance = 1;
};
