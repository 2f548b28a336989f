#include "launcher/launcher.h"

#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/InstanceLock.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "platform/win32/Registry.h"
#include "platform/win32/SystemVersion.h"
#include "platform/win32/Window.h"
#include "platform/win32/tests/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;

// The key read when no product name is set. InstDir, Language and "Product Name" are looked up
// here, and the last can send the other two to another key.
constexpr const char* kProductKey = "SOFTWARE\\Tamsor\\Korlan";
constexpr const char* kSettingsKey = "SOFTWARE\\Tamsor\\Ostrevin";
constexpr const char* kEnglishNotInstalled = "Korlan has either not been installed, or is not installed properly.";
constexpr const char* kEnglishCaption = "Korlan Error";

// Windows 95 and NT 4 are both 4.0 and differ here only in build number and platform id, so the NT
// 4 case below shows that 4.0 alone does not bring on the colour test.
constexpr win32::SystemVersion kWindows95{4, 0, 950, win32::platformId::windows};
constexpr win32::SystemVersion kWindows98{4, 10, 1998, win32::platformId::windows};
constexpr win32::SystemVersion kWindowsNt4{4, 0, 1381, win32::platformId::nt};

// A registry store, a lock folder, a display and a message-box recorder of the
// test's own, and a stand-in game that records where and with what it ran.
class LauncherTest : public ::testing::Test
{
protected:
    // The folder's name joins a random number and the test's name, so that test processes running
    // side by side do not meet in one folder.
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() /
                   ("korlan-launcher-" + std::to_string(std::random_device()()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder of the same name would bring in its old registry file and game output.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "install");
        // Both variables must be set before the first registry or lock call, or the test would
        // work on the user's own store and on the lock of a launcher that is really running.
        m_environment.set("KORLAN_REGISTRY", (m_folder / "registry.txt").c_str());
        m_environment.set("XDG_RUNTIME_DIR", (m_folder / "run").c_str());
        // The previous backend is kept because m_display dies with the fixture, and a backend
        // pointer left on it would dangle in the next test.
        m_previousDisplay = win32::setDisplayBackend(&m_display);
    }

    void TearDown() override
    {
        win32::setDisplayBackend(m_previousDisplay);
        win32::Message message;  // the marker's quit message
        // A quit message left in the queue would reach the next test in this process. The loop
        // also ends at a paint message, since under Win32 rules that one stays due until its
        // window is painted and removing it again and again would not empty the queue.
        while (win32::peekMessage(message, win32::Peek::Remove) && message.id != win32::message::paint)
        {
        }
        fs::remove_all(m_folder);
    }

    fs::path installDir() const { return m_folder / "install"; }

    static void setValue(const std::string& key, const char* name, const std::string& text)
    {
        // An ASSERT in a helper leaves only the helper: the test is marked as failed but runs on.
        ASSERT_EQ(win32::registryWriteText(key, name, text), win32::RegistryStatus::Ok);
    }

    // An installed game: InstDir names the folder, and the stand-in game is the program.
    void install(int gameExitCode = 0)
    {
        setValue(kProductKey, "InstDir", installDir().string());
        // Brackets around each argument show where one ends and the next begins, so "-name" and
        // "Player One" give [-name][Player One]. The redirection belongs to the whole loop, so the
        // arguments file is made even when there are no arguments, which gameRan() relies on.
        writeScript(installDir() / "game.sh", "pwd > '" + (m_folder / "game-folder.txt").string() +
                                                  "'\nfor a in \"$@\"; do printf '[%s]' \"$a\"; done > '" +
                                                  (m_folder / "game-args.txt").string() + "'\nexit " +
                                                  std::to_string(gameExitCode) + "\n");
        // A relative name, which the launcher looks for below InstDir.
        setValue(kSettingsKey, "GameProgram", "game.sh");
    }

