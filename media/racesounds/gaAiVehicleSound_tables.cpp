/*
 * Defines the constant tables behind a car's sounds and the lookup that picks a car's row.
 * Position carries the meaning: a row's place is its emitter index, car id or preset number.
 * carRow asks isTuned before it indexes, so an id outside the table still gets a row. The preset
 * named in a car row selects one block of kCurveY, to be paired with the shared kCurveX.
 */
#include "media/racesounds/gaAiVehicleSound_tables.h"

namespace gaVehicleSoundTables
{
// Row 3, collide7, is the first collision sound and row 9, collide9, the last. Rows 10 to 12 are
// the landings, although row 12 plays collide4.
const EmitterRow kEmitters[kEmitterRows] = {
    {"vehicles/horn", 90.0f, 0.6f, true},       {"vehicles/skid1", 50.0f, 0.64f, true},
    {"vehicles/skid2", 38.0f, 0.54f, true},     {"vehicles/collide7", 60.0f, 1.0f, false},
    {"vehicles/collide2", 66.0f, 1.0f, false},  {"vehicles/collide3", 50.0f, 1.0f, false},
    {"vehicles/collide8", 55.0f, 1.0f, false},  {"vehicles/collide5", 60.0f, 1.0f, false},
    {"vehicles/collide6", 64.0f, 0.9f, false},  {"vehicles/collide9", 58.0f, 0.9f, false},
    {"vehicles/bounce1", 68.0f, 1.0f, false},   {"vehicles/bounce2", 82.0f, 1.0f, false},
    {"vehicles/collide4", 82.0f, 1.0f, false},  {"vehicles/bounce3", 55.0f, 0.7f, false},
    {"vehicles/suspsn", 45.0f, 0.62f, false},   {"vehicles/mud", 28.0f, 0.95f, true},
    {"vehicles/grass", 28.0f, 0.97f, true},     {"vehicles/tarmac", 28.0f, 0.97f, true},
    {"vehicles/dirt", 28.0f, 0.92f, true},      {"vehicles/gravel", 28.0f, 0.93f, true},
    {"vehicles/water1", 100.0f, 0.99f, false},  {"vehicles/water2", 45.0f, 0.15f, true},
    {"vehicles/water3", 60.0f, 0.2f, true},     {"vehicles/windscreen", 60.0f, 0.84f, false},
};

// Must stay above kCars: row 8 copies it, and objects in one source file are initialised in order
// of definition.
const CarRow kUntunedCar = {"vehicles/rev9", 1.5f, 1.0f, kPresetA};

// The row number is the car id: id 10 gives engine4, rate factor 1.6, horn pitch 0.99 and preset
// C. If rows were missing, the rest would be zero-filled with null engine names.
const CarRow kCars[kCarRows] = {
    {"vehicles/engine3", 1.4f, 0.92f, kPresetB},  // 0
    {"vehicles/rev9", 1.6f, 0.95f, kPresetC},     // 1
    {"vehicles/rev9", 1.6f, 1.05f, kPresetD},     // 2
    {"vehicles/rev9", 1.45f, 1.06f, kPresetC},    // 3
    {"vehicles/engine3", 1.46f, 1.01f, kPresetB}, // 4
    {"vehicles/rev9", 1.46f, 1.01f, kPresetA},    // 5
    {"vehicles/engine9", 1.46f, 1.06f, kPresetA}, // 6
    {"vehicles/rev9", 1.36f, 1.04f, kPresetA},    // 7
    kUntunedCar,                                  // 8
    {"vehicles/rev9", 1.5f, 0.95f, kPresetA},     // 9
    {"vehicles/engine4", 1.6f, 0.99f, kPresetC},  // 10
    {"vehicles/rev9", 1.5f, 1.03f, kPresetA},     // 11
    {"vehicles/rev9", 1.55f, 1.04f, kPresetA},    // 12
    {"vehicles/rev9", 1.6f, 1.0f, kPresetC},      // 13
    {"vehicles/engine3", 1.7f, 1.01f, kPresetA},  // 14
    {"vehicles/engine3", 1.4f, 1.08f, kPresetC},  // 15
    {"vehicles/engine3", 1.6f, 1.01f, kPresetA},  // 16
    {"vehicles/rev9", 1.66f, 1.07f, kPresetC},    // 17
    {"vehicles/rev9", 1.46f, 1.01f, kPresetB},    // 18
    {"vehicles/rev9", 1.56f, 1.03f, kPresetA},    // 19
    {"vehicles/engine9", 1.56f, 1.01f, kPresetA}, // 20
    {"vehicles/engine3", 1.36f, 1.01f, kPresetD}, // 21
    {"vehicles/engine3", 1.46f, 1.01f, kPresetC}, // 22
    {"vehicles/engine3", 1.36f, 0.7f, kPresetA},  // 23
    {"vehicles/engine3", 1.46f, 0.7f, kPresetA},  // 24
    {"vehicles/ufo", 1.36f, 0.7f, kPresetA},      // 25
};

// Every row rises from 0 to 4096. Point 5 of curve 0 in preset B, for example, takes x 2672 from
// here and y 176 from kCurveY.
const std::uint16_t kCurveX[kCurves][kCurvePoints] = {
    {0, 512, 1024, 1536, 2048, 2672, 3168, 3584, 4096},
    {0, 608, 1216, 1680, 2112, 2560, 3072, 3520, 4096},
    {0, 752, 1136, 1744, 2304, 2688, 3072, 3584, 4096},
    {0, 512, 1024, 1536, 2048, 2560, 3072, 3584, 4096},
    {0, 512, 1024, 1536, 2048, 2560, 3072, 3584, 4096},
    {0, 512, 1024, 1536, 2048, 2560, 3072, 3584, 4096},
};

// The filter curve that does not shape the sound, the same in every preset.
#define KORLAN_CURVE2 {0, 56, 112, 144, 168, 224, 272, 312, 400}

// Blocks follow the Preset order. C differs from A only in curves 0 and 1, and D from C only in
// curves 3 and 4, so a change to a shared curve has to be repeated in each block.
const std::uint16_t kCurveY[kPresetCount][kCurves][kCurvePoints] = {
    {
        {0, 80, 160, 240, 128, 160, 232, 200, 280},
        {200, 152, 192, 200, 200, 256, 320, 256, 304},
        KORLAN_CURVE2,
        {176, 249, 154, 178, 186, 186, 226, 114, 224},
        {168, 209, 193, 153, 241, 273, 209, 304, 264},
        {0, 211, 123, 163, 387, 235, 187, 123, 235},
    },
    {
        {32, 112, 176, 80, 80, 176, 248, 200, 280},
        {200, 184, 240, 248, 248, 256, 336, 288, 304},
        KORLAN_CURVE2,
        {144, 201, 122, 162, 170, 154, 194, 82, 224},
        {232, 241, 225, 185, 255, 289, 225, 320, 264},
        {16, 227, 139, 163, 387, 352, 336, 123, 235},
    },
    {
        {16, 112, 176, 256, 288, 304, 328, 312, 280},
        {200, 88, 240, 248, 248, 304, 352, 272, 304},
        KORLAN_CURVE2,
        {176, 249, 154, 178, 186, 186, 226, 114, 224},
        {168, 209, 193, 153, 241, 273, 209, 304, 264},
        {0, 211, 123, 163, 387, 235, 187, 123, 235},
    },
    {
        {16, 112, 176, 256, 288, 304, 328, 312, 280},
        {200, 88, 240, 248, 248, 304, 352, 272, 304},
        KORLAN_CURVE2,
        {80, 201, 154, 114, 122, 122, 210, 114, 224},
        {216, 241, 225, 249, 273, 305, 225, 304, 280},
        {0, 211, 123, 163, 387, 235, 187, 123, 235},
    },
};
#undef KORLAN_CURVE2

// True for 0 to 7 and 9 to 25; -1, 8 and 26 give false. carRow relies on the range test to stay
// inside kCars.
bool isTuned(std::int32_t carId)
{
    return carId >= 0 && carId < kCarRows && carId != kUntunedCarId;
}

// The reference is to static data, so callers may keep it. Id 8 gets kUntunedCar itself, not its
// equal copy in kCars[8].
const CarRow& carRow(std::int32_t carId)
{
    return isTuned(carId) ? kCars[carId] : kUntunedCar;
}
}
