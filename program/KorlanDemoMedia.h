#pragma once
// The demo data's pictures, fonts, sounds, videos and help texts: plain
// stand-ins, made from code, for every one the game's screens, races, HUD
// and editors name, so nothing the game loads is missing.

#include <string>

// Writes them under the folder (which ends in "/"). The picture banks and
// models named by the scenes already written are found by reading those
// scenes, so this runs after every scene is written.
bool writeDemoMedia(const std::string& root);