    // The permissions are replaced, not added to, so writing a script again with executable set to
    // false also takes the execute right from one that had it.
    static void writeScript(const fs::path& path, const std::string& body, bool executable = true)
    {
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before anything starts it.
        std::ofstream(path) << "#!/bin/sh\n" << body;
        fs::permissions(path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
    }

    // True as well after an earlier run in the same test, so a test that expects no game in a
    // later run has to delete the file first.
    bool gameRan() const { return fs::exists(m_folder / "game-args.txt"); }
    std::string gameArguments() const { return readFile(m_folder / "game-args.txt"); }
    std::string gameFolder() const { return readFile(m_folder / "game-folder.txt"); }

    // A file that cannot be opened gives an empty string, just like an empty file. An empty
    // gameArguments() is therefore no proof that the game ran.
    static std::string readFile(const fs::path& path)
    {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Runs the launcher; what it wrote to standard error goes to errors.
    int run(const std::vector<std::string>& arguments = {})
    {
        ::testing::internal::CaptureStderr();
        // The launcher runs inside the test process, which is why the recorder, the display and
        // the lock of the fixture apply to it.
        const int exitCode = launcherMain(arguments);
        // Replaces the text of the run before, so a test that needs both has to copy the first.
        m_errors = ::testing::internal::GetCapturedStderr();
        return exitCode;
    }

    // Requests pile up over the whole test. Tests that run the launcher in a loop compare the
    // count with the one before the run.
    const std::vector<win32::MessageBoxRequest>& boxes() const { return m_boxes.requests(); }

    fs::path m_folder;
    win32::testing::ScopedEnvironment m_environment;
    win32::HeadlessDisplay m_display;
    win32::MessageBoxRecorder m_boxes;
    std::string m_errors;

private:
    win32::DisplayBackend* m_previousDisplay = nullptr;
};

// With no usable InstDir and no installer at hand, a run ends with 1 and shows one box without an
// icon or an owner. Text and caption follow the Language value; a name that is missing, unknown,
// too long or in the wrong case falls back to English.
TEST_F(LauncherTest, NotInstalledShowsTheBoxInTheRegistrysLanguage)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> language;  // nothing: no value
        std::optional<std::string> installDir;
        const char* text;
        const char* caption;
    };
    // At 261 characters the value can be written but is too long for the launcher to read, so it
    // counts as missing.
    const std::string tooLong(261, 'x');
    // The texts are bytes of a single-byte code page, not UTF-8: \xE9 is one e with an acute
    // accent. A hex escape runs on over following hex digits, so a letter from a to f straight
    // after one would become part of it.
    const Case cases[] = {
        {"no install key at all", std::nullopt, std::nullopt, kEnglishNotInstalled, kEnglishCaption},
        {"German", "German", std::nullopt, "Korlan ist entweder gar nicht, oder nicht korrekt installiert.",
         "Korlan-Fehler"},
        {"French, in the code page", "French", std::nullopt,
         "Korlan n'a pas \xE9t\xE9 install\xE9, ou l'installation est incorrecte.", "Erreur Korlan"},
        {"Portuguese, last of the table", "Portuguese", std::nullopt,
         "Korlan ou n\xE3o foi instalado, ou foi incorrectamente instalado.", "Erro em Korlan"},
        {"lower case is no language", "german", std::nullopt, kEnglishNotInstalled, kEnglishCaption},
        {"a language the table lacks", "Dutch", std::nullopt, kEnglishNotInstalled, kEnglishCaption},
        {"a language too long to read", tooLong, std::nullopt, kEnglishNotInstalled, kEnglishCaption},
        {"an empty InstDir", "Spanish", "", "Korlan no ha sido instalado, o la instalaci\xF3n es incorrecta.",
         "Error Korlan"},
        {"an InstDir too long to read", std::nullopt, "/" + tooLong, kEnglishNotInstalled, kEnglishCaption},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The whole store goes, because a case with no language must find no value rather than the
        // one of the case before.
        fs::remove(m_folder / "registry.txt");
        if (c.language)
            setValue(kProductKey, "Language", *c.language);
        if (c.installDir)
            setValue(kProductKey, "InstDir", *c.installDir);
        const std::size_t before = boxes().size();

        EXPECT_EQ(run(), 1);
        // ASSERT, since back() on an empty list is undefined and would otherwise return the box of
        // an earlier case.
        ASSERT_EQ(boxes().size(), before + 1);
        const win32::MessageBoxRequest& box = boxes().back();
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.owner, win32::WindowHandle::None);
        EXPECT_EQ(box.icon, win32::MessageBoxIcon::None);
        EXPECT_EQ(box.buttons, win32::MessageBoxButtons::Ok);
        EXPECT_FALSE(gameRan());
    }
}

