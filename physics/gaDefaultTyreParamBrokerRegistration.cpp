/*
 * Offers a default type when parameters are written, and on reading stores a default tyre set
 * under the type it finds. Nothing is kept in the object, so create needs to copy nothing.
 */
#include "physics/gaDefaultTyreParamBrokerRegistration.h"

#include "core/enParamNode.h"
#include "core/enXmlElement.h"
#include "physics/gaTyreParamBroker.h"

namespace
{
constexpr const char* kTypeKey = "TyreType";
constexpr const char* kDefaultType = "Default";
}

gaDefaultTyreParamBrokerRegistration::gaDefaultTyreParamBrokerRegistration() : enAI(enName(kClassName)) {}

std::unique_ptr<enAI> gaDefaultTyreParamBrokerRegistration::create() const
{
    return std::make_unique<gaDefaultTyreParamBrokerRegistration>();
}

std::unique_ptr<enXmlElement> gaDefaultTyreParamBrokerRegistration::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode(element.get()).setString(kTypeKey, enName(kDefaultType));
    return element;
}

void gaDefaultTyreParamBrokerRegistration::readParams(enEntity*, const enXmlElement& params)
{
    enName type;
    enParamNode(&params).getString(kTypeKey, type);
    // The type serves only as the key; the values are the same for every type.
    gaTyreParamBroker().write(type.getText(), gaTyreParams::makeDefault());
}
