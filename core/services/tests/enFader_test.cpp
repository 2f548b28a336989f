// The music envelope: rising to the ceiling, falling to silence, the
// stop notice one step later, the listener's calls in order, and a
// listener that dies while the fader still names it.

#include "core/services/enFader.h"

#include "core/services/enFaderListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Records the notices in call order, so a test can compare the whole sequence and catch a repeated
// call.
class RecordingListener : public enFaderListener
{
public:
    void started() override { calls.push_back("started"); }
    void stopped() override { calls.push_back("stopped"); }
    void looping() override { calls.push_back("looping"); }
    std::vector<std::string> calls;
};

// Works on the one shared fader, so state left by one test would reach the next; the defaults are
// restored before and after each test.
class enFaderTest : public testing::Test
{
protected:
    void SetUp() override { restoreDefaults(); }
    void TearDown() override { restoreDefaults(); }

    void restoreDefaults()
    {
        // Reset does nothing while resettable is clear, and a test may have cleared it, so the
        // flag is set first. Reset keeps the track name, so the names are put back by hand.
        fader.resettable = true;
        fader.reset();
        fader.trackName = enName();
        fader.soundBankName = enName();
    }

    // Starts the fader and moves it to rising, as the music player does
    // when the track begins.
    void startPlaying()
    {
        // Start leaves the fader waiting at level 0, where updates move nothing; the change to
        // rising lets the level climb.
        fader.start();
        fader.state = enFader::kRising;
    }

    // Updates until the state changes; the number of updates it took.
    int updatesUntilStateLeaves(std::int32_t state)
    {
        // The cap turns a fade that never ends into a wrong count instead of a hang.
        int steps = 0;
        while (fader.state == state && steps < 1000)
        {
            fader.update();
            ++steps;
        }
        return steps;
    }

    enFader& fader = enFader::instance();
    RecordingListener listener;
};

TEST_F(enFaderTest, StartRequestsPlaybackFromSilence)
{
    fader.tempo = 2.0f;
    fader.start();
    EXPECT_EQ(enFader::kStartRequested, fader.state);
    EXPECT_EQ(0.0f, fader.level);
    EXPECT_EQ(1.0f, fader.tempo);
    fader.update(); // waiting for the music player: nothing moves
    EXPECT_EQ(enFader::kStartRequested, fader.state);
    EXPECT_EQ(0.0f, fader.level);
}

TEST_F(enFaderTest, RisingReachesExactlyTheCeilingAndSaysStartedOnce)
{
    fader.listener = &listener;
    startPlaying();
    const int steps = updatesUntilStateLeaves(enFader::kRising);
    // The default rise speed of 0.3 at 1/30 s a step adds 0.01 each time, so 1.0 takes 100 steps;
    // rounding in the float sum may ask for one more.
    EXPECT_GE(steps, 100);
    EXPECT_LE(steps, 101);
    EXPECT_EQ(enFader::kHeld, fader.state);
    EXPECT_EQ(1.0f, fader.level);
    for (int i = 0; i < 5; ++i)
        fader.update();
    EXPECT_EQ(std::vector<std::string>{"started"}, listener.calls);
    EXPECT_EQ(1.0f, fader.level);
}

TEST_F(enFaderTest, RisingToALowerCeilingStopsThere)
{
    // 0.45 at 0.01 a step is 45 steps, or 46 with rounding. The last step is clamped, so the level
    // can be compared exactly.
    fader.ceiling = 0.45f;
    startPlaying();
    const int steps = updatesUntilStateLeaves(enFader::kRising);
    EXPECT_GE(steps, 45);
    EXPECT_LE(steps, 46);
    EXPECT_EQ(0.45f, fader.level);
}

