/*
 * Turns reading an entity's parameters into a write of a default set: readParams takes the name
 * from the element and hands it to the derived class's writeSet.
 */
#include "physics/vehicledata/gaDefaultSetRegistration.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

namespace
{
constexpr const char* kDefaultName = "Default";
}

gaDefaultSetRegistration::gaDefaultSetRegistration(const char* className, const char* nameKey)
    : enAI(enName(className)), m_nameKey(nameKey)
{
}

std::unique_ptr<enXmlElement> gaDefaultSetRegistration::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode(element.get()).setString(m_nameKey, enName(kDefaultName));
    return element;
}

void gaDefaultSetRegistration::readParams(enEntity*, const enXmlElement& params)
{
    // A missing parameter leaves this name as constructed, and writeSet still runs with its text.
    enName name;
    enParamNode(&params).getString(m_nameKey, name);
    writeSet(name.getText());
}
