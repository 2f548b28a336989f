#pragma once
// The race stages of the demo data, one per country of the race table and a
// short sprint, each raced by four computer cars; written beside the demo
// scene by KorlanDemoData from the stage table (KorlanStageTable).

#include "core/geometry/geF3v.h"
#include "physics/vehicledata/gaVehicleDescription.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct StageDescription;
enum class StageSurface : std::uint8_t;

// Writes every stage's model, scene and flow grids under the folder (which
// ends in "/"), and puts the race set-up, the surface table and the cars'
// vehicle descriptions into the broker for the game file; with sprintOnly
// only the sprint, its scene also under every other stage's name. With
// KORLAN_DEMO_STAGE_TIMES set, says each stage's length and writing time.
bool writeRaceStage(const std::string& root, bool sprintOnly = false);
// The name of the stage's flow grids (files under DataScene, the drivers' data set).
std::string raceStageFlowDataSet(const StageDescription& stage);

// A road's flat colour on the surface (0xRRGGBB), as the stage draws it
// near the camera, before any fog.
std::uint32_t stageRoadColour(StageSurface surface);

// A demo car's vehicle description: the default set, its steering
// falling off with speed so that the keyboard's full lock suits the stages.
gaVehicleDescription demoCarDescription(const char* name);

// Puts into the broker what the frontend writes before a race on the stage:
// the given number of computer cars (the stage has car eggs for up to eight),
// their vehicle descriptions, the drivers' profiles and the finishing rule.
void writeRaceSetup(int carCount);

// A source model of a plain box of the colour between the corners, its
// one mesh named as the model.
bool writeBoxModel(const std::string& path, const char* name, const geF3v& low, const geF3v& high,
                   const float (&colour)[3]);
// A trophy of boxes in the colour, standing on the origin: base, stem, a
// bowl wider than both and two handles; about 0.6 units wide, 0.9 high.
bool writeTrophyModel(const std::string& path, const char* name, const float (&colour)[3]);

// A car's models in its folder (ending in "/"): "Car", a box a car's size,
// its front towards +z; "Wheel", which the car boot gives each of the car's
// four wheel entities; "complete", the car as the menus show it.
bool writeCarModels(const std::string& folder);

// Writes the egg lists made so far, and the markers when asked, as a scene.
bool writeSceneFile(const std::string& path, bool withMarkers);

// Saves the bytes safely; says on the standard error which file failed.
bool writeDemoFile(const std::string& path, const void* bytes, std::size_t count);

// Saves the scene under another name ("RaceTest/France1", under the folder's
// "DataScene/"), safely; false when it cannot be read or written.
bool copyDemoScene(const std::string& root, const std::string& from, const std::string& to);
