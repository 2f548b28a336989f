/*
 * Passes every entity update on to the shared manager; the entity itself goes unused.
 */
#include "game/network/play/gaAiNetworkManager.h"

#include "game/network/play/gaNetworkManager.h"

void gaAiNetworkManager::update(enEntity&)
{
    gaNetworkManager::instance().update();
}
