#pragma once

// The behaviour and parameter-set classes of network play: the network
// manager, lobby, chat and party behaviours, made by class name for the world
// reset and the game hook. Each class joins its table here once it is built;
// until then it is not registered.

// Installs this library's makers in enPrototypeMakers; the program calls it
// before set-up.
void installNetworkPrototypes();
