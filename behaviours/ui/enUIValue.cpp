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
constexpr const char* kElementKey = "UiNo";
constexpr const char* kAcceptKey = "UiSelect";
constexpr const char* kBackKey = "UiUnselect";
constexpr const char* kFontKey = "FontNo";
constexpr const char* kMinKey = "Min";
constexpr const char* kMaxKey = "Max";
constexpr const char* kValueKey = "Index*";
constexpr const char* kJustifyXKey = "Justify X";
constexpr const char* kJustifyYKey = "Justify Y";
constexpr std::int32_t kDown = 1;
constexpr std::int32_t kUp = 7;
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
    node.setInt(kElementKey, m_elementId);
    node.setInt(kAcceptKey, m_onAccept);
    node.setInt(kBackKey, m_onBack);
    node.setInt(kFontKey, m_fontNo);
    node.setInt(kMinKey, m_min);
    node.setInt(kMaxKey, m_max);
    node.setString(kValueKey, m_valueKey);
    node.setFloat(kJustifyXKey, m_justifyX);
    node.setFloat(kJustifyYKey, m_justifyY);
    return element;
}

void enUIValue::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kElementKey, m_elementId);
    node.getInt(kAcceptKey, m_onAccept);
    node.getInt(kBackKey, m_onBack);
    node.getInt(kFontKey, m_fontNo);
    node.getInt(kMinKey, m_min);
    node.getInt(kMaxKey, m_max);
    node.getString(kValueKey, m_valueKey);
    node.getFloat(kJustifyXKey, m_justifyX);
    node.getFloat(kJustifyYKey, m_justifyY);
}

void enUIValue::update(enEntity& entity)
{
    input();
    draw(entity);
}

void enUIValue::input()
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.getActive() != m_elementId || m_valueKey == enName())
        return;
    enBroker& broker = enBroker::instance();
    std::int32_t value = broker.getInt(m_valueKey);
    const std::int32_t code = ui.getControl();
    ui.setControl(0);
    if (code == kDown)
        --value;
    else if (code == kUp)
        ++value;
    ui.handFocus(code, m_onAccept, m_onBack);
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
    part->setRunImageBank(enUILocalTexts::get().textAsBank(m_fontNo));
    const std::string text = std::to_string(enBroker::instance().getInt(m_valueKey));
    std::int32_t width = 0;
    std::int32_t height = 0;
    en2dGraphicAccess::instance().measureText(&entity, text.c_str(), width, height);
    part->setRunPosition(-width * m_justifyX, -height * m_justifyY, 0.0f);
    part->appendText(text.c_str());
}