// "Product Name" under the default key names a neighbouring key, and Language and InstDir are then
// read from there, with no second look at the default key.
TEST_F(LauncherTest, TheProductNameChoosesTheInstallKey)
{
    // Asked before install() writes the first value, so the registry file does not exist yet.
    EXPECT_EQ(launcherInstallKeyPath(), "SOFTWARE\\Tamsor\\Korlan") << "no store";
    install();
    setValue(kProductKey, "Product Name", "Korlan Gold");
    setValue("SOFTWARE\\Tamsor\\Korlan Gold", "Language", "Italian");
    EXPECT_EQ(launcherInstallKeyPath(), "SOFTWARE\\Tamsor\\Korlan Gold");
    // Italian is row 2 of the language table.
    EXPECT_EQ(launcherReadLanguage(), 2);

    EXPECT_EQ(run(), 1) << "InstDir lies under the default key, which is not read";
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].caption, "Errore di Korlan");

    setValue(kProductKey, "Product Name", std::string(261, 'x'));
    EXPECT_EQ(launcherInstallKeyPath(), "SOFTWARE\\Tamsor\\Korlan") << "a name too long counts as missing";
    // Italian was set under the Gold key, which is no longer read. The default key has no
    // Language, so the answer is 0, the English row.
    EXPECT_EQ(launcherReadLanguage(), 0);
}

