#pragma once
// The race stage of the demo data: a short winding road with four computer
// cars, written beside the demo scene by KorlanDemoData.

#include "core/geometry/geF3v.h"

#include <cstddef>
#include <string>

// Writes the stage's models, scene and flow grids under the folder (which ends in "/"), and puts the race set-up, the surface
// table and the cars' vehicle descriptions into the broker for the game file.
bool writeRaceStage(const std::string& root);

// The stage's ground at the distance along its road (from the start line)
// and the distance across it (towards +x on the straight parts); the road's
// half width and the verges' width beside it, and the road's whole length.
geF3v raceStageGroundPoint(float along, float across);
float raceStageRoadHalfWidth();
float raceStageVergeWidth();
float raceStageFirstAlong();
float raceStageLastAlong();

// Puts into the broker what the frontend writes before a race on the stage:
// the given number of computer cars (the stage has car eggs for up to eight),
// their vehicle descriptions, the drivers' profiles and the finishing rule.
void writeRaceSetup(int carCount);

// A source model of a plain box of the colour between the corners, its
// one mesh named as the model.
bool writeBoxModel(const std::string& path, const char* name, const geF3v& low, const geF3v& high,
                   const float (&colour)[3]);

// A car's models in its folder (ending in "/"): "Car", a box a car's size,
// its front towards +z; "Wheel", which the car boot gives each of the car's
// four wheel entities; "complete", the car as the menus show it.
bool writeCarModels(const std::string& folder);

// Writes the egg lists made so far, and the markers when asked, as a scene.
bool writeSceneFile(const std::string& path, bool withMarkers);

// Saves the bytes safely; says on the standard error which file failed.
bool writeDemoFile(const std::string& path, const void* bytes, std::size_t count);
