// The frontend walked headless as a player would with the keyboard: the
// title, the main menu, a quick race against one computer driver set up on
// the quick-race screens, the race driven to the finish, the results, the
// retry screen and back to the main menu, each step's values checked and
// every scene load in order. The game sets up once per process, so each
// walk runs in a process of its own: two full walks, which must agree bit
// for bit, and one that quits the race from the pause menu. And the same
// walk to a race of four computer cars, car 0 handed to a computer driver
// once the race is set up: every car home, the results in time order, the
// main menu again; twice, alike bit for bit.

#include "program/tests/menus/KorlanFrontendRun.h"
#include "program/tests/menus/KorlanFrontendWalk.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

struct FrontendWalkOutcome
{
    bool exitedCleanly = false;
    KorlanFrontendWalkRecord record;
};

// The walk in a child process, its record handed back as text.
FrontendWalkOutcome frontendWalkInChild(KorlanFrontendWalk::Ending ending, const std::string& name)
{
    const fs::path folder = fs::temp_directory_path() / ("korlan-frontend-walk-" + std::to_string(::getpid())) / name;
    const KorlanFrontendRun::ChildResult child = KorlanFrontendRun::runInChild(
        folder.string(), [ending](KorlanFrontendRun& run) { return KorlanFrontendWalk(run).walk(ending).toText(); });
    return {child.exitedCleanly, KorlanFrontendWalkRecord::fromText(child.text)};
}

std::string frontendWalkLines(const std::vector<std::string>& lines)
{
    std::string joined;
    for (const std::string& line : lines)
        joined += "\n  " + line;
    return joined;
}

class KorlanFrontendWalkTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        first = frontendWalkInChild(KorlanFrontendWalk::Ending::results, "first");
        second = frontendWalkInChild(KorlanFrontendWalk::Ending::results, "second");
        quit = frontendWalkInChild(KorlanFrontendWalk::Ending::quit, "quit");
        std::error_code error;
        fs::remove_all(fs::temp_directory_path() / ("korlan-frontend-walk-" + std::to_string(::getpid())), error);
    }

    static FrontendWalkOutcome first;
    static FrontendWalkOutcome second;
    static FrontendWalkOutcome quit;
};

FrontendWalkOutcome KorlanFrontendWalkTest::first;
FrontendWalkOutcome KorlanFrontendWalkTest::second;
FrontendWalkOutcome KorlanFrontendWalkTest::quit;

TEST_F(KorlanFrontendWalkTest, EveryStepOfTheWalkHolds)
{
    EXPECT_TRUE(first.exitedCleanly) << "the walk's process failed";
    EXPECT_TRUE(first.record.failures.empty()) << frontendWalkLines(first.record.failures);
}

TEST_F(KorlanFrontendWalkTest, TheScenesLoadInTheWalksOrder)
{
    EXPECT_EQ(first.record.scenes, KorlanFrontendWalk::expectedScenes(KorlanFrontendWalk::Ending::results))
        << frontendWalkLines(first.record.scenes);
}

TEST_F(KorlanFrontendWalkTest, QuittingFromThePauseMenuOpensTheRetryScreen)
{
    EXPECT_TRUE(quit.exitedCleanly) << "the walk's process failed";
    EXPECT_TRUE(quit.record.failures.empty()) << frontendWalkLines(quit.record.failures);
    EXPECT_EQ(quit.record.scenes, KorlanFrontendWalk::expectedScenes(KorlanFrontendWalk::Ending::quit))
        << frontendWalkLines(quit.record.scenes);
}

TEST_F(KorlanFrontendWalkTest, TwoProcessesWalkAlikeBitForBit)
{
    EXPECT_TRUE(second.exitedCleanly) << "the second walk's process failed";
    EXPECT_EQ(first.record.scenes, second.record.scenes);
    EXPECT_EQ(first.record.steps, second.record.steps);
    ASSERT_EQ(first.record.carTimes.size(), second.record.carTimes.size());
    ASSERT_FALSE(first.record.carTimes.empty());
    for (std::size_t car = 0; car < first.record.carTimes.size(); ++car)
    {
        EXPECT_GT(first.record.carTimes[car], 0.0f) << "car " << car;
        EXPECT_EQ(std::memcmp(&first.record.carTimes[car], &second.record.carTimes[car], sizeof(float)), 0)
            << "car " << car << ": " << first.record.carTimes[car] << " and " << second.record.carTimes[car];
    }
}

class KorlanComputersRaceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        first = frontendWalkInChild(KorlanFrontendWalk::Ending::computers, "computers-first");
        second = frontendWalkInChild(KorlanFrontendWalk::Ending::computers, "computers-second");
        std::error_code error;
        fs::remove_all(fs::temp_directory_path() / ("korlan-frontend-walk-" + std::to_string(::getpid())), error);
    }

    static FrontendWalkOutcome first;
    static FrontendWalkOutcome second;
};

FrontendWalkOutcome KorlanComputersRaceTest::first;
FrontendWalkOutcome KorlanComputersRaceTest::second;

TEST_F(KorlanComputersRaceTest, EveryCarComesHomeAndTheResultsListThemInTimeOrder)
{
    EXPECT_TRUE(first.exitedCleanly) << "the walk's process failed";
    EXPECT_TRUE(first.record.failures.empty()) << frontendWalkLines(first.record.failures);
    EXPECT_EQ(first.record.scenes, KorlanFrontendWalk::expectedScenes(KorlanFrontendWalk::Ending::computers))
        << frontendWalkLines(first.record.scenes);
    ASSERT_EQ(first.record.carTimes.size(), 4u);
    for (std::size_t car = 0; car < first.record.carTimes.size(); ++car)
        EXPECT_TRUE(std::isfinite(first.record.carTimes[car]) && first.record.carTimes[car] > 0.0f)
            << "car " << car << ": " << first.record.carTimes[car];
}

TEST_F(KorlanComputersRaceTest, TwoProcessesRaceAlikeBitForBit)
{
    EXPECT_TRUE(second.exitedCleanly) << "the second walk's process failed";
    EXPECT_EQ(first.record.scenes, second.record.scenes);
    EXPECT_EQ(first.record.steps, second.record.steps);
    ASSERT_EQ(first.record.carTimes.size(), second.record.carTimes.size());
    for (std::size_t car = 0; car < first.record.carTimes.size(); ++car)
        EXPECT_EQ(std::memcmp(&first.record.carTimes[car], &second.record.carTimes[car], sizeof(float)), 0)
            << "car " << car << ": " << first.record.carTimes[car] << " and " << second.record.carTimes[car];
}
} // namespace
