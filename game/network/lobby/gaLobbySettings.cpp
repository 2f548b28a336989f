/*
 * Keeps one process-wide settings object, built on first use.
 */
#include "game/network/lobby/gaLobbySettings.h"

gaLobbySettings& gaLobbySettings::current()
{
    static gaLobbySettings settings;
    return settings;
}
