/*
 * Looks up widget conditions in the broker; isSet goes through isDefined, so unnamed keys read
 * false.
 */
#include "game/frontend/pictures/gaFrontendBrokerFlags.h"

#include "core/broker/enBroker.h"

bool gaFrontendBrokerFlags::isDefined(enName key)
{
    return key != enName() && enBroker::instance().isDefined(key);
}

bool gaFrontendBrokerFlags::isSet(enName key)
{
    return isDefined(key) && enBroker::instance().getBool(key);
}
