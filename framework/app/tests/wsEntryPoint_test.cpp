/*
 * Runs wsEntryPoint::runApplication on the fixture's parts and checks the exit status, the trace
 * of what ran and that no worker is left started on return. A start is made to fail through a flag
 * in the parts, while a normal run ends when a game step sets Game/Quit in the shared broker. The
 * network device defined here does nothing at shut-down, so its worker is still looping when the
 * entry point has to end it.
 */
#include "framework/app/wsEntryPoint.h"

#include "framework/app/tests/wsApplicationFixture.h"
#include "framework/app/wsThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using appTest::ApplicationTest;

namespace
{

// A worker its owner never stops.
class ForgottenWorker : public wsThread
{
public:
    // Stops and joins in this destructor, because the flag that run() writes is destroyed before
    // the base class is.
    ~ForgottenWorker() override
    {
        stopRequested = true;
        join();
    }
    std::atomic<bool> stopped{false};

protected:
    void run() override
    {
        while (!stopRequested)
            std::this_thread::yield();
        // Reached only after a stop request, so a true value shows both that the worker was
        // started and that run() came to its end.
        stopped = true;
    }
};

// A socket layer that leaves its worker running at shut-down.
class LeakyNetwork : public wsNetworkDevice
{
public:
    bool startup() override { return worker.start(); }
    void shutdown() override {}
    ForgottenWorker worker;
};

} // namespace

TEST_F(ApplicationTest, FailedStartExitsNonZeroWithoutLoopOrShutdown)
{
    parts.inputStarts = false;
    const int status = wsEntryPoint::runApplication(*application);
    EXPECT_EQ(status, wsEntryPoint::kExitStartFailed);
    EXPECT_NE(status, 0) << "the shell must see the failure";
    EXPECT_FALSE(appTest::contains(parts.trace, "step services"));
    EXPECT_FALSE(appTest::contains(parts.trace, "game hook shut down"));
    EXPECT_EQ(debugOutput.joined().find("Resetting real-time"), std::string::npos);
}

TEST_F(ApplicationTest, ARunThatQuitsExitsZero)
{
    parts.game.onStep = [] { enBroker::instance().setBool(enName("Game/Quit"), true); };
    EXPECT_EQ(wsEntryPoint::runApplication(*application), wsEntryPoint::kExitRan);
    EXPECT_TRUE(appTest::contains(parts.trace, "step services"));
    EXPECT_TRUE(appTest::contains(parts.trace, "game hook shut down"));
}

TEST_F(ApplicationTest, EveryWorkerIsJoinedBeforeTheEntryReturns)
{
    for (bool starts : {true, false})
    {
        SCOPED_TRACE(starts ? "after a run" : "after a failed start");
        LeakyNetwork network;
        wsSubsystems::instance().install(&network);
        parts.game.startResult = starts;
        parts.game.onStep = [] { enBroker::instance().setBool(enName("Game/Quit"), true); };
        // The broker outlives each round, so the quit set by the first round would otherwise still
        // stand in the second.
        enBroker::instance().setBool(enName("Game/Quit"), false);
        wsApplication app;
        wsEntryPoint::runApplication(app);
        EXPECT_EQ(wsThread::countStarted(), 0);
        EXPECT_TRUE(network.worker.stopped);
        EXPECT_FALSE(network.worker.running);
        // Puts the fixture's device back before the local one goes out of scope and leaves its
        // pointer dangling.
        wsSubsystems::instance().install(&parts.network);
    }
}
