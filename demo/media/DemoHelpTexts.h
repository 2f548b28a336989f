#pragma once
// The editors' help texts, a row each: the file the editor opens and its text.

#include <string>

bool writeDemoHelpTexts(const std::string& root);
