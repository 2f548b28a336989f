/*
 * Turns set-up values in the broker into display texts. Each value is read as a float under its
 * key plus "Real" and written as text under the same key plus the text suffix, so callers pass the
 * key without either.
 */
#include "game/frontend/vehiclesetup/gaVehicleSetupTexts.h"

#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"

#include <cstdio>

namespace
{
using namespace gaFrontendScreenTools;

using gaFrontendSharedNames::kSetupTexts;
constexpr std::int32_t kNewtonsPerMetre = 19;
constexpr std::int32_t kMillimetres = 20;
constexpr float kMillimetresPerMetre = 1000.0f;
constexpr float kPercent = 100.0f;
constexpr const char* kRealSuffix = "Real";
using gaFrontendSharedNames::kTextSuffix;
// These three share one unit text and are shown without decimals.
constexpr const char* kForceValues[] = {"SpringStiffness", "DamperRate", "AntiRollStiffness"};
constexpr const char* kRideHeight = "RideHeight";

float real(const std::string& value)
{
    return getFloat((value + kRealSuffix).c_str());
}

void write(const std::string& value, const char* shown)
{
    setText((value + kTextSuffix).c_str(), shown);
}
} // namespace

namespace gaVehicleSetupTexts
{
// The page key must end in a slash, as the value names are appended directly.
void writeSuspension(const std::string& page)
{
    char buffer[64];
    const std::string force = text(kSetupTexts, kNewtonsPerMetre);
    for (const char* name : kForceValues)
    {
        std::snprintf(buffer, sizeof buffer, "%.0f %s", static_cast<double>(real(page + name)), force.c_str());
        write(page + name, buffer);
    }
    // Stored in metres and shown in millimetres: 0.125 becomes 125.0.
    const double height = static_cast<double>(real(page + kRideHeight) * kMillimetresPerMetre);
    std::snprintf(buffer, sizeof buffer, "%.1f %s", height, text(kSetupTexts, kMillimetres).c_str());
    write(page + kRideHeight, buffer);
}

// Two decimals and no unit: 0.5 becomes "0.50".
void writePlain(const std::string& value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(real(value)));
    write(value, buffer);
}

void writePercent(const std::string& value)
{
    char buffer[32];
    // The value is a factor around 1, shown as its distance from 1: 1.25 gives "25%", and a value
    // below 1 gives a negative percentage.
    std::snprintf(buffer, sizeof buffer, "%.0f%%", static_cast<double>((real(value) - 1.0f) * kPercent));
    write(value, buffer);
}
} // namespace gaVehicleSetupTexts
