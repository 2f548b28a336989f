/*
 * Runs autosetupMain inside the test process against a registry file of its own, chosen through
 * KORLAN_REGISTRY, and reads the result back with the launcher's own functions, so writer and
 * reader are checked together. Store and data folder both lie under one temporary folder, which is
 * removed after each test. The run helper keeps the text from standard error for the checks that
 * follow it.
 */
#include "launcher/autosetup.h"
#include "launcher/launcher.h"

#include "platform/win32/Registry.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace
{

namespace fs = std::filesystem;


// A registry store and a data folder of the test's own.
class AutosetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The random number and the test's name keep runs at the same time out of each other's
        // folders.
        m_folder = fs::temp_directory_path() /
                   ("korlan-autosetup-" + std::to_string(std::random_device()()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "data");
        // Only names the store and does not create it, so a test can tell from the file's
        // existence whether anything was written.
        m_environment.set("KORLAN_REGISTRY", store().c_str());
    }

    void TearDown() override { fs::remove_all(m_folder); }

    fs::path store() const { return m_folder / "registry.txt"; }
    fs::path data() const { return m_folder / "data"; }

    std::string storeText() const
    {
        std::ifstream in(store());
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Each run replaces m_errors, so it holds the output of the latest run only.
    int run(const std::vector<std::string>& arguments)
    {
        ::testing::internal::CaptureStderr();
        const int exitCode = autosetupMain(arguments);
        m_errors = ::testing::internal::GetCapturedStderr();
        return exitCode;
    }

    fs::path m_folder;
    win32::testing::ScopedEnvironment m_environment;
    std::string m_errors;
};

TEST_F(AutosetupTest, RegistersTheFolderByItsFullPathAndEnglishWhenNoLanguageIsSet)
{
    // A relative name with a detour must reach the store as the launcher can use it from anywhere.
    const fs::path previous = fs::current_path();
    fs::current_path(m_folder);
    const int exitCode = run({"./data/../data"});
    // The current folder belongs to the whole process, so it is put back before the checks and
    // before the test's folder is removed.
    fs::current_path(previous);

    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(m_errors, "");
    std::string installDir;
    std::string gameProgram;
    launcherReadInstallDir(installDir, gameProgram);
    // The expected path is resolved too, since the temporary folder may itself be reached through
    // a link.
    EXPECT_EQ(installDir, fs::canonical(data()).string());
    EXPECT_EQ(launcherReadInstallText("Language"), "English");
}

TEST_F(AutosetupTest, RunAgainItChangesNothingAndKeepsALanguageAlreadySet)
{
    ASSERT_EQ(win32::registryWriteText(launcherInstallKeyPath(), "Language", "French"), win32::RegistryStatus::Ok);
    ASSERT_EQ(run({data().string()}), 0);
    const std::string first = storeText();
    // The text alone would not show a rewrite with the same content; the file's time does.
    const fs::file_time_type written = fs::last_write_time(store());

    ASSERT_EQ(run({data().string()}), 0);
    EXPECT_EQ(storeText(), first);
    EXPECT_EQ(fs::last_write_time(store()), written);
    EXPECT_EQ(launcherReadInstallText("Language"), "French");
    // French is second in the list of names, so its number is 1.
    EXPECT_EQ(launcherReadLanguage(), 1);
}

TEST_F(AutosetupTest, AnotherFolderReplacesTheInstallation)
{
    fs::create_directories(m_folder / "other");
    ASSERT_EQ(run({data().string()}), 0);
    ASSERT_EQ(run({(m_folder / "other").string()}), 0);
    EXPECT_EQ(launcherReadInstallText("InstDir"), fs::canonical(m_folder / "other").string());
}

TEST_F(AutosetupTest, AFolderThatIsMissingOrAFileWritesNothingAndFails)
{
    std::ofstream(m_folder / "file.txt") << "x";
    // The first path fails to resolve; the second resolves but is not a folder.
    for (const fs::path& folder : {m_folder / "missing", m_folder / "file.txt"})
    {
        SCOPED_TRACE(folder);
        EXPECT_EQ(run({folder.string()}), kAutosetupExitFailed);
        EXPECT_EQ(m_errors, "Autosetup: no folder " + folder.string() + "\n");
        // With no store file at all, the folder must have been refused before the first write.
        EXPECT_FALSE(fs::exists(store()));
    }
}

TEST_F(AutosetupTest, AStoreThatCannotBeWrittenGivesOneLineAndAFailureAndStaysAsItWas)
{
    // A store whose folder is a file can never be made.
    std::ofstream(m_folder / "blocked") << "x";
    m_environment.set("KORLAN_REGISTRY", (m_folder / "blocked" / "registry.txt").c_str());
    EXPECT_EQ(run({data().string()}), kAutosetupExitFailed);
    // The language is missing, so it is written first; its failure ends the run before the folder
    // is tried, which leaves one line and not two.
    EXPECT_EQ(std::count(m_errors.begin(), m_errors.end(), '\n'), 1);
    EXPECT_NE(m_errors.find("Autosetup: can't write Language"), std::string::npos) << m_errors;

    // A store that exists but cannot be read is never replaced.
    fs::create_directories(store());
    m_environment.set("KORLAN_REGISTRY", store().c_str());
    // The data folder is valid here, so the failure can only come from the store, whose path is
    // now taken by a folder.
    EXPECT_EQ(run({data().string()}), kAutosetupExitFailed);
    EXPECT_TRUE(fs::is_directory(store()));
}

}  // namespace
