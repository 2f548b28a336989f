/*
 * Stands in for an absent game: it logs the absence once, sets the broker's defaults and advances
 * the tick counters.
 */
#include "framework/wsGameServices.h"

#include "core/enBroker.h"
#include "core/enTickCounterList.h"

void wsGameServices::declareSaveGroups()
{
    m_absent.report("enGameFileManager: absent - no game files are loaded and no scene is shown\n");
}

bool wsGameServices::startGame()
{
    enBroker::instance().setDefaults();
    return true;
}

void wsGameServices::stepServices()
{
    enTickCounterList::instance().tick();
}