// Arguments must arrive one by one as given, without a shell in between: "$HOME" stays as it is,
// "a;b" stays one argument and an empty one still counts, giving [].
TEST_F(LauncherTest, TheGameRunsInItsFolderWithTheLaunchersArgumentsWordForWord)
{
    install();
    const fs::path before = fs::current_path();
    const struct
    {
        const char* name;
        std::vector<std::string> arguments;
        const char* seen;
    } cases[] = {
        {"one word", {"-host"}, "[-host]"},
        {"a player name with a blank", {"-name", "Player One"}, "[-name][Player One]"},
        {"none", {}, ""},
        {"nothing a shell would read", {"", "a;b", "$HOME", "'q'"}, "[][a;b][$HOME]['q']"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The script's redirections empty both files at each start, so every case sees the output
        // of its own run.
        EXPECT_EQ(run(c.arguments), 0);
        EXPECT_EQ(gameArguments(), c.seen);
        // The canonical path is compared because the temporary folder may be reached through a
        // link while the script reports the resolved folder. The line break comes from pwd.
        EXPECT_EQ(gameFolder(), fs::canonical(installDir()).string() + "\n");
        EXPECT_EQ(fs::current_path(), before) << "the launcher's own folder stays";
        EXPECT_TRUE(boxes().empty());
        EXPECT_EQ(m_errors, "");
    }
}

// Covers the ways in which a start goes wrong. None of them shows a box; the cause goes to
// standard error, and the exit code keeps a failed start apart from a game that ran and failed.
TEST_F(LauncherTest, AGameThatFailsOrCannotStartIsNoSuccess)
{
    install(3);
    EXPECT_EQ(run(), 3) << "the game's exit code is the launcher's";
    EXPECT_TRUE(gameRan());

    // The name is joined to InstDir before the start, so the message holds the full path.
    setValue(kSettingsKey, "GameProgram", "missing");
    EXPECT_EQ(run(), kLauncherExitNotStarted);
    EXPECT_EQ(m_errors, "Ostrevin: cannot start " + (installDir() / "missing").string() + "\n");

    writeScript(installDir() / "game.sh", "exit 0\n", false);
    setValue(kSettingsKey, "GameProgram", "game.sh");
    EXPECT_EQ(run(), kLauncherExitNotStarted) << "not executable";

    // The program is now absolute, executable and outside the installation folder, which leaves
    // the missing folder as the one reason for the failure.
    writeScript(m_folder / "game.sh", "exit 0\n");
    setValue(kSettingsKey, "GameProgram", (m_folder / "game.sh").string());
    setValue(kProductKey, "InstDir", (m_folder / "gone").string());
    EXPECT_EQ(run(), kLauncherExitNotStarted) << "the installation folder is gone";

    // $$ is the script's own process id, so it ends itself with signal 9. The launcher reports 128
    // + 9 = 137, as shells do.
    writeScript(m_folder / "game.sh", "kill -9 $$\n");
    setValue(kProductKey, "InstDir", installDir().string());
    EXPECT_EQ(run(), 128 + 9) << "ended by a signal";
    // Boxes pile up, so this one check covers all the runs above.
    EXPECT_TRUE(boxes().empty());
}

TEST_F(LauncherTest, TheGameProgramComesFromTheSettingsOrLiesBesideTheLauncher)
{
    // Filled beforehand, so that empty results prove both strings were cleared and not merely left
    // alone.
    std::string folder = "unchanged";
    std::string program = "unchanged";
    launcherReadInstallDir(folder, program);
    EXPECT_EQ(folder, "");
    EXPECT_EQ(program, "") << "no game program without an installation";

    setValue(kProductKey, "InstDir", "/opt/korlan");
    launcherReadInstallDir(folder, program);
    EXPECT_EQ(folder, "/opt/korlan");
    // Without a setting the launcher takes the program beside the running executable, which here
    // is the test program, and not one in InstDir.
    EXPECT_EQ(program, fs::path(win32::ownProgramPath()).parent_path() / "Korlan") << "no setting";

    // An empty setting has to count as none; joined to InstDir it would name the folder itself.
    setValue(kSettingsKey, "GameProgram", "");
    launcherReadInstallDir(folder, program);
    EXPECT_EQ(program, fs::path(win32::ownProgramPath()).parent_path() / "Korlan") << "an empty setting";

    setValue(kSettingsKey, "GameProgram", "bin/Korlan");
    launcherReadInstallDir(folder, program);
    EXPECT_EQ(program, "/opt/korlan/bin/Korlan") << "relative to the installation folder";

    // An absolute setting is used as it stands, without InstDir.
    setValue(kSettingsKey, "GameProgram", "/usr/games/korlan");
    launcherReadInstallDir(folder, program);
    EXPECT_EQ(program, "/usr/games/korlan");
}

// The folder must be made absolute before the game's process moves into it. A path still relative
// after that move would be looked for at install/install/game.sh.
TEST_F(LauncherTest, ARelativeInstallationFolderIsTakenFromTheCurrentFolder)
{
    install();
    setValue(kProductKey, "InstDir", "install");
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    const int exitCode = run({"-host"});
    // The current folder belongs to the process, so it is put back before any check can end the
    // test and before TearDown deletes the folder.
    fs::current_path(before);
    EXPECT_EQ(exitCode, 0) << m_errors;
    EXPECT_EQ(gameArguments(), "[-host]");
    EXPECT_EQ(gameFolder(), fs::canonical(installDir()).string() + "\n");
}

TEST_F(LauncherTest, WithoutAnInstallationTheInstallerInTheCurrentFolderStartsAndTheLauncherEnds)
{
    // A bare name, so the installer is looked for in the folder the launcher was started from.
    EXPECT_EQ(launcherInstallerPath(), "Autosetup");
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    writeScript(m_folder / "Autosetup", "exit 0\n");
    const int started = run();
    // Copied now because the second run replaces m_errors and may add boxes.
    const std::size_t boxCount = boxes().size();
    const std::string errors = m_errors;

    // The file is still there, so the launcher tries it and reports a failed start; it does not
    // fall back to the box for a missing installation.
    writeScript(m_folder / "Autosetup", "exit 0\n", false);
    const int notExecutable = run();
    fs::current_path(before);

    EXPECT_EQ(started, 0);
    EXPECT_EQ(boxCount, 0u);
    EXPECT_EQ(errors, "");
    EXPECT_EQ(notExecutable, kLauncherExitNotStarted);
    EXPECT_EQ(m_errors, "Ostrevin: cannot start Autosetup\n");
    EXPECT_TRUE(boxes().empty());

    writeScript(m_folder / "setup.sh", "exit 0\n");
    setValue(kSettingsKey, "Installer", (m_folder / "setup.sh").string());
    EXPECT_EQ(launcherInstallerPath(), (m_folder / "setup.sh").string());
    // The current folder has been put back by now, so the installer can only be found through the
    // setting.
    EXPECT_EQ(run(), 0) << "the installer the settings name";
    EXPECT_TRUE(boxes().empty());
}

// The launcher asks for a file, not just for a name that exists, so a folder called Autosetup
// leads to the usual box and exit code 1.
TEST_F(LauncherTest, AFolderNamedLikeTheInstallerIsNoInstaller)
{
    const fs::path before = fs::current_path();
    fs::current_path(m_folder);
    fs::create_directory(m_folder / "Autosetup");
    const int exitCode = run();
    fs::current_path(before);

    EXPECT_EQ(exitCode, 1);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, kEnglishNotInstalled);
}

