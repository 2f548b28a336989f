#pragma once
// The race stage of the demo data: a short winding road with four computer
// cars, written beside the demo scene by KorlanDemoData.

#include <string>

// Writes the stage's models, scene, flow grids and the stub "Frontend" scene
// under the folder (which ends in "/"), and puts the race set-up, the surface
// table and the cars' vehicle descriptions into the broker for the game file.
bool writeRaceStage(const std::string& root);
