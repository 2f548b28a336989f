/*
 * Draws a button face on an entity's 2D part in up to three pieces: a background frame, an aligned
 * text and an icon. Reading the parameters picks the text's source, lays it out and draws once;
 * after that the setters touch only members, and the drawing waits for update or applyFrame.
 * Layout has to come before the draw that depends on it, because it measures the text and stores
 * the aligned position to which draw adds the offsets. Both switch the image bank of the same
 * part, so the background's bank is remembered separately.
 */
#include "behaviours/ui/enUITextButtonAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUILocalTexts.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enImageBankData.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enTextAlign.h"

namespace
{
constexpr const char* kUITextButtonAIFontKey = "Font ID#";
constexpr const char* kUITextButtonAIBrokerKeyKey = "Text*";
constexpr const char* kUITextButtonAITextIdKey = "Text ID#";
constexpr const char* kUITextButtonAITextIdIndexKey = "Text ID Index#";
constexpr const char* kUITextButtonAILiteralKey = "Text String";
constexpr const char* kOffsetXKey = "Text OffsetX";
constexpr const char* kOffsetYKey = "Text OffsetY";
constexpr const char* kUITextButtonAIHJustifyKey = "HJustification";
constexpr const char* kUITextButtonAIVJustifyKey = "VJustification";
constexpr const char* kIconKey = "Icon";
// Every button of a font gets the line height of the capitals.
constexpr const char* kUITextButtonAILineHeightText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr float kIconX = 4.0f;
constexpr float kIconY = 5.0f;

// The text pointer can be null, and a std::string must not be assigned from null, so such a name
// becomes an empty text here.
const char* textOf(enName name)
{
    const char* text = name.getText();
    return text ? text : "";
}
}

enUITextButtonAI::enUITextButtonAI() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUITextButtonAI::create() const
{
    return std::make_unique<enUITextButtonAI>();
}

std::unique_ptr<enXmlElement> enUITextButtonAI::writeParams() const
{
    // The defaults, but for the icon: screens set the rest by hand.
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kUITextButtonAIFontKey, 0);
    node.setString(kUITextButtonAIBrokerKeyKey, enName());
    node.setInt(kUITextButtonAITextIdKey, 0);
    node.setInt(kUITextButtonAITextIdIndexKey, 0);
    node.setString(kUITextButtonAILiteralKey, enName(""));
    node.setInt(kOffsetXKey, 0);
    node.setInt(kOffsetYKey, 0);
    // 1 centres the text on both axes, the same as the members' initial values.
    node.setInt(kUITextButtonAIHJustifyKey, 1);
    node.setInt(kUITextButtonAIVJustifyKey, 1);
    node.setInt(kIconKey, m_icon);
    return element;
}

void enUITextButtonAI::readParams(enEntity* entity, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kUITextButtonAIFontKey, m_fontId);
    node.getString(kUITextButtonAIBrokerKeyKey, m_brokerKey);
    node.getInt(kUITextButtonAITextIdKey, m_textId);
    node.getInt(kUITextButtonAITextIdIndexKey, m_textIdIndex);
    enName literal;
    // Assigned on both outcomes, so a literal from an earlier read does not survive parameters
    // that give none.
    m_literal = node.getString(kUITextButtonAILiteralKey, literal) ? textOf(literal) : "";
    node.getInt(kOffsetXKey, m_textOffsetX);
    node.getInt(kOffsetYKey, m_textOffsetY);
    node.getInt(kUITextButtonAIHJustifyKey, m_hJustification);
    node.getInt(kUITextButtonAIVJustifyKey, m_vJustification);
    node.getInt(kIconKey, m_icon);

    en2d* part = entity ? entity->get2d() : nullptr;
    // Taken before layout runs, because layout puts the font's bank on the part.
    m_backgroundBank = part ? part->getRuns().back().imageBank : enName();
    // The sources rank broker key, text id, literal. With a key set, a text id of 12 and a literal
    // are both passed over, even when the broker's text is empty.
    if (m_brokerKey != enName())
        m_text = textOf(enBroker::instance().getString(m_brokerKey));
    else if (m_textId != 0)
        m_text = enUILocalTexts::get().textVariant(m_textId, m_textIdIndex);
    else
        m_text = m_literal;
    // Raised ahead of the entity check, so parameters read without an entity are still laid out by
    // a later update.
    m_layout = true;
    if (!entity)
        return;
    layout(*entity);
    // Frame 0 is drawn at once. A different frame requested earlier stays in m_requestedFrame,
    // differs from the shown one and is drawn by a later update.
    m_shownFrame = 0;
    draw(*entity, 0);
}

