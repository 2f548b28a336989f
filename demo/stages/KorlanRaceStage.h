#pragma once
// The race stages of the demo data, one per country of the race table and a
// short sprint, each raced by four computer cars; written beside the demo
// scene by KorlanDemoData from the stage table (KorlanStageTable), each part
// by its own writer (the Stage* files beside this one).

#include <string>

// Writes every stage's model, scene and flow grids under the folder (which
// ends in "/"), the skies and the hay bale, and puts the race set-up, the
// surface table and the cars' vehicle descriptions into the broker for the
// game file; with sprintOnly only the sprint, its scene also under every
// other stage's name. With KORLAN_DEMO_STAGE_TIMES set, says each stage's
// length and writing time.
bool writeRaceStage(const std::string& root, bool sprintOnly = false);
