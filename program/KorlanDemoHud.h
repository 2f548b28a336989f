#pragma once
// The demo data's race HUD scenes: "Hud/Hud0" with every widget of the race
// HUD for the one player, "Hud/Hud1" with two players' gauges, clocks,
// standings and messages in the two halves of the screen over one progress
// bar, and "Hud/AttractMode" with the clock and the progress bar of the
// demonstration's cars. Each layout is a table of rows on the 640 x 480
// screen (y up); the pictures they name are written with the others.

#include <string>

class enEggList;

// The eggs of one of the three scenes, by its name; false for another name.
bool addDemoHudEggs(enEggList& list, const std::string& scene);

// Writes the three scenes under "DataScene/Hud/" of the folder (which ends
// in "/"); false when one cannot be written.
bool writeDemoHudScenes(const std::string& root);
