/*
 * Turns the parameter element of one behaviour slot into an editable broker and back. begin copies
 * the element through paramsFor, reads it into m_values and hands that to the dialog; run then
 * blocks until cancel drops the values or confirm writes them into the slot remembered in
 * m_editedSlot. m_editing is set in between, and begin refuses a second edit while it is.
 */
#include "editor/egg/wsEggSlotParameters.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/xml/enXmlElement.h"
#include "editor/controls/wsUIDialog.h"
#include "editor/egg/wsEggDialogFields.h"
#include "editor/egg/wsEggDialogResources.h"
#include "framework/entities/enAIList.h"
#include "framework/scene/enEgg.h"

namespace
{
constexpr const char* kBrokerTag = "Broker";
} // namespace

wsEggSlotParameters::wsEggSlotParameters(const char* valuesName) : m_valuesName(valuesName)
{
}

wsEggSlotParameters::~wsEggSlotParameters() = default;

// The slot's own name is tried before the registry: a slot that has this behaviour but no element
// gives none, not the registered defaults.
std::unique_ptr<enXmlElement> wsEggSlotParameters::paramsFor(const enEggAISlot& slot, const std::string& behaviour)
{
    const char* own = slot.name.getText();
    if (own && behaviour == own)
        return slot.getParams() ? slot.getParams()->clone() : nullptr;
    if (const enAI* prototype = enAIList::instance().find(enName(behaviour.c_str())))
        return prototype->writeParams();
    return nullptr;
}

void wsEggSlotParameters::updateEditButtons(wsUIDialog& dialog, const enEgg& egg)
{
    for (int slot = 0; slot < enEgg::kSlotCount; ++slot)
    {
        const int button = wsEggDialogResources::kSlotEdit + slot;
        if (dialog.getItem(button) == win32::WindowHandle::None)
            continue;
        const std::string shown = wsEggDialogFields::comboText(dialog, wsEggDialogResources::kSlotCombo + slot);
        const bool usable = shown != wsEggDialogFields::kRedundantSlot &&
                            paramsFor(egg.slots[slot], shown) != nullptr;
        dialog.enable(button, usable);
    }
}

bool wsEggSlotParameters::begin(wsUIDialog& dialog, enEgg& egg, int slot, bool namesNow)
{
    if (m_editing || slot < 0 || slot >= enEgg::kSlotCount)
        return false;
    const std::string shown = wsEggDialogFields::comboText(dialog, wsEggDialogResources::kSlotCombo + slot);
    if (shown == wsEggDialogFields::kRedundantSlot)
        return false;
    m_editedSlot = slot;
    // Has to come before the rename below: paramsFor compares the slot's present name, so a
    // renamed slot would pass off its former behaviour's element as the new one's.
    std::unique_ptr<enXmlElement> params = paramsFor(egg.slots[slot], shown);
    enEggAISlot& target = egg.slots[slot];
    if (namesNow)
        target.name = enName(shown.c_str());
    if (!params)
    {
        if (namesNow)
            target.setParams(nullptr);
        return false;
    }
    params->setTag(enName(kBrokerTag));
    std::unique_ptr<enBroker> values = brokerReadXml(*params, enName(m_valuesName), false);
    params.reset();
    if (!values)
        return false;
    m_values = std::move(values);
    // The dialog gets a bare pointer; m_values stays the owner and must hold the broker while run
    // shows it.
    m_dialog.setValues(m_values.get(), dialog.handle());
    m_editing = 1;
    return true;
}

void wsEggSlotParameters::run()
{
    if (!m_editing)
        return;
    m_dialog.run();
    // A dialog that could not be shown told nothing: the slot is not left being edited.
    if (m_editing)
        cancel();
}

void wsEggSlotParameters::cancel()
{
    m_values.reset();
    m_editing = 0;
}

// m_editedSlot is a bare index, so the egg has to be the one begin was given.
void wsEggSlotParameters::confirm(enEgg& egg)
{
    if (m_values)
    {
        // A value the writer refuses keeps the slot's old element rather than none.
        if (std::unique_ptr<enXmlElement> written = brokerWriteXml(*m_values, enName(), kSaveFilterAll))
            egg.slots[m_editedSlot].setParams(std::move(written));
    }
    m_values.reset();
    m_editing = 0;
}
