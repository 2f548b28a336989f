#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

// Moves its entity along a marker list at a fixed distance per update,
// heading for the marker after the current one and looping at the end; a
// fresh behaviour heads for marker 1 first.
class aiFollowMarkerList : public enAI
{
public:
    static constexpr const char* kClassName = "aiFollowMarkerList";
    static constexpr float kReached = 0.5f; // distance at which a marker counts as reached

    aiFollowMarkerList() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiFollowMarkerList>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    enName listName{"StandardMarkers"};
    float speed = 1.0f; // distance per update
    std::int32_t markerIndex = 0;
};