// Links are followed, so the answer depends on the link's target. EXPECT lets the test reach the
// removal at its end even when a check fails.
TEST(LauncherFiles, OnlyARegularFileIsAProgram)
{
    const fs::path folder = fs::temp_directory_path() / ("korlan-launcher-files-" + std::to_string(std::random_device()()));
    fs::create_directories(folder / "folder");
    std::ofstream(folder / "file") << "x";
    fs::create_symlink(folder / "file", folder / "link");
    EXPECT_TRUE(launcherFileExists((folder / "file").string()));
    EXPECT_TRUE(launcherFileExists((folder / "link").string())) << "a link to a file";
    EXPECT_FALSE(launcherFileExists((folder / "folder").string()));
    EXPECT_FALSE(launcherFileExists((folder / "missing").string()));
    fs::remove_all(folder);
}

TEST_F(LauncherTest, ASecondLauncherEndsAtOnceSayingWhy)
{
    // Not installed and no installer: a launcher that went on would show the installer's box and end with 1.
    win32::InstanceLock first;
    // The lock turns away a second holder even within one process, so the test can play the first
    // launcher itself.
    ASSERT_EQ(first.acquire(win32::instanceLockPath("Ostrevin")), win32::InstanceLock::Status::Acquired);
    // Ending with 0 shows that the launcher stopped at the lock, since going on would have ended
    // with 1.
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(boxes().size(), 1u) << "the player is told why nothing starts";
    EXPECT_NE(m_errors.find("Korlan is already running: Ostrevin was started a second time."), std::string::npos)
        << m_errors;

    first.release();
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(boxes().size(), 2u) << "the second run went on to the installation's own box";
    // The process lives on after launcherMain, so the lock is free only if the launcher released
    // it itself.
    EXPECT_EQ(first.acquire(win32::instanceLockPath("Ostrevin")), win32::InstanceLock::Status::Acquired)
        << "the launcher let go of its lock when it ended";
}

TEST_F(LauncherTest, ALockThatCannotBeMadeLeavesTheLauncherUnguarded)
{
    install();
    std::ofstream(m_folder / "file") << "not a folder";
    // "file" is a regular file, so no folder can be made below it and the lock file has no place
    // to go.
    m_environment.set("XDG_RUNTIME_DIR", (m_folder / "file" / "run").c_str());
    // Makes sure the lock answers Failed here. A lock that cannot be made lets the game start,
    // unlike one that is already held.
    ASSERT_EQ(win32::InstanceLock().acquire(win32::instanceLockPath("Ostrevin")), win32::InstanceLock::Status::Failed);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(gameRan());
}

