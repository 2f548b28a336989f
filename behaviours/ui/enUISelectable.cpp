/*
 * Passes the focus on from one UI id. While that id is the active one, update takes the pending
 * control code, zeroes it and gives it to handFocus with the accept and back targets from the
 * parameters. At other times the shared control is left alone for whichever element is active.
 */
#include "behaviours/ui/enUISelectable.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

namespace
{
constexpr const char* kUISelectableElementKey = "UiNo";
constexpr const char* kUISelectableAcceptKey = "UiSelect";
constexpr const char* kUISelectableBackKey = "UiUnselect";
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
    node.setInt(kUISelectableElementKey, m_elementId);
    node.setInt(kUISelectableAcceptKey, m_onAccept);
    node.setInt(kUISelectableBackKey, m_onBack);
    return element;
}

void enUISelectable::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getInt(kUISelectableElementKey, m_elementId);
    node.getInt(kUISelectableAcceptKey, m_onAccept);
    node.getInt(kUISelectableBackKey, m_onBack);
}

void enUISelectable::update(enEntity&)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.getActive() != m_elementId)
        return;
    const std::int32_t code = ui.getControl();
    // Zeroed before the hand-over, so an element updated later in the same round cannot act on the
    // same event after receiving the focus. Codes other than accept and back are used up as well.
    ui.setControl(0);
    ui.handFocus(code, m_onAccept, m_onBack);
}