TEST_F(enFaderTest, OneStepThatLandsExactlyOnTheCeilingOrOnZeroEndsTheFade)
{
    constexpr float kStep = 1.0f / 30.0f;
    constexpr float kUp = std::numeric_limits<float>::infinity();
    const float speed = 0.5f;
    const float from = 0.25f;
    // 0.25 + 0.5 / 30 is about 0.26667. The comparisons below are exact, so a value rounded
    // differently from the fader's would pick the wrong case.
    const float next = from + speed * kStep; // the one step's level, as the fader computes it
    struct Case
    {
        const char* name;
        float ceiling;
        bool held;
        float level;
    };
    // The ceilings are one float apart: landing on the ceiling ends the rise, landing one float
    // below it keeps rising, and landing one float above it is clamped down.
    const Case rising[] = {
        {"exactly on the ceiling", next, true, next},
        {"one step short of it", std::nextafter(next, kUp), false, next},
        {"past it, pulled back", std::nextafter(next, -kUp), true, std::nextafter(next, -kUp)},
    };
    for (const Case& c : rising)
    {
        SCOPED_TRACE(c.name);
        restoreDefaults();
        listener.calls.clear();
        fader.listener = &listener;
        fader.riseSpeed = speed;
        fader.ceiling = c.ceiling;
        fader.state = enFader::kRising;
        fader.level = from;
        fader.update();
        EXPECT_EQ(fader.state, c.held ? enFader::kHeld : enFader::kRising);
        EXPECT_EQ(fader.level, c.level);
        EXPECT_EQ(listener.calls, c.held ? std::vector<std::string>{"started"} : std::vector<std::string>{});
    }

    // Falling: a level that one step takes exactly to 0 ends the fade-out.
    const float drop = speed * kStep;
    // The drop is about 0.016667. Starting there lands on 0 and leaves the stop notice pending;
    // starting one float higher leaves a tiny positive level, so the fade goes on.
    for (const float level : {drop, std::nextafter(drop, kUp)})
    {
        SCOPED_TRACE(level == drop ? "exactly to zero" : "just above one step");
        restoreDefaults();
        fader.fallSpeed = speed;
        fader.state = enFader::kFalling;
        fader.level = level;
        fader.update();
        if (level == drop)
        {
            EXPECT_EQ(fader.state, enFader::kIdle);
            EXPECT_EQ(fader.level, 0.0f);
            EXPECT_TRUE(fader.stopPending);
        }
        else
        {
            EXPECT_EQ(fader.state, enFader::kFalling);
            EXPECT_GT(fader.level, 0.0f);
            EXPECT_FALSE(fader.stopPending);
        }
    }
}

TEST_F(enFaderTest, FadeOutFallsToZeroAndSaysStoppedOneStepLater)
{
    fader.listener = &listener;
    fader.state = enFader::kHeld;
    // The level is 1.0 from the reset and each step takes about 0.03167: after 31 steps about
    // 0.018 is left, and the 32nd reaches zero. Rounding is allowed one step more.
    fader.fallSpeed = 0.95f;
    fader.fadeOut();
    EXPECT_EQ(enFader::kFalling, fader.state);
    const int steps = updatesUntilStateLeaves(enFader::kFalling);
    EXPECT_GE(steps, 32);
    EXPECT_LE(steps, 33);
    EXPECT_EQ(enFader::kIdle, fader.state);
    EXPECT_EQ(0.0f, fader.level);
    EXPECT_TRUE(fader.stopPending);
    // Reaching silence only sets stopPending; the next update tells the listener and clears the
    // flag, so the notice comes once.
    EXPECT_TRUE(listener.calls.empty());
    fader.update();
    EXPECT_EQ(std::vector<std::string>{"stopped"}, listener.calls);
    EXPECT_FALSE(fader.stopPending);
    fader.update();
    EXPECT_EQ(0.0f, fader.level);
    EXPECT_EQ(1u, listener.calls.size());
}

TEST_F(enFaderTest, FadeOutWithoutFallSpeedStopsAtOnce)
{
    fader.listener = &listener;
    fader.state = enFader::kHeld;
    fader.level = 0.8f;
    // With no fall speed there is no ramp: fadeOut goes idle directly and leaves the level alone,
    // so 0.8 survives the update that delivers the notice.
    fader.fallSpeed = 0.0f;
    fader.fadeOut();
    EXPECT_EQ(enFader::kIdle, fader.state);
    EXPECT_TRUE(fader.stopPending);
    EXPECT_EQ(0.8f, fader.level);
    fader.update(); // only the notice
    EXPECT_EQ(std::vector<std::string>{"stopped"}, listener.calls);
    EXPECT_EQ(0.8f, fader.level);
    fader.update(); // idle now silences
    EXPECT_EQ(0.0f, fader.level);
}

