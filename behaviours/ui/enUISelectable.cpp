#include "behaviours/ui/enUISelectable.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

namespace
{
constexpr const char* kElementKey = "UiNo";
constexpr const char* kAcceptKey = "UiSelect";
constexpr const char* kBackKey = "UiUnselect";
}

enUISelectable::enUISelectable() : enAI(enName(kClassName))
{
}

std::unique_ptr<enAI> enUISelectable::create() const
{
    return std::make_unique<enUISelectable>();
}

std::unique_ptr<enXmlElement> enUISelectable::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kElementKey, m_elementId);
    node.setInt(kAcceptKey, m_onAccept);
    node.setInt(kBackKey, m_onBack);
    return element;
}

void enUISelectable::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kElementKey, m_elementId);
    node.getInt(kAcceptKey, m_onAccept);
    node.getInt(kBackKey, m_onBack);
}

void enUISelectable::update(enEntity&)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.getActive() != m_elementId)
        return;
    const std::int32_t code = ui.getControl();
    ui.setControl(0);
    ui.handFocus(code, m_onAccept, m_onBack);
}
