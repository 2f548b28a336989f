#pragma once
// The demo data, made from code: the demo and frontend scenes, the race
// stage and the game file, written under a folder (made when missing).

#include <string>

// Which stages are written whole: every one, or only the short sprint, its
// scene also under every other stage's name (a test's race then ends in
// seconds, and the data is written without the long stages' flow grids).
enum class DemoStages
{
    all,
    sprintOnly
};

// False, with a line on the standard error, when a file cannot be written.
bool writeDemoData(const std::string& folder, DemoStages stages = DemoStages::all);
