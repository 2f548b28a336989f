/*
 * Checks the pure conversions from DirectInput effect parameters to the values a host haptic
 * device takes, with no device involved. One table runs whole effects through hapticEffectOf and
 * the other runs magnitudes through rumbleStrengthOf. The expected numbers pin the scaling, the
 * rounding and the limits.
 */
#include "platform/sdl/HapticPort.h"

#include <gtest/gtest.h>

namespace sdl::testing {

namespace {

TEST(HapticMappingTest, StrengthsAndTimesReachTheHostScaled)
{
    struct Case {
        const char* name;
        diEffectType type;
        diEffectParams params;
        HapticEffect expected;
    };
    // Both helpers start from a default object, so a case sets just the fields it is about. Fields
    // left out are still compared, at their defaults.
    auto params = [](auto fill) {
        diEffectParams p;
        fill(p);
        return p;
    };
    auto effect = [](auto fill) {
        HapticEffect e;
        fill(e);
        return e;
    };
    // Levels scale from 10000 to 32767 and drop the fraction: 5000 gives 16383.5, so 16383, and
    // -2500 gives -8191.75, so -8191, cut toward zero. Times go from microseconds to milliseconds:
    // 20000 becomes 20, and 400 is raised to 1 rather than becoming 0. A period of 100000000 would
    // be 100000 and is cut to 65535.
    const Case cases[] = {
        {"full vibration, 1 s period, for ever", diEffectType::sine,
         params([](diEffectParams& p) { p.magnitude = 10000; p.period = 1000000; p.duration = diEffectFlag::Infinite; }),
         effect([](HapticEffect& e) { e.level = 32767; e.period = 1000; e.length = kHapticForever; })},
        {"half vibration at 50 Hz", diEffectType::sine,
         params([](diEffectParams& p) { p.magnitude = 5000; p.period = 20000; }),
         effect([](HapticEffect& e) { e.level = 16383; e.period = 20; })},
        {"a period under a millisecond is one", diEffectType::sine,
         params([](diEffectParams& p) { p.magnitude = 1; p.period = 400; }),
         effect([](HapticEffect& e) { e.level = 3; e.period = 1; })},
        {"a period past the host's longest is cut", diEffectType::sine,
         params([](diEffectParams& p) { p.period = 100000000; }),
         effect([](HapticEffect& e) { e.period = 65535; })},
        {"a strength beyond full is full", diEffectType::sine,
         params([](diEffectParams& p) { p.magnitude = 25000; p.period = 1000; }),
         effect([](HapticEffect& e) { e.level = 32767; e.period = 1; })},
        {"constant force keeps its sign", diEffectType::constantForce,
         params([](diEffectParams& p) { p.force = -2500; p.duration = 250000; }),
         effect([](HapticEffect& e) { e.type = diEffectType::constantForce; e.level = -8191; e.length = 250; })},
        {"friction coefficients and saturations", diEffectType::friction,
         params([](diEffectParams& p) {
             p.positiveCoefficient = p.negativeCoefficient = 7500;
             p.positiveSaturation = p.negativeSaturation = 10000;
         }),
         effect([](HapticEffect& e) {
             e.type = diEffectType::friction;
             // 7500 * 32767 / 10000 is 24575.25, and the fraction is dropped.
             e.positiveCoefficient = e.negativeCoefficient = 24575;
             e.positiveSaturation = e.negativeSaturation = 65535;
         })},
        {"spring with a dead band, pointing back", diEffectType::spring,
         params([](diEffectParams& p) {
             p.positiveCoefficient = 10000;
             p.negativeCoefficient = 0;
             p.positiveSaturation = 5000;
             p.deadBand = 1000;
             p.direction = -1;
         }),
         effect([](HapticEffect& e) {
             e.type = diEffectType::spring;
             e.positiveCoefficient = 32767;
             // Saturation and dead band scale to 65535 while coefficients scale to 32767. So a
             // saturation of 5000 gives the same 32767 as a full coefficient of 10000, and a dead
             // band of 1000 gives 6553.5, cut to 6553.
             e.positiveSaturation = 32767;
             e.deadBand = 6553;
             // The direction passes through unscaled.
             e.direction = -1;
         })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HapticEffect got = hapticEffectOf(c.type, c.params);
        // Fields are compared one at a time, so a failure names the field as well as the traced
        // case.
        EXPECT_EQ(got.type, c.expected.type);
        EXPECT_EQ(got.level, c.expected.level);
        EXPECT_EQ(got.period, c.expected.period);
        EXPECT_EQ(got.length, c.expected.length);
        EXPECT_EQ(got.positiveCoefficient, c.expected.positiveCoefficient);
        EXPECT_EQ(got.negativeCoefficient, c.expected.negativeCoefficient);
        EXPECT_EQ(got.positiveSaturation, c.expected.positiveSaturation);
        EXPECT_EQ(got.negativeSaturation, c.expected.negativeSaturation);
        EXPECT_EQ(got.deadBand, c.expected.deadBand);
        EXPECT_EQ(got.direction, c.expected.direction);
    }
}

TEST(HapticMappingTest, RumbleFollowsTheVibrationStrength)
{
    // Rumble uses the full 16-bit range: magnitude 1 gives 6.55, cut to 6, and 5000 gives 32767.5,
    // cut to 32767. Anything above 10000 stays at 65535 instead of wrapping round.
    const std::pair<std::uint32_t, std::uint16_t> cases[] = {{0, 0}, {1, 6}, {5000, 32767}, {10000, 65535}, {99999, 65535}};
    for (const auto& [magnitude, strength] : cases) {
        SCOPED_TRACE(magnitude);
        diEffectParams params;
        params.magnitude = magnitude;
        EXPECT_EQ(rumbleStrengthOf(params), strength);
    }
}

}  // namespace

}  // namespace sdl::testing
