#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <string>

// A paragraph in the 2D part: a literal, localised or broker-bound text
// broken at blanks so that no line reaches the maximum width, with "\n"
// (backslash, n) as an explicit break, each line justified on its own and
// lines at a fixed pitch below each other. Laid out again every update.
// Without a 2D part it does nothing.
class enUIFormattedTextAI : public enAI
{
public:
    static constexpr const char* kClassName = "enUIFormattedTextAI";

    enUIFormattedTextAI();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;

    void setAnchor(float x, float y);
    void setOffset(float x, float y, float z);
    void placeNow(enEntity& entity);
    // Aligns the text as one line about the anchor by both justifications.
    void alignWholeText(enEntity& entity);
    // Each replaces the source the next layout takes the text from.
    void setText(const char* text);
    void setTextById(std::int32_t id);
    void setTextByIdAndIndex(std::int32_t id, std::int32_t index);
    void setJustification(std::int32_t horizontal, std::int32_t vertical);

    const std::string& getText() const { return m_text; }

private:
    void layout(enEntity& entity);
    std::string sourceText() const;

    std::int32_t m_font = 0; // 0 shows nothing
    enName m_brokerKey;
    std::int32_t m_textId = 0;
    std::int32_t m_textIdIndex = 0;
    std::string m_literal;
    geF3v m_offset;
    std::int32_t m_hJustification = 0; // per line: 0 left, 1 centred, 2 right
    std::int32_t m_vJustification = 0;
    std::int32_t m_maxWidth = 0; // 0: no limit
    std::int32_t m_maxHeight = 0;
    geF3v m_anchor;
    std::int32_t m_alignedX = 0;
    std::int32_t m_alignedY = 0;
    std::string m_text;
    bool m_place = false;
};
