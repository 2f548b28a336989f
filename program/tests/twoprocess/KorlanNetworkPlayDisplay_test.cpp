// Network play as two players meet it: two real games, each on an X server
// of the test's own, in a data folder and a settings store of its own, bound
// to a loopback address of its own. Keys alone (sent as X key events to each
// game's window) take the host from the title through MULTIPLAYER to HOST
// GAME, and the guest to the network games list, where the host's game shows
// by its player's name; the guest joins it. Both lobbies show both names on
// the picture; the guest declares itself ready and the host's START GAME
// starts the race on both. Both cars race the short stage (the accelerator
// held) to the finish, and the race results on both pictures agree: the
// same order of the two names and the same time beside each. Both come back
// to the lobby; a second race begins, the guest's game is killed while its
// car races, and the host's picture tells of the lost peer in its chat
// console while its own car finishes. Every verdict counts the games' steps
// (each writes its count to a file); the clock only ends a hang.

#include "game/network/transport/tests/wsNetTestTools.h"
#include "game/network/transport/wsNetworkSettings.h"
#include "platform/win32/Registry.h"
#include "platform/winsock/Socket.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/twoprocess/ChildRunTools.h"
#include "program/tests/display/PngFile.h"
#include "program/tests/display/ScreenText.h"
#include "program/tests/races/KorlanDemoDataCache.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

constexpr const char* kPlayHostName = "HOSTY";
constexpr const char* kPlayGuestName = "CLIENTY";
// Screens of the demo data, as the game's log names their loads.
constexpr const char* kPlayMainMenu = "FrontendScreens/ShortDemo/MainMenu";
constexpr const char* kPlayMultiplayer = "FrontendScreens/MultiplayerSelect";
constexpr const char* kPlayGames = "FrontendScreens/NetworkGames";
constexpr const char* kPlayLobby = "FrontendScreens/NetworkHost";
constexpr const char* kPlayHud = "Hud/Hud0";
constexpr const char* kPlayResults = "FrontendScreens/RaceResults";
constexpr const char* kPlayComplete = "RACE COMPLETE";

// Steps a game may run while a wait has not seen what it waits for.
constexpr int kPlayMenuSteps = 600;    // 20 s of the game: a screen, a name on it
constexpr int kPlayStartSteps = 900;   // from START GAME to both races' HUD
constexpr int kPlayRaceSteps = 4500;   // the stage driven with the accelerator held
constexpr int kPlayLostSteps = 900;    // from the kill to the console's line
constexpr int kPlayHeldSteps = 3;      // a key is held this many steps of the game
constexpr int kPlaySettleSteps = 45;   // a screen's fade-in
// Steps between two pictures a wait reads: what it waits for stays on the
// screen for seconds, and each picture is read whole for its texts.
constexpr int kPlayPictureSteps = 3;
// Without a step for this long (scaled), a game has hung.
constexpr int kPlayStallSeconds = 300;

// The results screen's rows: a name's place, and its time right of it on the same line.
constexpr int kPlayTimeChars = 8; // "00:25:12"
constexpr const char* kPlayTimeGlyphs = "0123456789:.";

