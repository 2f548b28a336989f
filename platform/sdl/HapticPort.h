// What a game controller's force feedback asks of the host: effects of the
// four kinds the game plays, uploaded, changed, run and halted by id, or a
// simple rumble for a device that has only that. SdlHapticPort answers with
// SDL2's haptics and joystick rumble; tests record the calls instead.
#pragma once

#include "platform/dinput/diTypes.h"

#include <cstdint>

namespace sdl {

// One effect in the host's terms: levels over -32767 .. 32767 (saturations
// 0 .. 65535), times in milliseconds.
struct HapticEffect {
    diEffectType type = diEffectType::sine;
    std::uint32_t length = 0;  // ms; kHapticForever never ends
    std::int16_t level = 0;  // sine magnitude or constant force
    std::uint16_t period = 0;  // ms, sine only
    std::int16_t positiveCoefficient = 0;  // friction and spring
    std::int16_t negativeCoefficient = 0;
    std::uint16_t positiveSaturation = 0;
    std::uint16_t negativeSaturation = 0;
    std::uint16_t deadBand = 0;
    std::int8_t direction = 1;  // along the X axis

    friend bool operator==(const HapticEffect&, const HapticEffect&) = default;
};

constexpr std::uint32_t kHapticForever = 0xFFFFFFFFu;

class HapticPort {
public:
    virtual ~HapticPort() = default;

    // Whether the device plays effects of this kind.
    virtual bool supports(diEffectType type) const = 0;
    // Whether it can rumble (all a common pad does).
    virtual bool canRumble() const = 0;

    // The effect's id, or -1 when the device refuses it.
    virtual int upload(const HapticEffect& effect) = 0;
    virtual bool change(int id, const HapticEffect& effect) = 0;
    virtual bool run(int id) = 0;
    virtual bool halt(int id) = 0;
    virtual void remove(int id) = 0;

    // Both motors at strength (0 .. 65535); 0 stops them.
    virtual bool rumble(std::uint16_t strength) = 0;
};

// The game's effect parameters in the host's terms: strengths of 0 .. 10000
// scale to 0 .. 32767 (saturations to 0 .. 65535), microseconds become
// milliseconds (a period at least 1), an infinite duration stays infinite.
HapticEffect hapticEffectOf(diEffectType type, const diEffectParams& params);
// The rumble strength of a vibration's parameters.
std::uint16_t rumbleStrengthOf(const diEffectParams& params);

}  // namespace sdl
