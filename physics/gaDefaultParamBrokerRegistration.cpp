/*
 * Offers a default name when parameters are written, and on reading turns the name it finds into a
 * stored default description. The object keeps nothing between the two, so a fresh one from create
 * is ready to use.
 */
#include "physics/gaDefaultParamBrokerRegistration.h"

#include "core/enParamNode.h"
#include "core/enXmlElement.h"
#include "physics/gaVehicleParamBroker.h"

namespace
{
constexpr const char* kNameKey = "CarModelDataFile";
constexpr const char* kDefaultName = "Default";
}

gaDefaultParamBrokerRegistration::gaDefaultParamBrokerRegistration() : enAI(enName(kClassName)) {}

std::unique_ptr<enAI> gaDefaultParamBrokerRegistration::create() const
{
    return std::make_unique<gaDefaultParamBrokerRegistration>();
}

std::unique_ptr<enXmlElement> gaDefaultParamBrokerRegistration::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode(element.get()).setString(kNameKey, enName(kDefaultName));
    return element;
}

void gaDefaultParamBrokerRegistration::readParams(enEntity*, const enXmlElement& params)
{
    enName name;
    enParamNode(&params).getString(kNameKey, name);
    const char* text = name.getText();
    // The same text is both the key of the entry and the name given to the description.
    gaVehicleParamBroker().writeNamed(text, gaVehicleDescription::makeDefault(text));
}