// Starts a program with the environment given on top of this one's; its
// output goes to the file, or is dropped.
pid_t playSpawn(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment,
                const fs::path& output = {}, const fs::path& folder = {}, int keepFd = -1)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry)
        variables.emplace_back(*entry);
    for (const std::string& extra : extraEnvironment)
    {
        const std::string name = extra.substr(0, extra.find('=') + 1);
        std::erase_if(variables, [&](const std::string& v) { return v.rfind(name, 0) == 0 || v + "=" == name; });
        if (extra.back() != '=')
            variables.push_back(extra);
    }
    std::vector<char*> environment = childRun::pointers(variables);
    std::vector<std::string> words = command;
    std::vector<char*> arguments = childRun::pointers(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string out = output.empty() ? std::string("/dev/null") : output.string();
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    (void)keepFd; // left open across the start: the caller's pipe end
    pid_t child = -1;
    const int failed = posix_spawnp(&child, words.front().c_str(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : -1;
}

// Runs a program to its end: its exit status, -1 when it could not start.
int playRun(const std::vector<std::string>& command, const std::vector<std::string>& environment = {},
            const fs::path& output = {})
{
    const pid_t child = playSpawn(command, environment, output);
    if (child <= 0)
        return -1;
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One player's machine: an X server, the game in its own folder, its step
// count, its log and its window.
class PlayMachine
{
public:
    PlayMachine(std::string name, fs::path folder) : m_name(std::move(name)), m_folder(std::move(folder))
    {
    }
    ~PlayMachine() { stop(); }

    const std::string& name() const { return m_name; }
    const std::string& failure() const { return m_failure; }
    bool failed() const { return !m_failure.empty(); }

    // The X server: a number from the environment's list, or the first free one.
    bool startDisplay(const std::string& wanted)
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return fail("no pipe for the X server");
        std::vector<std::string> command = {"Xvfb"};
        if (!wanted.empty())
            command.push_back(":" + wanted);
        else
            command.insert(command.end(), {"-displayfd", std::to_string(fds[1])});
        command.insert(command.end(), {"-screen", "0", "1024x768x24", "-nolisten", "tcp"});
        m_xvfb = playSpawn(command, {}, m_folder / "xvfb.txt", {}, fds[1]);
        ::close(fds[1]);
        if (m_xvfb <= 0)
        {
            ::close(fds[0]);
            return fail("Xvfb did not start");
        }
        std::string number = wanted;
        if (wanted.empty())
        {
            char c = 0;
            while (::read(fds[0], &c, 1) == 1 && c != '\n')
                number.push_back(c);
        }
        ::close(fds[0]);
        m_display = ":" + number;
        // The server answers once it is up.
        for (int tries = 0; tries < 100 * kPlayStallSeconds; ++tries)
        {
            if (Display* d = childRun::openDisplay(m_display.c_str()))
            {
                XCloseDisplay(d);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return fail("the X server " + m_display + " never answered");
    }

    bool startGame(const fs::path& game, const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {game.string()};
        command.insert(command.end(), arguments.begin(), arguments.end());
        m_game = playSpawn(command,
                           {"DISPLAY=" + m_display, "KORLAN_REGISTRY=" + (m_folder / "registry.txt").string(),
                            "KORLAN_STEP_TRACE=" + (m_folder / "steps.txt").string(), "KORLAN_HEADLESS=",
                            "LIBGL_ALWAYS_SOFTWARE=1", "GALLIUM_DRIVER=llvmpipe", "SDL_AUDIODRIVER=dummy",
                            "XDG_RUNTIME_DIR=" + m_folder.string(),
                            // A frame a step is all the pictures need; more only kept the cores drawing.
                            "KORLAN_FRAMES_PER_STEP=1",
                            // The software rasteriser's compiled pipelines are out of the leak checker's reach.
                            "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
                           m_folder / "log.txt", m_folder / "data");
        return m_game > 0 || fail("the game did not start");
    }

    void kill()
    {
        if (m_game > 0)
        {
            ::kill(m_game, SIGKILL);
            ::waitpid(m_game, nullptr, 0);
            m_game = -1;
        }
    }

    void stop()
    {
        childRun::end(m_game);
        if (m_xvfb > 0)
        {
            ::kill(m_xvfb, SIGTERM);
            ::waitpid(m_xvfb, nullptr, 0);
            m_xvfb = -1;
        }
    }

    bool running() { return m_game > 0 && ::waitpid(m_game, nullptr, WNOHANG) == 0; }

    // The steps the game has run (0 before its first).
    int steps() const
    {
        const std::string text = childRun::readWhole(m_folder / "steps.txt");
        return text.empty() ? 0 : std::atoi(text.c_str());
    }

    int loads(const std::string& scene) const
    {
        const std::string line = "Hardware was informed that scene [DataScene/" + scene + ".xml] has been loaded";
        const std::string log = childRun::readWhole(m_folder / "log.txt");
        int count = 0;
        for (std::size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }

    std::string log() const { return childRun::readWhole(m_folder / "log.txt"); }

    // Keys as a person presses them: held for some steps of the game, then let go.
    bool press(const std::string& key)
    {
        if (!focus())
            return false;
        if (playRun({"xdotool", "keydown", key}, {"DISPLAY=" + m_display}) != 0)
            return fail("xdotool could not press " + key);
        const int from = steps();
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const bool held = waitSteps([&] { return steps() - from >= kPlayHeldSteps; }, kPlayMenuSteps, "a key held");
        playRun({"xdotool", "keyup", key}, {"DISPLAY=" + m_display});
        return held;
    }
    bool hold(const std::string& key, bool down)
    {
        return focus() && playRun({"xdotool", down ? "keydown" : "keyup", key}, {"DISPLAY=" + m_display}) == 0;
    }

    // Waits while the game runs until the condition holds: false once the game
    // has run the steps without it, has ended, or has run no step for long.
    bool waitSteps(const std::function<bool()>& condition, int mostSteps, const std::string& what)
    {
        const int first = steps();
        int last = first;
        auto lastSeen = std::chrono::steady_clock::now();
        const auto stall = std::chrono::seconds(kPlayStallSeconds * childRun::timeoutScale());
        while (!condition())
        {
            const int now = steps();
            if (now - first > mostSteps)
                return fail("no " + what + " within " + std::to_string(mostSteps) + " steps");
            if (!running())
                return fail("the game ended before " + what);
            if (now != last)
            {
                last = now;
                lastSeen = std::chrono::steady_clock::now();
            }
            if (std::chrono::steady_clock::now() - lastSeen > stall)
                return fail("no " + what + ": the game ran no step for long");
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    bool waitLoaded(const std::string& scene, int before, int mostSteps = kPlayMenuSteps)
    {
        return waitSteps([&] { return loads(scene) > before; }, mostSteps, scene) && settle();
    }

    // A screen just loaded fades in and takes no key yet: some steps pass first.
    bool settle()
    {
        const int from = steps();
        return waitSteps([&] { return steps() - from >= kPlaySettleSteps; }, kPlayMenuSteps, "the screen settled");
    }

    // Presses the key until the scene loads once more (a key sent while a
    // screen still fades in is not taken).
    bool pressUntilLoaded(const std::string& key, const std::string& scene)
    {
        const int before = loads(scene);
        for (int presses = 0; presses < 5; ++presses)
        {
            if (!press(key))
                return false;
            const int at = steps();
            waitSteps([&] { return loads(scene) > before || steps() - at >= 90; }, kPlayMenuSteps, scene);
            if (loads(scene) > before)
                return settle();
        }
        return fail(key + " did not load " + scene);
    }

    // The game's window as drawn now.
    std::optional<CapturedFrame> capture()
    {
        Display* display = childRun::openDisplay(m_display.c_str());
        if (display == nullptr)
            return std::nullopt;
        std::optional<CapturedFrame> frame;
        if (const Window window = gameWindow(display); window != 0)
            if (CapturedFrame picture = childRun::capture(display, window); picture.width > 0)
                frame = std::move(picture);
        XCloseDisplay(display);
        return frame;
    }

    // Waits until the picture shows every text (anywhere); the last picture is kept.
    // A picture is taken at once, then only after the game has run some steps
    // since the last one: the game draws once a step, so a picture in between
    // would show nothing new.
    bool waitShown(const std::vector<std::string>& texts, int mostSteps, const std::string& what)
    {
        int capturedAt = -1;
        return waitSteps(
            [&] {
                const int now = steps();
                if (capturedAt >= 0 && now - capturedAt < kPlayPictureSteps)
                    return false;
                capturedAt = now;
                m_last = capture();
                if (!m_last)
                    return false;
                const ScreenText screen(*m_last);
                for (const std::string& text : texts)
                    if (!screen.find(text).found)
                        return false;
                return true;
            },
            mostSteps, what);
    }
    const std::optional<CapturedFrame>& lastPicture() const { return m_last; }

    bool fail(const std::string& why)
    {
        if (m_failure.empty())
            m_failure = m_name + ": " + why;
        return false;
    }

private:
    Window gameWindow(Display* display)
    {
        // The game's top-level window: the root's child that is mapped and titled "Korlan...".
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0)
            return 0;
        // The render window (640 x 480) when the game has a main window beside it.
        bool rendering = false;
        for (unsigned i = 0; i < count && !rendering; ++i)
        {
            char* title = nullptr;
            XWindowAttributes attributes{};
            if (XFetchName(display, children[i], &title) != 0 && title != nullptr)
            {
                if (std::string(title).rfind("Korlan", 0) == 0 && XGetWindowAttributes(display, children[i], &attributes) &&
                    attributes.map_state == IsViewable)
                {
                    rendering = attributes.width == ScreenText::kScreenWidth && attributes.height == ScreenText::kScreenHeight;
                    if (found == 0 || rendering)
                        found = children[i];
                }
                XFree(title);
            }
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    bool focus()
    {
        if (m_focused)
            return true;
        Window window = 0;
        if (!waitSteps(
                [&] {
                    Display* display = childRun::openDisplay(m_display.c_str());
                    window = display != nullptr ? gameWindow(display) : 0;
                    if (display != nullptr)
                        XCloseDisplay(display);
                    return window != 0;
                },
                kPlayMenuSteps, "game window"))
            return false;
        m_focused = playRun({"xdotool", "windowfocus", "--sync", std::to_string(window)}, {"DISPLAY=" + m_display}) == 0;
        return m_focused || fail("the game's window took no focus");
    }

    std::string m_name;
    fs::path m_folder;
    std::string m_display;
    pid_t m_xvfb = -1;
    pid_t m_game = -1;
    bool m_focused = false;
    std::string m_failure;
    std::optional<CapturedFrame> m_last;
};

// The time drawn right of a name on a results row: each glyph frame read as
// the one of the time's glyphs that matches it.
std::string playTimeRightOf(const CapturedFrame& frame, const ScreenText::Found& name)
{
    const ScreenText screen(frame);
    const int advance = KorlanDemoGlyphs::kFrameDots[0] * ScreenText::kMenuDot;
    // The time's column: the first place right of the name where a digit reads.
    for (int x = name.x + advance; x < ScreenText::kScreenWidth - advance * kPlayTimeChars; ++x)
    {
        std::string read;
        for (int k = 0; k < kPlayTimeChars; ++k)
        {
            char got = 0;
            for (const char* c = kPlayTimeGlyphs; *c != 0 && got == 0; ++c)
            {
                const ScreenText::Region at{x + k * advance, name.y, x + k * advance, name.y};
                if (screen.find(std::string(1, *c), at, name.ink).found)
                    got = *c;
            }
            if (got == 0)
                break;
            read.push_back(got);
        }
        if (read.size() == static_cast<std::size_t>(kPlayTimeChars))
            return read;
    }
    return {};
}

struct PlayResultRow
{
    bool found = false;
    int y = 0;
    std::string time;
};

PlayResultRow playResultOf(const CapturedFrame& frame, const std::string& name)
{
    PlayResultRow row;
    const ScreenText::Found at = ScreenText(frame).find(name);
    if (!at.found)
        return row;
    row.found = true;
    row.y = at.y;
    row.time = playTimeRightOf(frame, at);
    return row;
}
} // namespace

class KorlanNetworkPlayDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_root = fs::temp_directory_path() / ("korlan-network-play-" + std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        m_pictures = fs::current_path() / "network-play-display";
        fs::create_directories(m_pictures);
        const fs::path data = m_root / "data";
        // The suite's data, its caches built, when CTest names it.
        if (const fs::path suite = korlanDemoDataCache::suiteData(DemoStages::sprintOnly); !suite.empty())
        {
            ASSERT_TRUE(korlanDemoDataCache::copyKeepingTimes(suite, data)) << "cannot copy " << suite;
            return;
        }
        ASSERT_EQ(playRun({KORLAN_DEMO_DATA_PROGRAM, data.string(), "--sprint-only"}, {}, m_root / "demo.txt"), 0)
            << childRun::readWhole(m_root / "demo.txt");
        ASSERT_EQ(playRun({KORLAN_BUILD_DATA_PROGRAM, data.string()}, {"KORLAN_HEADLESS=1"}, m_root / "build.txt"), 0)
            << childRun::readWhole(m_root / "build.txt");
    }

    void TearDown() override
    {
        for (PlayMachine* machine : {m_host.get(), m_guest.get()})
            if (machine != nullptr)
            {
                const fs::path log = m_root / machine->name() / "log.txt";
                std::error_code error;
                fs::copy_file(log, m_pictures / (machine->name() + "-log.txt"), fs::copy_options::overwrite_existing, error);
            }
        m_host.reset();
        m_guest.reset();
        std::error_code error;
        fs::remove_all(m_root, error);
    }

    // The machine's folder: its data, a settings store bound to its address.
    std::unique_ptr<PlayMachine> makeMachine(const std::string& name, std::uint32_t address, const std::string& display)
    {
        const fs::path folder = m_root / name;
        fs::create_directories(folder);
        korlanDemoDataCache::copyKeepingTimes(m_root / "data", folder / "data");
        auto machine = std::make_unique<PlayMachine>(name, folder);
        writeBindAddress(folder / "registry.txt", address);
        if (!machine->startDisplay(display) || !machine->startGame(KORLAN_GAME_PROGRAM, {"-name", name}))
            return machine;
        return machine;
    }

    static void writeBindAddress(const fs::path& store, std::uint32_t address)
    {
        const char* before = std::getenv("KORLAN_REGISTRY");
        const std::string kept = before != nullptr ? before : "";
        ::setenv("KORLAN_REGISTRY", store.c_str(), 1);
        win32::registryWriteText(wsNetworkSettings::kKeyPath, wsNetworkSettings::kBindAddressValue,
                                 netTest::dotted(address));
        if (before != nullptr)
            ::setenv("KORLAN_REGISTRY", kept.c_str(), 1);
        else
            ::unsetenv("KORLAN_REGISTRY");
    }

    static std::pair<std::uint32_t, std::uint32_t> addresses()
    {
        // KORLAN_NETWORK_PLAY_ADDRESSES="a.b.c.d e.f.g.h" names them; else two of this process's own.
        if (const char* named = std::getenv("KORLAN_NETWORK_PLAY_ADDRESSES"))
        {
            std::istringstream in(named);
            std::string a, b;
            in >> a >> b;
            std::uint32_t first = 0, second = 0;
            winsock::parseDottedAddress(a.c_str(), first);
            winsock::parseDottedAddress(b.c_str(), second);
            return {first, second};
        }
        return {netTest::ownLoopback(0), netTest::ownLoopback(1)};
    }

    static std::pair<std::string, std::string> displays()
    {
        // KORLAN_NETWORK_PLAY_DISPLAYS="34 35" names the X servers' numbers; else the first free ones.
        if (const char* named = std::getenv("KORLAN_NETWORK_PLAY_DISPLAYS"))
        {
            std::istringstream in(named);
            std::string a, b;
            in >> a >> b;
            return {a, b};
        }
        return {"", ""};
    }

    // Title to the network games list, by keys.
    static bool toNetworkGames(PlayMachine& machine)
    {
        return machine.waitLoaded("FrontendScreens/Title", 0) && machine.press("Escape") &&
               machine.pressUntilLoaded("Return", kPlayMainMenu) && machine.press("Down") &&
               machine.pressUntilLoaded("Return", kPlayMultiplayer) && machine.pressUntilLoaded("Return", kPlayGames);
    }

    void keepPictures(const std::string& moment)
    {
        for (PlayMachine* machine : {m_host.get(), m_guest.get()})
            if (machine != nullptr && machine->lastPicture())
                PngFile::write((m_pictures / (machine->name() + "-" + moment + ".png")).string(), *machine->lastPicture());
    }

    fs::path m_root;
    fs::path m_pictures;
    std::unique_ptr<PlayMachine> m_host;
    std::unique_ptr<PlayMachine> m_guest;
};

TEST_F(KorlanNetworkPlayDisplay, TwoGamesFindEachOtherRaceAgreeAndShowALostPeer)
{
    const auto [hostAddress, guestAddress] = addresses();
    const auto [hostDisplay, guestDisplay] = displays();
    m_host = makeMachine(kPlayHostName, hostAddress, hostDisplay);
    m_guest = makeMachine(kPlayGuestName, guestAddress, guestDisplay);
    PlayMachine& host = *m_host;
    PlayMachine& guest = *m_guest;
    ASSERT_FALSE(host.failed()) << host.failure();
    ASSERT_FALSE(guest.failed()) << guest.failure();

    // The host hosts; the guest's list shows the host's game by its player's name, and it joins.
    ASSERT_TRUE(toNetworkGames(host)) << host.failure();
    ASSERT_TRUE(host.pressUntilLoaded("Return", kPlayLobby)) << host.failure();
    ASSERT_TRUE(toNetworkGames(guest)) << guest.failure();
    ASSERT_TRUE(guest.waitShown({kPlayHostName}, kPlayMenuSteps, "the host's game in the list")) << guest.failure();
    keepPictures("games-list");
    ASSERT_TRUE(guest.press("Down")) << guest.failure();
    ASSERT_TRUE(guest.pressUntilLoaded("Return", kPlayLobby)) << guest.failure();

    // Both lobbies show both players.
    ASSERT_TRUE(host.waitShown({kPlayHostName, kPlayGuestName}, kPlayMenuSteps, "both names in the host's lobby"))
        << host.failure();
    ASSERT_TRUE(guest.waitShown({kPlayHostName, kPlayGuestName}, kPlayMenuSteps, "both names in the guest's lobby"))
        << guest.failure();
    keepPictures("lobby");

    // The guest is ready; the host's START GAME starts the race on both.
    ASSERT_TRUE(guest.press("Return")) << guest.failure();
    const int hostHuds = host.loads(kPlayHud);
    const int guestHuds = guest.loads(kPlayHud);
    const int hostStartStep = host.steps();
    const auto startClock = std::chrono::steady_clock::now();
    ASSERT_TRUE(host.pressUntilLoaded("Return", "FrontendScreens/Loading")) << host.failure();
    const auto raceShown = [](PlayMachine& machine, int before) {
        return machine.waitSteps([&] { return machine.loads(kPlayHud) > before; }, kPlayStartSteps, "the race's HUD");
    };
    ASSERT_TRUE(raceShown(host, hostHuds)) << "the race did not start: " << host.failure();
    const int hostStartSteps = host.steps() - hostStartStep;
    ASSERT_TRUE(raceShown(guest, guestHuds)) << "the race did not start: " << guest.failure();
    const double startSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - startClock).count();
    std::printf("lobby to start: %d steps of the host to its race, %.1f s to both races\n", hostStartSteps,
                startSeconds);

    // Both cars race to the finish, the accelerator held.
    ASSERT_TRUE(host.hold("a", true) && guest.hold("a", true));
    ASSERT_TRUE(host.waitShown({kPlayComplete}, kPlayRaceSteps, "the host's finish")) << host.failure();
    keepPictures("host-finish");
    ASSERT_TRUE(guest.waitShown({kPlayComplete}, kPlayRaceSteps, "the guest's finish")) << guest.failure();
    keepPictures("guest-finish");
    host.hold("a", false);
    guest.hold("a", false);

    // The results agree on both pictures: the same order and the same times.
    ASSERT_TRUE(host.pressUntilLoaded("Return", kPlayResults)) << host.failure();
    ASSERT_TRUE(guest.pressUntilLoaded("Return", kPlayResults)) << guest.failure();
    ASSERT_TRUE(host.waitShown({kPlayHostName, kPlayGuestName}, kPlayMenuSteps, "both names in the results"))
        << host.failure();
    ASSERT_TRUE(guest.waitShown({kPlayHostName, kPlayGuestName}, kPlayMenuSteps, "both names in the results"))
        << guest.failure();
    keepPictures("results");
    const PlayResultRow hostsHost = playResultOf(*host.lastPicture(), kPlayHostName);
    const PlayResultRow hostsGuest = playResultOf(*host.lastPicture(), kPlayGuestName);
    const PlayResultRow guestsHost = playResultOf(*guest.lastPicture(), kPlayHostName);
    const PlayResultRow guestsGuest = playResultOf(*guest.lastPicture(), kPlayGuestName);
    EXPECT_EQ(hostsHost.y < hostsGuest.y, guestsHost.y < guestsGuest.y) << "the two orders differ";
    EXPECT_FALSE(hostsHost.time.empty()) << "no time beside the host's name";
    EXPECT_EQ(hostsHost.time, guestsHost.time);
    EXPECT_EQ(hostsGuest.time, guestsGuest.time);
    std::printf("results: %s %s, %s %s\n", kPlayHostName, hostsHost.time.c_str(), kPlayGuestName,
                hostsGuest.time.c_str());

    // Both back in the lobby; a second race, and the guest's game is lost while its car races.
    ASSERT_TRUE(host.pressUntilLoaded("Return", kPlayLobby)) << host.failure();
    ASSERT_TRUE(guest.pressUntilLoaded("Return", kPlayLobby)) << guest.failure();
    ASSERT_TRUE(host.waitShown({kPlayHostName, kPlayGuestName}, kPlayMenuSteps, "both names in the lobby again"))
        << host.failure();
    ASSERT_TRUE(guest.press("Return")) << guest.failure();
    const int hostHudsAgain = host.loads(kPlayHud);
    const int guestHudsAgain = guest.loads(kPlayHud);
    ASSERT_TRUE(host.pressUntilLoaded("Return", "FrontendScreens/Loading")) << host.failure();
    ASSERT_TRUE(host.waitLoaded(kPlayHud, hostHudsAgain, kPlayStartSteps)) << host.failure();
    ASSERT_TRUE(guest.waitLoaded(kPlayHud, guestHudsAgain, kPlayStartSteps)) << guest.failure();
    ASSERT_TRUE(host.hold("a", true) && guest.hold("a", true));
    const int racingFrom = host.steps();
    ASSERT_TRUE(host.waitSteps([&] { return host.steps() - racingFrom > 150; }, 300, "some racing")) << host.failure();
    guest.kill();
    const std::string lost = std::string("[") + kPlayGuestName + "] HAS CONNECTION PROBLEMS";
    EXPECT_TRUE(host.waitShown({lost}, kPlayLostSteps, "the lost peer on the picture")) << host.failure();
    keepPictures("lost-peer");
    EXPECT_TRUE(host.waitShown({kPlayComplete}, kPlayRaceSteps, "the host's finish alone")) << host.failure();
    keepPictures("alone-finish");
    host.hold("a", false);
}
