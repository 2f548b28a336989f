/*
 * Turns the game's force feedback parameters into the units of the haptic port: strengths from a
 * scale of 10000 to 16-bit ranges, and times from microseconds to milliseconds. Values beyond the
 * scale are cut before they are narrowed, so they cannot wrap round.
 */
#include "platform/sdl/HapticPort.h"

#include <algorithm>
#include <limits>

namespace sdl {

namespace {

constexpr std::int64_t kGameFull = 10000;  // the game's full strength and saturation
constexpr std::int64_t kLevelFull = 32767;
constexpr std::int64_t kSaturationFull = 65535;
constexpr std::int64_t kRumbleFull = 65535;
constexpr std::uint32_t kMicrosecondsPerMillisecond = 1000;

// value of 0 .. 10000 (beyond is cut) onto 0 .. full, keeping the sign.
std::int64_t scaled(std::int64_t value, std::int64_t full)
{
    // The division cuts towards zero: 5000 onto 32767 gives 16383, and -5000 gives -16383.
    return std::clamp(value, -kGameFull, kGameFull) * full / kGameFull;
}

std::int16_t level(std::int64_t value)
{
    return static_cast<std::int16_t>(scaled(value, kLevelFull));
}

std::uint16_t saturation(std::uint32_t value)
{
    // Widened before scaling, so a huge unsigned value stays positive and is cut to full strength.
    return static_cast<std::uint16_t>(scaled(static_cast<std::int64_t>(value), kSaturationFull));
}

std::uint32_t milliseconds(std::uint32_t microseconds)
{
    // The endless mark is tested before dividing, or it would become an ordinary length. Parts of
    // a millisecond are dropped: 1999 gives 1.
    return microseconds == diEffectFlag::Infinite ? kHapticForever : microseconds / kMicrosecondsPerMillisecond;
}

}  // namespace

HapticEffect hapticEffectOf(diEffectType type, const diEffectParams& params)
{
    HapticEffect effect;
    effect.type = type;
    effect.length = milliseconds(params.duration);
    effect.direction = params.direction < 0 ? -1 : 1;
    switch (type) {
    case diEffectType::sine: {
        effect.level = level(params.magnitude);
        const std::uint32_t period = params.period / kMicrosecondsPerMillisecond;
        // Kept between 1 and 65535: a period of 500 microseconds divides to 0 and becomes 1, and a
        // long one cannot wrap in 16 bits.
        effect.period = static_cast<std::uint16_t>(
            std::clamp<std::uint32_t>(period, 1, std::numeric_limits<std::uint16_t>::max()));
        break;
    }
    case diEffectType::constantForce:
        effect.level = level(params.force);
        break;
    case diEffectType::friction:
    case diEffectType::spring:
        effect.positiveCoefficient = level(params.positiveCoefficient);
        effect.negativeCoefficient = level(params.negativeCoefficient);
        effect.positiveSaturation = saturation(params.positiveSaturation);
        effect.negativeSaturation = saturation(params.negativeSaturation);
        // A negative dead band becomes 0 first; cast to unsigned as it is, it would come out as
        // the full width.
        effect.deadBand = saturation(static_cast<std::uint32_t>(std::max(params.deadBand, 0)));
        break;
    }
    return effect;
}

std::uint16_t rumbleStrengthOf(const diEffectParams& params)
{
    return static_cast<std::uint16_t>(scaled(params.magnitude, kRumbleFull));
}

}  // namespace sdl