// The game is refused when the version is Windows 95 or unknown and the display has fewer than 16
// bits. So 95 at 15 bits is refused and at 16 bits is not, while 98, NT 4 and XP start even at 8
// bits.
TEST_F(LauncherTest, TheColourDepthIsCheckedOnWindows95AndWhenTheSystemWillNotSay)
{
    struct Case
    {
        const char* name;
        std::optional<win32::SystemVersion> version;  // nothing: the query fails
        int bitsPerPixel;
        bool refused;
    };
    const Case cases[] = {
        {"95 at 8 bits", kWindows95, 8, true},
        {"95 at 15 bits", kWindows95, 15, true},
        {"95 at 16 bits", kWindows95, 16, false},
        {"95 at 24 bits", kWindows95, 24, false},
        {"95 at 32 bits", kWindows95, 32, false},
        {"98 at 8 bits", kWindows98, 8, false},
        {"NT 4 at 8 bits", kWindowsNt4, 8, false},
        {"XP at 8 bits", win32::SystemVersion{5, 1, 2600, win32::platformId::nt}, 8, false},
        {"version unknown at 8 bits", std::nullopt, 8, true},
        {"version unknown at 16 bits", std::nullopt, 16, false},
    };
    install();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Left in place, the file of the case before would make a refused game look as if it had
        // run.
        fs::remove(m_folder / "game-args.txt");
        const win32::SystemVersionOverride version(c.version);
        m_display.setBitsPerPixel(c.bitsPerPixel);
        const std::size_t before = boxes().size();

        // A refusal ends with 0 just like a game that went well, so only the arguments file and
        // the box tell the two apart.
        EXPECT_EQ(run(), 0);
        EXPECT_EQ(gameRan(), !c.refused);
        ASSERT_EQ(boxes().size(), before + (c.refused ? 1 : 0));
        if (!c.refused)
            continue;
        const win32::MessageBoxRequest& box = boxes().back();
        EXPECT_EQ(box.text, "Korlan must be run in 16 bit colour mode or greater.\n"
                            "Please change to 16 bit colour mode or greater and start the game again.");
        EXPECT_EQ(box.caption, kEnglishCaption);
        EXPECT_EQ(box.icon, win32::MessageBoxIcon::Error);
        EXPECT_EQ(box.buttons, win32::MessageBoxButtons::Ok);
        EXPECT_NE(box.owner, win32::WindowHandle::None) << "owned by the marker window";
        EXPECT_FALSE(win32::isWindow(box.owner)) << "which is gone when the launcher ends";
    }
}

// No version override here: the host's own version is used, and 8 bits, too few for Windows 95, do
// not stop the game.
TEST_F(LauncherTest, TheHostSystemNeedsNoColourTest)
{
    EXPECT_FALSE(launcherColourTestApplies());
    install();
    m_display.setBitsPerPixel(8);
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(gameRan());
}

TEST_F(LauncherTest, TheMarkerWindowIsHiddenAndWillNotCloseOnRequest)
{
    const win32::WindowHandle marker = launcherCreateDummyWindow();
    ASSERT_TRUE(win32::isWindow(marker));
    EXPECT_FALSE(win32::isVisible(marker));
    EXPECT_EQ(win32::getWindowText(marker), "Korlan StartStub Dummy");
    EXPECT_EQ(win32::getWindowRect(marker), (win32::Rect{0, 0, 0, 0}));
    EXPECT_EQ(win32::getParent(marker), win32::WindowHandle::None);

    // sendMessage returns after the window has handled the message, so the next line already sees
    // the outcome.
    win32::sendMessage(marker, win32::message::close, 0, 0);
    EXPECT_TRUE(win32::isWindow(marker)) << "close is swallowed";

    const win32::WindowHandle second = launcherCreateDummyWindow();
    EXPECT_TRUE(win32::isWindow(second)) << "the class is there already; the window is still made";
    win32::destroyWindow(second);
    win32::Message message;
    ASSERT_TRUE(win32::peekMessage(message, win32::Peek::Remove));
    EXPECT_EQ(message.id, win32::message::quit) << "destroying it asks the message loop to end";
    EXPECT_EQ(message.wParam, 0u);
    // This puts another quit message in the queue, which TearDown takes out.
    win32::destroyWindow(marker);
}

TEST(LauncherMessage, EachRowHoldsItsLanguagesFourTexts)
{
    for (int language = 0; language < kLauncherLanguageCount; ++language)
    {
        for (int id = 0; id < kLauncherTextCount; ++id)
        {
            // The trace shows the place in the table counted through all rows: with four texts a
            // row, text 1 of language 2 is entry 9.
            SCOPED_TRACE(language * kLauncherTextCount + id);
            const std::string text = launcherMessage(language, id);
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find("16") != std::string::npos,
                      id == kLauncherTextColourDepth || id == kLauncherTextColourChange)
                << "the colour texts, and only they, name the depth: no row is shifted";
        }
    }
    // Rows 4 and 5, German and Portuguese, are also compared word for word, because the loop above
    // would not notice two whole rows changing places.
    EXPECT_STREQ(launcherMessage(4, kLauncherTextColourChange),
                 "Bitte schalten Sie das Desktop auf 16 Bit Farbtiefe oder mehr um und starten Sie die Software "
                 "erneut.");
    EXPECT_STREQ(launcherMessage(5, kLauncherTextColourChange),
                 "Por favor mude para o modo de 16 bits de c\xF5r ou superior e reinicie o jogo.");
}

}  // namespace