TEST_F(enFaderTest, HeldLevelFollowsTheCeilingInTheSameStep)
{
    // The level is 1.0 after the reset, so a single update must bring it to 0.6 without a ramp.
    fader.state = enFader::kHeld;
    fader.ceiling = 0.6f;
    fader.update();
    EXPECT_EQ(0.6f, fader.level);
}

TEST_F(enFaderTest, ListenerHearsStartedThenStoppedAcrossAWholeTrack)
{
    fader.listener = &listener;
    fader.riseSpeed = 0.9f;
    startPlaying();
    updatesUntilStateLeaves(enFader::kRising);
    fader.fallSpeed = 0.8f;
    fader.fadeOut();
    updatesUntilStateLeaves(enFader::kFalling);
    fader.update();
    EXPECT_EQ((std::vector<std::string>{"started", "stopped"}), listener.calls);
}

TEST_F(enFaderTest, UnknownStatesChangeNothing)
{
    // A state the fader does not handle must not be treated as idle, which would silence the
    // level.
    fader.state = 7;
    fader.level = 0.4f;
    fader.update();
    EXPECT_EQ(7, fader.state);
    EXPECT_EQ(0.4f, fader.level);
}

TEST_F(enFaderTest, ResetRestoresTheEnvelopeButKeepsTheNames)
{
    const enName track("Frontend");
    fader.trackName = track;
    fader.listener = &listener;
    fader.riseSpeed = 0.9f;
    fader.fallSpeed = 0.0f;
    fader.tempo = 1.5f;
    fader.loop = true;
    fader.stopPending = true;
    fader.state = enFader::kHeld;
    fader.level = 0.2f;
    fader.ceiling = 0.7f;
    fader.reset();
    EXPECT_EQ(0.3f, fader.riseSpeed);
    EXPECT_EQ(0.3f, fader.fallSpeed);
    EXPECT_EQ(1.0f, fader.tempo);
    EXPECT_FALSE(fader.loop);
    EXPECT_FALSE(fader.stopPending);
    EXPECT_EQ(enFader::kIdle, fader.state);
    EXPECT_EQ(nullptr, fader.listener);
    EXPECT_EQ(1.0f, fader.level);
    EXPECT_EQ(1.0f, fader.ceiling);
    EXPECT_EQ(track, fader.trackName);
    EXPECT_TRUE(fader.resettable);
}

TEST_F(enFaderTest, ResetDoesNothingOnceResettableIsCleared)
{
    fader.listener = &listener;
    fader.state = enFader::kHeld;
    fader.level = 0.5f;
    // The kept listener shows that the guard covers the pointer as well as the envelope.
    fader.resettable = false;
    fader.reset();
    EXPECT_EQ(enFader::kHeld, fader.state);
    EXPECT_EQ(&listener, fader.listener);
    EXPECT_EQ(0.5f, fader.level);
}

TEST_F(enFaderTest, ADestroyedListenerIsNeverCalled)
{
    auto doomed = std::make_unique<RecordingListener>();
    fader.listener = doomed.get();
    // A pending notice gives the next update a call to make. The listener's destruction must have
    // emptied the fader's pointer by then, and the flag is cleared even with nobody to tell.
    fader.stopPending = true;
    doomed.reset();
    EXPECT_EQ(nullptr, fader.listener);
    fader.update(); // would call stopped on the dead listener
    EXPECT_FALSE(fader.stopPending);
}

TEST_F(enFaderTest, DestroyingAnotherListenerKeepsTheCurrentOne)
{
    fader.listener = &listener;
    // A dying listener may clear the fader's pointer only when it is the one named there;
    // otherwise it would cut off the current one.
    auto other = std::make_unique<RecordingListener>();
    other.reset();
    EXPECT_EQ(&listener, fader.listener);
}

} // namespace
