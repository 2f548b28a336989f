#pragma once

#include "framework/entities/enAI.h"

#include <cstddef>
#include <memory>

class enEntity;

// Turns a string into sprites once: into its own entity's 2D part, or into
// one new entity per character, each animated by a copy of the
// aiEn2dTestController in slot 1 of the hatcher's entity when there is one.
class aiEn2dTextHatcher : public enAI
{
public:
    static constexpr const char* kClassName = "aiEn2dTextHatcher";
    static constexpr std::size_t kMaxCharacters = 255; // longer strings are cut
    static constexpr int kControllerSlot = 1;         // of the hatcher's entity
    static constexpr const char* kTextBank = "sprites/korlan";
    static constexpr const char* kStudioBank = "sprites/Orvane";

    aiEn2dTextHatcher() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiEn2dTextHatcher>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // The entity gets a 2D part when it has none, at the origin, showing the
    // text in the bank.
    static void writeText(enEntity& entity, const char* bankPath, const char* text);
    // The same with frame 0 of the bank instead of a text.
    static void showFrame(enEntity& entity, const char* bankPath);

    bool useText = true;
    bool individualCharacters = false;
    enName string;
    bool done = false;

private:
    void hatchCharacters(enEntity& hatcher, const char* text);
};
