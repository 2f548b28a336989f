#include "game/frontend/options/gaFrontendOptionsFile.h"

#include "framework/scene/enGameFileManager.h"

namespace
{
constexpr const char* kOptionsGroup = "options";
constexpr const char* kPlayerStateGroup = "PlayerState";
}

// The file manager resolves the group's file in the game-data folder and
// replaces it whole, so neither the working folder nor the file's
// permissions need touching.
void gaFrontendOptionsFile::saveOptions()
{
    enGameFileManager::instance().saveGame(enName(kOptionsGroup), kOptionsFilter);
}

void gaFrontendOptionsFile::savePlayerState()
{
    enGameFileManager::instance().saveGame(enName(kPlayerStateGroup), kPlayerStateFilter);
}
