#pragma once

#include "framework/entities/enAI.h"

#include <memory>

// Keeps its entity on whatever lies below it: a line from 2 units above
// down to 1000 below is tested against the ticked entities, and on a hit
// the entity stands on the hit point (plus a height), turned to the
// surface normal when asked. Over empty space it stays where it is.
class aiSnapToFloor : public enAI
{
public:
    static constexpr const char* kClassName = "aiSnapToFloor";
    static constexpr float kAbove = 2.0f;
    static constexpr float kBelow = 1000.0f;

    aiSnapToFloor() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiSnapToFloor>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    float heightOffset = 0.0f; // kept above the surface
    bool alignToNormal = true;
};
