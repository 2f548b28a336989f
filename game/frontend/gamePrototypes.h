#pragma once

// Every library's behaviour and parameter-set classes, as the game program
// installs them: the one list the program and the frontend's fuzz targets,
// which run the game's own scenes, both call. It lives in the frontend, the
// highest library that sees every other one's classes.

// Installs the makers of collision, physics, media, behaviours, the race, the
// drivers, the frontend and network play in enPrototypeMakers; called before
// set-up.
void installGamePrototypes();
