#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF4v.h"
#include "framework/entities/enAI.h"

#include <cstdint>
#include <string>

class en2d;

// A text label drawn into its entity's 2D part: a literal text, a localised
// text or the current value of a broker key printed by its type, justified
// about the anchor, optionally split at a blank, scaled and coloured, and
// optionally shown only while a key is held. Rebuilt only when something
// changed. Without a 2D part it does nothing.
class enUIText : public enAI
{
public:
    static constexpr const char* kClassName = "enUIText";

    enUIText();

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

    void clear();
    void setColour(float red, float green, float blue);
    void setAlpha(float alpha);
    void setColourAndAlpha(float red, float green, float blue, float alpha);
    void setTextNo(std::int32_t id);
    void setTextNoAndIndex(std::int32_t id, std::int32_t index);
    void setText(const char* text);
    void setTextName(enName name);
    void setBrokerKey(enName key);
    void setFontNo(std::int32_t font);
    void setSplitAtBlank(bool split);
    void setSplitBlankNo(std::int32_t number);
    void setJustifyX(float justify);
    void setJustifyY(float justify);
    void setScale(float scale);

    bool needsRedraw() const { return m_redraw; }

    geF3v anchor; // pinned every update; owners may move it

private:
    // False when the label stays unpinned this update (an empty literal).
    bool build(en2d& part);
    // The broker value as text; StringList lines are drawn at once.
    std::string brokerText(en2d& part);
    template <class T>
    void store(T& member, T value)
    {
        if (member != value)
        {
            member = value;
            m_redraw = true;
        }
    }

    geF4v m_colour{1.0f, 1.0f, 1.0f, 1.0f};
    bool m_splitAtBlank = false;
    std::int32_t m_splitBlankNo = 1; // 1 = first blank
    std::int32_t m_fontNo = 0;
    float m_justifyX = 0.0f; // fraction of the width moved left
    float m_justifyY = 0.0f; // fraction of the height moved down
    float m_scale = 1.0f;
    enName m_textName;
    std::string m_text;
    std::int32_t m_textNo = 0;
    std::int32_t m_textIndex = 0;
    enName m_brokerKey;
    std::int32_t m_seenRevision = 0;
    bool m_redraw = false;
    enName m_hotkey;
};
