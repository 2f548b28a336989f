/*
 * Adds loading the race table into the shared player state, after the base step.
 */
#include "program/KorlanGameServices.h"

#include "game/race/player/gaPlayerState.h"
#include "game/race/player/gaRaceTableFile.h"

void KorlanGameServices::declareSaveGroups()
{
    wsGameServices::declareSaveGroups();
    gaRaceTableFile::load(gaPlayerState::instance());
}