void enUITextButtonAI::update(enEntity& entity)
{
    // The broker is polled even while an editor is open. The return below leaves the flags raised,
    // so a change made meanwhile is drawn once the editors are closed.
    refreshFromBroker();
    if (enUIBrokerAccess::instance().editorsOpen())
        return;
    if (m_layout)
        layout(entity);
    if (m_draw || m_layout)
        drawIfChanged(entity);
    m_draw = false;
}

void enUITextButtonAI::setImageIndex(std::int32_t frame)
{
    m_requestedFrame = frame;
    m_draw = true;
}

void enUITextButtonAI::setTextColour(float red, float green, float blue, float alpha)
{
    // Raises no flag; whichever draw comes next uses the colour.
    m_textColour = geF4v{red, green, blue, alpha};
}

// Ignores open editors and makes no new layout, so the text lands where the last layout put it.
void enUITextButtonAI::applyFrame(enEntity& entity)
{
    drawIfChanged(entity);
    m_draw = false;
}

bool enUITextButtonAI::refreshFromBroker()
{
    if (m_brokerKey == enName())
        return false;
    const enName value = enBroker::instance().getString(m_brokerKey);
    const char* text = value.getText();
    // Compared with the text held now, not with the last broker value: while a key is bound, a
    // text given through setText is replaced again if the broker holds another.
    if (text && m_text == text)
        return false;
    m_text = text ? text : "";
    m_layout = true;
    m_draw = true;
    return true;
}

void enUITextButtonAI::setTextById(std::int32_t id)
{
    setTextByIdAndIndex(id, 0);
}

void enUITextButtonAI::setTextByIdAndIndex(std::int32_t id, std::int32_t index)
{
    m_text = enUILocalTexts::get().textVariant(id, index);
    // This flag is enough without m_draw: update tests both, and drawIfChanged lets it through
    // although the frame is the same.
    m_layout = true;
}

void enUITextButtonAI::setText(const char* text)
{
    m_text = text ? text : "";
    m_layout = true;
    m_draw = true;
}

void enUITextButtonAI::drawIfChanged(enEntity& entity)
{
    // A raised m_layout counts as a change: with frame 2 both requested and shown, a new text is
    // still drawn.
    if (m_requestedFrame == m_shownFrame && !m_layout)
        return;
    m_shownFrame = m_requestedFrame;
    draw(entity, m_shownFrame);
}

void enUITextButtonAI::layout(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part || m_fontId == 0)
        return;
    std::int32_t frameWidth = 0;
    std::int32_t frameHeight = 0;
    if (m_backgroundBank != enName())
    {
        part->setRunImageBank(m_backgroundBank);
        const enImageBankData* bank = part->getImageBankData();
        if (bank && bank->frameCount() > 0)
        {
            // Frame 0 stands for all frames of the bank, so the text keeps its place when another
            // frame is picked. Without a background bank or its data the box stays 0 by 0.
            frameWidth = bank->frame(0).size.width;
            frameHeight = bank->frame(0).size.height;
        }
    }
    part->setRunImageBank(enName(enUILocalTexts::get().fontName(m_fontId)));
    std::int32_t textWidth = 0;
    std::int32_t textHeight = 0;
    std::int32_t unused = 0;
    if (const enImageBankData* font = part->getImageBankData())
    {
        font->measureText(m_text.c_str(), textWidth, unused);
        font->measureText(kUITextButtonAILineHeightText, unused, textHeight);
    }
    m_alignedX = 0;
    m_alignedY = 0;
    alignInBox(textWidth, textHeight, m_hJustification, m_vJustification, frameWidth, frameHeight, m_alignedX,
        m_alignedY);
}

void enUITextButtonAI::draw(enEntity& entity, std::int32_t frame)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    part->clearText();
    // A layout before the first draw leaves the font on the first run.
    if (m_backgroundBank != enName())
        part->setRunImageBank(m_backgroundBank);
    part->appendCode(static_cast<std::uint16_t>(frame));
    if (m_fontId != 0 && !m_text.empty())
    {
        part->setRunImageBank(enName(enUILocalTexts::get().fontName(m_fontId)));
        // The offsets are added after the alignment: an aligned x of 20 with an offset of -4
        // starts the text at 16.
        part->setRunPosition(static_cast<float>(m_alignedX + m_textOffsetX),
            static_cast<float>(m_alignedY + m_textOffsetY), 0.0f);
        part->setRunColour(m_textColour.x, m_textColour.y, m_textColour.z, m_textColour.w);
        part->appendText(m_text.c_str());
    }
    if (m_icon != 0)
    {
        part->setRunImageBank(enName(kIconBank));
        part->setRunPosition(kIconX, kIconY, 0.0f);
        // m_icon counts from 1 so that 0 can mean no icon: 3 draws frame 2.
        part->appendCode(static_cast<std::uint16_t>(m_icon - 1));
    }
}
