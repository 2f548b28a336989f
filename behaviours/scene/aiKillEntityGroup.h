/*
 * Declares a behaviour that clears an entity group for as long as it is updated, with the group
 * number as its setting.
 */
#pragma once

#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

// Removes every live entity of a group, on every update.
class aiKillEntityGroup : public enAI
{
public:
    static constexpr const char* kClassName = "aiKillEntityGroup";

    aiKillEntityGroup() : enAI(enName(kClassName)) {}

    // The new behaviour starts with group 0; this object's group is not copied.
    std::unique_ptr<enAI> create() const override { return std::make_unique<aiKillEntityGroup>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    std::int32_t group = 0;
};
