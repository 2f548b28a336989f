#pragma once
// The menus' pictures drawn from code: the buttons (one flat frame a look),
// the popups' panel, the slider, the list arrows, the screen fade's block
// and the loading picture, so their pixels are known.

#include <set>
#include <string>

// Writes them, and adds each bank (lower case) to the written set.
bool writeDemoMenuPictures(const std::string& root, std::set<std::string>& written);
