#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

#include <memory>

// Points row 2 of its entity's matrix along the way it moved since the last
// update that saw it move; rows 0 and 1 are left alone.
class aiFaceDirectionOfTravel : public enAI
{
public:
    static constexpr const char* kClassName = "aiFaceDirectionOfTravel";

    aiFaceDirectionOfTravel() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiFaceDirectionOfTravel>(); }
    void update(enEntity& entity) override;

private:
    bool m_started = false;
    geF3v m_lastPosition;
};
