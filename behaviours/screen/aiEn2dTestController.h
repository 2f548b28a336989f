#pragma once

#include "behaviours/scene/aiItemMotion.h"
#include "core/geometry/geF4v.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <memory>

// Animates one sprite of a hatched text: along a line, round a circle or on
// a wave (each character placed by its index in the string), with the
// motion of aiItemMotion and a colour that pulses between 0 and 1.
class aiEn2dTestController : public enAI
{
public:
    static constexpr const char* kClassName = "aiEn2dTestController";

    // Everything the behaviour holds; create copies all of it.
    struct Settings
    {
        std::int32_t characterIndex = 0; // set by the hatcher
        bool line = true;                // the first true mode applies
        bool circle = false;
        bool wave = false;
        float radius = 16.0f;   // circle radius, wave amplitude
        float angle = 0.0f;     // radians, the running phase
        geF4v colour{1.0f, 1.0f, 1.0f, 1.0f};
        geF4v colourSpeed;      // per update
        aiItemMotion motion;
    };

    aiEn2dTestController() : enAI(enName(kClassName)) {}

    // A full copy of this behaviour, not a fresh default.
    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // The first update's set-up, from the entity's position.
    void setUp(enEntity& entity);

    Settings settings;

private:
    void place(enEntity& entity);
    void pulseColour();
};
