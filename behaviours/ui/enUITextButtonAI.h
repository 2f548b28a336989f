#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF4v.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <string>

// The face of a frontend button: a background frame from the entity's own
// image bank (the screen picks the frame, for instance to show focus), a
// text aligned inside that frame, and an optional icon in its corner.
// Drawn when its parameters are read and again when a frame or the text
// changes; not redrawn while an editor is open. Needs a 2D part.
class enUITextButtonAI : public enAI
{
public:
    static constexpr const char* kClassName = "enUITextButtonAI";
    static constexpr const char* kIconBank = "Frontend/Icons/ButtonIcons";

    enUITextButtonAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    void setImageIndex(std::int32_t frame);
    void setTextColour(float red, float green, float blue, float alpha);
    // Draws the requested frame now when it differs from the shown one.
    void applyFrame(enEntity& entity);
    // True when the bound broker text changed and was taken.
    bool refreshFromBroker();
    void setTextById(std::int32_t id);
    void setTextByIdAndIndex(std::int32_t id, std::int32_t index);
    void setText(const char* text);

    const std::string& getText() const { return m_text; }
    // The frame asked for last, drawn at the next update.
    std::int32_t getImageIndex() const { return m_requestedFrame; }
    const geF4v& getTextColour() const { return m_textColour; }

private:
    void layout(enEntity& entity);
    void draw(enEntity& entity, std::int32_t frame);
    void drawIfChanged(enEntity& entity);

    std::int32_t m_fontId = 0;
    enName m_brokerKey;
    std::int32_t m_textId = 0;
    std::int32_t m_textIdIndex = 0;
    std::string m_literal;
    std::int32_t m_textOffsetX = 0;
    std::int32_t m_textOffsetY = 0;
    std::int32_t m_hJustification = 1; // 0 left, 1 centre, 2 right
    std::int32_t m_vJustification = 1; // 0 top, 1 centre, 2 bottom
    std::int32_t m_icon = 0;            // frame icon - 1 of the icon bank; 0 none
    enName m_backgroundBank;
    std::string m_text;
    std::int32_t m_alignedX = 0;
    std::int32_t m_alignedY = 0;
    geF4v m_textColour{1.0f, 1.0f, 1.0f, 1.0f};
    std::int32_t m_requestedFrame = 0;
    std::int32_t m_shownFrame = 0;
    bool m_layout = false;
    bool m_draw = false;
};
