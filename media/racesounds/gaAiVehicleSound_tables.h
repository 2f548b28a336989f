#pragma once
// The car sounds' fixed data: the 24 emitters, the engine of every car id
// and the four engine-filter presets.
#include <cstdint>

namespace gaVehicleSoundTables
{
struct EmitterRow
{
    const char* sound;
    float distance;
    float baseVolume;
    bool loops;
};

enum Preset : int
{
    kPresetA = 0,
    kPresetB,
    kPresetC,
    kPresetD,
    kPresetCount
};

struct CarRow
{
    const char* engine;
    float rateFactor;
    float hornPitch;
    Preset preset;
};

constexpr int kEmitterRows = 24;
constexpr int kCarRows = 26; // ids 0 to 25; id 8 is the untuned car
constexpr int kUntunedCarId = 8;
constexpr int kCurves = 6;
constexpr int kCurvePoints = 9; // the tenth ends the curve
constexpr std::int16_t kCurveEnd = static_cast<std::int16_t>(-1); // 65535

extern const EmitterRow kEmitters[kEmitterRows];
extern const CarRow kCars[kCarRows];
extern const CarRow kUntunedCar;
extern const std::uint16_t kCurveX[kCurves][kCurvePoints];
extern const std::uint16_t kCurveY[kPresetCount][kCurves][kCurvePoints];

// The row of a car id; the untuned row for 8 and any id outside the table.
const CarRow& carRow(std::int32_t carId);
bool isTuned(std::int32_t carId);
}
