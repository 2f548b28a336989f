#pragma once
// The demo's cars: the roster (a row a car), their one description and
// models, and the stage's car eggs.

#include "physics/vehicledata/gaVehicleDescription.h"

#include <cstdint>
#include <span>
#include <string>

class enEggList;

// A computer driver's player type, in the race set-up and the car's boot.
constexpr std::int32_t kStageComputerPlayer = 2;

// The roster's car names, in car number order.
std::span<const char* const> stageCarRoster();

// A demo car's vehicle description: the default set, its steering
// falling off with speed so that the keyboard's full lock suits the stages.
gaVehicleDescription demoCarDescription(const char* name);

// A car's models in its folder (ending in "/"): "Car", a box a car's size,
// its front towards +z; "Wheel", which the car boot gives each of the car's
// four wheel entities; "complete", the car as the menus show it.
bool writeCarModels(const std::string& folder);

// The stage's eight car eggs, the roster's cars by turns, computer driven:
// the race set-up names fewer, and a car the set-up does not name removes itself.
void addStageCarEggs(enEggList& list);
