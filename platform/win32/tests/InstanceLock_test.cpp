/*
 * Checks that a lock file admits one holder at a time, within a process and between processes, and
 * where that file is placed. The tests tell three results apart: Acquired, Held when someone else
 * has the lock, and Failed when the file cannot be made. A lock ends by release or by the
 * destructor.
 */
#include "platform/win32/InstanceLock.h"

#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace win32 {
namespace {

class InstanceLockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        folder_ = std::filesystem::temp_directory_path() / ("korlan-lock-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder_);
        // Neither folder in this path exists yet, so acquire has to make both.
        path_ = (folder_ / "deeper" / "Ostrevin.lock").string();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string path_;
};

TEST_F(InstanceLockTest, SecondInstanceIsRefusedUntilTheFirstLetsGo)
{
    InstanceLock first;
    ASSERT_EQ(first.acquire(path_), InstanceLock::Status::Acquired) << "missing folders are made";
    EXPECT_TRUE(first.held());

    InstanceLock second;
    // The refusal must work between two objects of one process. POSIX record locks set with fcntl
    // would not give that, as they do not conflict within a process.
    EXPECT_EQ(second.acquire(path_), InstanceLock::Status::Held);
    EXPECT_FALSE(second.held());

    first.release();
    EXPECT_FALSE(first.held());
    EXPECT_EQ(second.acquire(path_), InstanceLock::Status::Acquired);
}

TEST_F(InstanceLockTest, AnotherProcessIsRefusedAndTheLockDiesWithItsHolder)
{
    InstanceLock mine;
    ASSERT_EQ(mine.acquire(path_), InstanceLock::Status::Acquired);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child reports through its exit code, 0 for a lock seen as held. _exit runs no
    // destructors, so the child's copy of mine is not destroyed there.
    if (child == 0) {
        InstanceLock theirs;
        ::_exit(theirs.acquire(path_) == InstanceLock::Status::Held ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other process saw the lock held";

    {
        InstanceLock scoped;
        // mine must let go first, or scoped would be refused with Held.
        mine.release();
        ASSERT_EQ(scoped.acquire(path_), InstanceLock::Status::Acquired);
    }
    EXPECT_EQ(mine.acquire(path_), InstanceLock::Status::Acquired) << "the destructor released it";
}

TEST_F(InstanceLockTest, AFileThatCannotBeMadeFails)
{
    InstanceLock lock;
    EXPECT_EQ(lock.acquire(""), InstanceLock::Status::Failed);
    EXPECT_EQ(lock.acquire("/proc/no/such/place.lock"), InstanceLock::Status::Failed);
    EXPECT_FALSE(lock.held());
}

TEST(InstanceLockPath, PrefersTheRuntimeFolder)
{
    testing::ScopedEnvironment environment;
    environment.set("XDG_RUNTIME_DIR", "/run/user/7");
    environment.set("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(instanceLockPath("Ostrevin"), "/run/user/7/korlan/Ostrevin.lock");
    // A relative runtime folder is passed over, and the configuration folder is used instead.
    environment.set("XDG_RUNTIME_DIR", "relative");
    EXPECT_EQ(instanceLockPath("Ostrevin"), "/cfg/korlan/Ostrevin.lock");
    environment.set("XDG_RUNTIME_DIR", nullptr);
    environment.set("XDG_CONFIG_HOME", nullptr);
    environment.set("HOME", nullptr);
    // With no folder to go by the path is empty, which acquire answers with Failed.
    EXPECT_EQ(instanceLockPath("Ostrevin"), "");
}

}  // namespace
}  // namespace win32
