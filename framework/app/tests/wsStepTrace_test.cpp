/*
 * Checks that wsStepTrace keeps the number of steps run as one decimal line in a file, up to date
 * after each stepped() while the trace is still open. The file is named by a constructor argument
 * or by the environment variable kVariable; without a name the trace only counts.
 */
#include "framework/app/wsStepTrace.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace
{

class wsStepTraceTest : public ::testing::Test
{
protected:
    void SetUp() override { std::remove(path.c_str()); }
    void TearDown() override { std::remove(path.c_str()); }

    // The whole file, as a script would read it while the program runs.
    std::string readTrace() const
    {
        std::ifstream file(path, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // The process id keeps test processes that run side by side off each other's file. Tests in
    // one process share the path, so it is removed before and after each.
    std::string path = ::testing::TempDir() + "step_trace_test_" + std::to_string(getpid()) + ".txt";
};

TEST_F(wsStepTraceTest, HoldsTheStepsRunAfterEachStepWithNoDigitLeftOver)
{
    wsStepTrace trace(path.c_str());
    EXPECT_EQ(readTrace(), "");
    int run = 0;
    // The counts sit on both sides of a change in length, such as 9 and 10. The run carries on
    // from one to the next: one step, then eight more to reach 9.
    for (const int wanted : {1, 9, 10, 99, 100, 1234})
    {
        SCOPED_TRACE(wanted);
        while (run < wanted)
        {
            trace.stepped();
            ++run;
        }
        EXPECT_EQ(readTrace(), std::to_string(wanted) + "\n");
        EXPECT_EQ(trace.getCount(), wanted);
    }
}

TEST_F(wsStepTraceTest, AnEarlierRunsCountIsEmptiedAtTheStart)
{
    {
        std::ofstream old(path, std::ios::binary);
        // Longer than the "1\n" that follows, so overwriting without emptying the file would leave
        // old digits behind.
        old << "987654\n";
    }
    wsStepTrace trace(path.c_str());
    EXPECT_EQ(readTrace(), "");
    trace.stepped();
    EXPECT_EQ(readTrace(), "1\n");
}

TEST_F(wsStepTraceTest, TheVariableNamesTheFile)
{
    ASSERT_EQ(setenv(wsStepTrace::kVariable, path.c_str(), 1), 0);
    wsStepTrace trace;
    // The trace has taken the name by now, and unsetting it keeps later tests from picking it up.
    unsetenv(wsStepTrace::kVariable);
    trace.stepped();
    trace.stepped();
    EXPECT_EQ(readTrace(), "2\n");
}

TEST_F(wsStepTraceTest, WithoutAFileItOnlyCounts)
{
    unsetenv(wsStepTrace::kVariable);
    for (const char* none : {static_cast<const char*>(nullptr), ""})
    {
        wsStepTrace trace(none);
        trace.stepped();
        EXPECT_EQ(trace.getCount(), 1);
    }
    wsStepTrace fromEnvironment;
    fromEnvironment.stepped();
    EXPECT_EQ(fromEnvironment.getCount(), 1);
    EXPECT_FALSE(std::ifstream(path).good());
}

} // namespace
