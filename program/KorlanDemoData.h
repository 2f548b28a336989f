#pragma once
// The demo data, made from code: the demo and frontend scenes, the race
// stage and the game file, written under a folder (made when missing).

#include <string>

// False, with a line on the standard error, when a file cannot be written.
bool writeDemoData(const std::string& folder);
