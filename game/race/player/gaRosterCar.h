#pragma once

#include "core/geometry/geF4v.h"

#include <cstdint>
#include <string>

// One car of the roster: what the car and vehicle select screens show of it,
// what the line-ups and game modes copy into the race data, and the name
// that ties it to its vehicle parameter set ("Vehicles/" + name), its model
// and its wheels. A car number the roster does not hold reads as the empty
// car: class 0, ratings 0, no picture (-1), white, the empty name.
struct gaRosterCar
{
    std::int32_t id = -1;      // the car number, as in "Race/Car%d/CarID"
    std::int32_t carClass = 0; // 0 T1, 1 T2, 2 T3
    // Ratings, small numbers shown under "Frontend/VehicleSelect/".
    std::int32_t speed = 0;
    std::int32_t acceleration = 0;
    std::int32_t handling = 0;
    std::int32_t endurance = 0;
    std::int32_t image = -1; // picture in the frontend's and HUD's car image banks
    std::string name;        // parameter set, model and wheel type
    geF4v colour{1.0f, 1.0f, 1.0f, 1.0f}; // red, green, blue, alpha

    // Every roster car may be chosen; the vehicle select screen asks.
    bool isAvailable() const { return true; }
};
