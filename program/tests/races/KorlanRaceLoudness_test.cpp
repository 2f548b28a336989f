// An eight-car race on the demo data's stage heard as the game mixes it:
// from the grid through the start and the race's first seconds, every car's
// engine and wheels at once, the mix keeps within the output's range.

#include "program/tests/races/KorlanRaceRun.h"

#include "core/sim/enTickCounter.h"
#include "platform/dsound/dsTypes.h"
#include "platform/dsound/headless/dsHeadlessMachine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

namespace
{
constexpr std::int32_t kLoudnessCars = 8;
// The countdown ends on update 154; then 20 s of racing, the pack together.
constexpr int kLoudnessSteps = 154 + 20 * enTickCounter::kTicksPerSecond;
constexpr std::uint32_t kFramesPerStep = kDsOutputRate / enTickCounter::kTicksPerSecond;
// A race that is heard at all reaches this level somewhere.
constexpr int kAudiblePeak = 4000;

struct LoudnessCount
{
    std::size_t samples = 0;
    std::size_t clipped = 0; // at either end of the range
    int peak = 0;

    void add(const std::vector<std::int16_t>& output)
    {
        for (const std::int16_t sample : output)
        {
            ++samples;
            clipped += sample == std::numeric_limits<std::int16_t>::max() ||
                       sample == std::numeric_limits<std::int16_t>::min();
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
    }
};

TEST(KorlanRaceLoudnessTest, AnEightCarRaceIsMixedWithoutClipping)
{
    LoudnessCount count;
    const bool ran = KorlanRaceRun::runInTemporaryFolder("korlan-loudness-", kLoudnessCars, [&](KorlanRaceRun& run) {
        dsHeadlessMachine& machine = dsHeadlessMachine::current();
        machine.takeOutput();
        for (int step = 0; step < kLoudnessSteps; ++step)
        {
            run.step();
            machine.advance(kFramesPerStep);
            count.add(machine.takeOutput());
        }
    });
    ASSERT_TRUE(ran) << "the demo data or the game's set-up failed";
    ASSERT_EQ(count.samples, 2u * kFramesPerStep * kLoudnessSteps);
    EXPECT_GE(count.peak, kAudiblePeak) << "the race is not heard";
    EXPECT_EQ(count.clipped, 0u) << "of " << count.samples << " samples, peak " << count.peak;
}
} // namespace
