/*
 * Translates the game's effect descriptions into SDL's haptic structures and passes them to the
 * joystick's haptic device, which the constructor opens where the joystick has one. An uploaded
 * effect lives in that device under the id upload() returns, and change, run, halt and remove take
 * that id back. Rumble goes through the joystick itself and needs no haptic device.
 */
#include "platform/sdl/SdlHapticPort.h"

#include <SDL.h>

namespace sdl {

namespace {

// SDL's rumble lasts at most this long; a running rumble is asked again on each poll.
constexpr Uint32 kRumbleMilliseconds = 0xFFFF;

unsigned int featureOf(diEffectType type)
{
    switch (type) {
    case diEffectType::sine:
        return SDL_HAPTIC_SINE;
    case diEffectType::friction:
        return SDL_HAPTIC_FRICTION;
    case diEffectType::constantForce:
        return SDL_HAPTIC_CONSTANT;
    case diEffectType::spring:
        return SDL_HAPTIC_SPRING;
    }
    // A value outside the enum gives no bits, so supports() answers false for it.
    return 0;
}

SDL_HapticDirection alongX(std::int8_t sign)
{
    SDL_HapticDirection direction{};
    direction.type = SDL_HAPTIC_CARTESIAN;
    direction.dir[0] = sign;
    return direction;
}

SDL_HapticEffect sdlEffectOf(const HapticEffect& from)
{
    SDL_HapticEffect to{};
    const Uint32 length = from.length == kHapticForever ? SDL_HAPTIC_INFINITY : from.length;
    switch (from.type) {
    case diEffectType::sine:
        to.periodic.type = SDL_HAPTIC_SINE;
        to.periodic.direction = alongX(from.direction);
        to.periodic.length = length;
        to.periodic.period = from.period;
        to.periodic.magnitude = from.level;
        break;
    case diEffectType::constantForce:
        to.constant.type = SDL_HAPTIC_CONSTANT;
        to.constant.direction = alongX(from.direction);
        to.constant.length = length;
        to.constant.level = from.level;
        break;
    // Both share SDL's condition structure and differ only in its type; only the first axis is
    // filled in.
    case diEffectType::friction:
    case diEffectType::spring:
        to.condition.type = static_cast<Uint16>(featureOf(from.type));
        to.condition.direction = alongX(from.direction);
        to.condition.length = length;
        to.condition.right_coeff[0] = from.positiveCoefficient;
        to.condition.left_coeff[0] = from.negativeCoefficient;
        to.condition.right_sat[0] = from.positiveSaturation;
        to.condition.left_sat[0] = from.negativeSaturation;
        to.condition.deadband[0] = from.deadBand;
        break;
    }
    return to;
}

}  // namespace

SdlHapticPort::SdlHapticPort(SDL_Joystick* joystick) : joystick_(joystick)
{
    // SDL answers a negative number on error, so a plain truth test would take an error for a yes.
    if (joystick_ && SDL_JoystickIsHaptic(joystick_) == 1)
        haptic_ = SDL_HapticOpenFromJoystick(joystick_);
    // Without a device the bits stay 0 and supports() refuses every type.
    if (haptic_)
        features_ = SDL_HapticQuery(haptic_);
}

SdlHapticPort::~SdlHapticPort()
{
    if (haptic_)
        SDL_HapticClose(haptic_);
}

bool SdlHapticPort::supports(diEffectType type) const
{
    return (features_ & featureOf(type)) != 0;
}

bool SdlHapticPort::canRumble() const
{
    return joystick_ && SDL_JoystickHasRumble(joystick_);
}

int SdlHapticPort::upload(const HapticEffect& effect)
{
    // The same -1 SDL gives when it cannot create the effect, so callers test for one failure
    // value.
    if (!haptic_)
        return -1;
    SDL_HapticEffect sdlEffect = sdlEffectOf(effect);
    return SDL_HapticNewEffect(haptic_, &sdlEffect);
}

bool SdlHapticPort::change(int id, const HapticEffect& effect)
{
    SDL_HapticEffect sdlEffect = sdlEffectOf(effect);
    return haptic_ && SDL_HapticUpdateEffect(haptic_, id, &sdlEffect) == 0;
}

bool SdlHapticPort::run(int id)
{
    // One pass; how long it lasts comes from the effect's own length.
    return haptic_ && SDL_HapticRunEffect(haptic_, id, 1) == 0;
}

bool SdlHapticPort::halt(int id)
{
    return haptic_ && SDL_HapticStopEffect(haptic_, id) == 0;
}

void SdlHapticPort::remove(int id)
{
    if (haptic_)
        SDL_HapticDestroyEffect(haptic_, id);
}

bool SdlHapticPort::rumble(std::uint16_t strength)
{
    // Both motors get the same strength. Strength 0 goes with duration 0, which stops a running
    // rumble.
    return joystick_ && SDL_JoystickRumble(joystick_, strength, strength, strength ? kRumbleMilliseconds : 0) == 0;
}

}  // namespace sdl
