/*
 * Runs real child processes through startProcess, with the shell as the program, and checks what
 * it returns: the exit code when it waits, the process id when it does not, and -1 when the
 * program cannot start. Some children write what they saw to files in the fixture's temporary
 * folder, which the tests read back afterwards.
 */
#include "platform/win32/Process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace win32 {
namespace {

constexpr const char* shell = "/bin/sh";  // a program like any other here: the tests script it

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs at the same time apart. Ids are reused, so a leftover
        // folder is removed first.
        folder_ = std::filesystem::temp_directory_path() / ("korlan-process-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A missing file reads as an empty string, so it shows up as a failed comparison.
    std::string read(const char* name) const
    {
        std::ifstream in(folder_ / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::filesystem::path folder_;
};

TEST_F(ProcessTest, WaitsAndGivesTheExitCodeRunningInTheFolder)
{
    const std::filesystem::path before = std::filesystem::current_path();
    EXPECT_EQ(startProcess(shell, {"-c", "pwd > where.txt; exit 3"}, folder_.string(), true), 3);
    // canonical resolves symbolic links, so a temporary folder reached through a link is compared
    // by its real path.
    EXPECT_EQ(read("where.txt"), std::filesystem::canonical(folder_).string() + "\n");
    EXPECT_EQ(std::filesystem::current_path(), before) << "our own folder stays";
}

TEST_F(ProcessTest, ArgumentsArriveUntouched)
{
    // After the script, "sh" becomes $0 and the rest become "$@". printf repeats its format for
    // each argument, so the empty last one shows as the second bar of the closing "||".
    const std::vector<std::string> arguments = {"-c", "printf '%s|' \"$@\" > args.txt", "sh", "a b", "$HOME", ";ls", "\"q\"", ""};
    ASSERT_EQ(startProcess(shell, arguments, folder_.string(), true), 0);
    EXPECT_EQ(read("args.txt"), "a b|$HOME|;ls|\"q\"||");
}

TEST_F(ProcessTest, WithoutWaitingItGivesTheProcessAtOnce)
{
    const int child = startProcess(shell, {"-c", "exit 5"}, "", false);
    ASSERT_GT(child, 0);
    int status = 0;
    // Without waiting, collecting the child is left to the caller.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 5);
}

TEST_F(ProcessTest, ProgramsThatCannotStartGiveMinusOne)
{
    EXPECT_EQ(startProcess((folder_ / "Korlan.exe").string(), {}, "", true), -1) << "no such program";
    EXPECT_EQ(startProcess(shell, {"-c", "exit 0"}, (folder_ / "gone").string(), true), -1) << "no such folder";
    EXPECT_EQ(startProcess("", {}, "", true), -1);
    EXPECT_EQ(startProcess(folder_.string(), {}, "", true), -1) << "a folder is no program";
}

TEST_F(ProcessTest, ASignalEndingTheChildIsReported)
{
    EXPECT_EQ(startProcess(shell, {"-c", "kill -9 $$"}, "", true), 128 + 9);
}

TEST(OwnProgramPath, NamesThisTestProgram)
{
    const std::filesystem::path self = ownProgramPath();
    EXPECT_TRUE(self.is_absolute());
    // This is the file name of the test executable, so renaming that breaks the test.
    EXPECT_EQ(self.filename(), "korlan_platform_tests");
    EXPECT_TRUE(std::filesystem::is_regular_file(self));
}

}  // namespace
}  // namespace win32
