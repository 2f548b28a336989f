#pragma once

#include "framework/entities/enAI.h"

#include <memory>

class en2d;

// Shows a text (or frame 0 of its bank) in its entity's 2D part once, then
// keeps the part at a uniform scale. Text reaches the part through the
// debug log, so the log's line handling applies.
class aiEn2dController : public enAI
{
public:
    static constexpr const char* kClassName = "aiEn2dController";

    aiEn2dController() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiEn2dController>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    // Puts the content into the part again (the editor's "show").
    void show(enEntity& entity);
    void setScale(float value) { scale = value; }

    // Prints the text into the part as literal text, the part made the log's
    // sink for the print and the sink before put back.
    static void printInto(en2d& part, const char* text);

    float scale = 0.99f;
    bool useText = true;
    enName string;
    bool shown = false;
};
