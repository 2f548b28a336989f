/*
 * Steps a whole number held in the broker and prints it on the 2D part. update takes the input
 * first and draws afterwards, so a step shows in the same update. The number itself is not kept
 * here: input reads it, changes it and writes it back, and draw reads it again, so changes made
 * elsewhere show too. Input needs the focus, drawing does not.
 */
#include "behaviours/ui/enUIValue.h"

#include "behaviours/screen/en2dGraphicAccess.h"
#include "behaviours/ui/enUIBrokerAccess.h"
#include "behaviours/ui/enUILocalTexts.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"

#include <algorithm>
#include <string>

namespace
{
constexpr const char* kUIValueElementKey = "UiNo";
constexpr const char* kUIValueAcceptKey = "UiSelect";
constexpr const char* kUIValueBackKey = "UiUnselect";
constexpr const char* kUIValueFontKey = "FontNo";
constexpr const char* kUIValueMinKey = "Min";
constexpr const char* kUIValueMaxKey = "Max";
constexpr const char* kUIValueValueKey = "Index*";
constexpr const char* kUIValueJustifyXKey = "Justify X";
constexpr const char* kUIValueJustifyYKey = "Justify Y";
constexpr std::int32_t kUIValueDown = 1;
constexpr std::int32_t kUIValueUp = 7;
}

enUIValue::enUIValue() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUIValue::create() const
{
    return std::make_unique<enUIValue>();
}

std::unique_ptr<enXmlElement> enUIValue::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kUIValueElementKey, m_elementId);
    node.setInt(kUIValueAcceptKey, m_onAccept);
    node.setInt(kUIValueBackKey, m_onBack);
    node.setInt(kUIValueFontKey, m_fontNo);
    node.setInt(kUIValueMinKey, m_min);
    node.setInt(kUIValueMaxKey, m_max);
    node.setString(kUIValueValueKey, m_valueKey);
    node.setFloat(kUIValueJustifyXKey, m_justifyX);
    node.setFloat(kUIValueJustifyYKey, m_justifyY);
    return element;
}

void enUIValue::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kUIValueElementKey, m_elementId);
    node.getInt(kUIValueAcceptKey, m_onAccept);
    node.getInt(kUIValueBackKey, m_onBack);
    node.getInt(kUIValueFontKey, m_fontNo);
    node.getInt(kUIValueMinKey, m_min);
    node.getInt(kUIValueMaxKey, m_max);
    node.getString(kUIValueValueKey, m_valueKey);
    node.getFloat(kUIValueJustifyXKey, m_justifyX);
    node.getFloat(kUIValueJustifyYKey, m_justifyY);
}

void enUIValue::update(enEntity& entity)
{
    input();
    draw(entity);
}

void enUIValue::input()
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    // Leaving before setControl keeps the pending code for the element that does have the focus.
    if (ui.getActive() != m_elementId || m_valueKey == enName())
        return;
    enBroker& broker = enBroker::instance();
    std::int32_t value = broker.getInt(m_valueKey);
    const std::int32_t code = ui.getControl();
    // The code is taken off the broker before it is acted on, so one press does not step the value
    // again at the next update.
    ui.setControl(0);
    if (code == kUIValueDown)
        --value;
    else if (code == kUIValueUp)
        ++value;
    ui.handFocus(code, m_onAccept, m_onBack);
    // Stored even without a step, which pulls an outside value into range while the element has
    // the focus. With a range of 0 to 5, stepping up from 5 gives 6 and stores 5. Should m_min
    // exceed m_max, m_max wins.
    broker.setInt(m_valueKey, std::min(m_max, std::max(m_min, value)));
}

void enUIValue::draw(enEntity& entity)
{
    en2d* part = entity.get2d();
    if (!part)
        return;
    part->clearText();
    if (m_fontNo == 0)
        return;
    // The font number is looked up among the local texts at each draw, and the bank is set before
    // the text is measured and appended.
    part->setRunImageBank(enUILocalTexts::get().textAsBank(m_fontNo));
    const std::string text = std::to_string(enBroker::instance().getInt(m_valueKey));
    std::int32_t width = 0;
    std::int32_t height = 0;
    en2dGraphicAccess::instance().measureText(&entity, text.c_str(), width, height);
    // A width of 40 with m_justifyX at 0.5 starts the text at -20, centred on the origin; 1 would
    // make it end there.
    part->setRunPosition(-width * m_justifyX, -height * m_justifyY, 0.0f);
    part->appendText(text.c_str());
}
