#pragma once

#include <string>

// The set-up pages' values as texts with their units; each reads the Float
// "<page key>Real" and writes the String "<page key>Text".
namespace gaVehicleSetupTexts
{
// "%.0f N/M" of the spring, damper and anti-roll values and "%.1f MM" of the
// ride height in millimetres, under the page ("Frontend/VehicleSetup/FrontSuspension/").
void writeSuspension(const std::string& page);
// "%.2f" of the value.
void writePlain(const std::string& value);
// "%.0f%%" of (value - 1) x 100.
void writePercent(const std::string& value);
} // namespace gaVehicleSetupTexts
