#pragma once
// The HUD's pictures drawn from code (KorlanDemoHud's shapes): the map's
// marker, the needle, the arrow, the pace notes, the dial and the lamp.

#include <set>
#include <string>

// Writes them, and adds each bank (lower case) to the written set.
bool writeDemoHudPictures(const std::string& root, std::set<std::string>& written);
