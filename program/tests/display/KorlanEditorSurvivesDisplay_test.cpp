// The real game started as `Korlan -editor -loadscene Demo` on an X server of
// the test's own, driven as a level designer drives it: X key presses and
// mouse clicks (through the XTEST extension) on what the screen shows, every
// place found by its text on the screen's picture. The steps that once ended
// the program with the server's BadWindow: F6, Marker List > New List, OK in
// "Edit Name"; F7, the DebugWindow branch opened, "Enabled" double-clicked,
// unticked, Ok; Scene > Open with a name that is not there, Return. The game
// must run on, answer a key and show its editors. Once with no window manager
// and once under one, when one is installed (KORLAN_WINDOW_MANAGER names it).

#include <gtest/gtest.h>

#include "platform/sdl/BitmapFont.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/tests/XvfbServer.h"
#include "platform/win32/Paint.h"
#include "program/tests/display/CapturedFrame.h"
#include "program/tests/twoprocess/ChildRunTools.h"
#include "program/tests/races/KorlanDemoDataCache.h"
#include "program/tests/display/PngFile.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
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

// Without a step or a window for this long (scaled), the game has hung: the
// clock only ends a hang, every verdict counts steps or reads the screen.
constexpr int kSurviveStallSeconds = 120;
constexpr int kSurviveStepsAfter = 90; // steps the game runs on after the last dialog
constexpr int kSurviveClickPause = 100; // milliseconds between the two clicks of a double click
constexpr const char* kSurviveDemoLoaded = "Hardware was informed that scene [DataScene/Demo.xml] has been loaded";
// Window managers looked for on the PATH when the environment names none.
constexpr const char* kSurviveManagers[] = {"openbox", "fluxbox", "icewm", "xfwm4", "metacity", "twm", "evilwm"};

struct ScreenPoint
{
    int x = 0;
    int y = 0;
};
struct ScreenArea
{
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A program started with this process's environment (DISPLAY included) and
// the extra variables; its output into the file.
pid_t surviveStart(std::vector<std::string> words, const std::vector<std::string>& extra, const fs::path& output,
                   const fs::path& folder)
{
    std::vector<std::string> variables(extra);
    for (char** entry = environ; *entry != nullptr; ++entry)
    {
        const std::string variable = *entry;
        const std::string name = variable.substr(0, variable.find('=') + 1);
        bool replaced = false;
        for (const std::string& e : extra)
            replaced = replaced || e.rfind(name, 0) == 0;
        if (!replaced)
            variables.push_back(variable);
    }
    std::vector<char*> environment = childRun::pointers(variables);
    std::vector<char*> arguments = childRun::pointers(words);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t child = -1;
    const int failed = posix_spawnp(&child, arguments.front(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    return failed == 0 ? child : -1;
}

bool xdotool(const std::vector<std::string>& words)
{
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), words.begin(), words.end());
    const pid_t child = surviveStart(command, {}, "/dev/null", {});
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string programOnPath(const std::string& name)
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && ::access((fs::path(folder) / name).c_str(), X_OK) == 0)
            return (fs::path(folder) / name).string();
    return {};
}

std::string windowManager()
{
    if (const char* named = std::getenv("KORLAN_WINDOW_MANAGER"); named != nullptr && *named != 0)
        return programOnPath(named);
    for (const char* name : kSurviveManagers)
        if (std::string found = programOnPath(name); !found.empty())
            return found;
    return {};
}

// Whether the text, black in the system font, lies at the place of the
// picture: every glyph pixel black, every other pixel of its cells' glyph
// rows not black (rows below the glyphs may hold a mnemonic's underline).
bool surviveTextAt(const CapturedFrame& picture, const sdl::Canvas& expected, int left, int top, int rows)
{
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < expected.width(); ++x)
        {
            const bool ink = picture.pixels[static_cast<std::size_t>((top + y) * picture.width + left + x)] == 0;
            if (ink != (expected.pixel(x, y) == sdl::colour::black))
                return false;
        }
    return true;
}

// The middle of the first place (top to bottom) in the area where the picture shows the text.
std::optional<ScreenPoint> surviveFind(const CapturedFrame& picture, const std::string& text, const ScreenArea& area)
{
    const win32::Size cell = win32::systemFontCell;
    sdl::Canvas expected(static_cast<int>(text.size()) * cell.width, cell.height, sdl::colour::white);
    expected.text({0, 0}, text, cell, sdl::colour::black);
    const int rows = sdl::BitmapFont::offsetIn(cell).y + sdl::BitmapFont::glyphHeight;
    const int right = std::min(area.right, picture.width) - expected.width();
    const int bottom = std::min(area.bottom, picture.height) - rows;
    for (int top = std::max(0, area.top); top <= bottom; ++top)
        for (int left = std::max(0, area.left); left <= right; ++left)
            if (surviveTextAt(picture, expected, left, top, rows))
                return ScreenPoint{left + expected.width() / 2, top + rows / 2};
    return std::nullopt;
}

// The game on the test's X server, and what the server shows.
class SurvivingGame
{
public:
    explicit SurvivingGame(fs::path folder) : m_folder(std::move(folder)) {}
    ~SurvivingGame() { stop(); }

    bool startManager(const std::string& manager)
    {
        m_manager = surviveStart({manager}, {}, m_folder / "manager.txt", {});
        if (m_manager <= 0)
            return fail("the window manager " + manager + " did not start");
        // It manages the screen once it holds the root's redirection: a window it frames shows that.
        return true;
    }

    bool startGame(const fs::path& data)
    {
        m_game = surviveStart({KORLAN_GAME_PROGRAM, "-editor", "-loadscene", "Demo"},
                              {"KORLAN_REGISTRY=" + (m_folder / "registry.txt").string(),
                               "KORLAN_STEP_TRACE=" + (m_folder / "steps.txt").string(), "KORLAN_HEADLESS=",
                               "LIBGL_ALWAYS_SOFTWARE=1", "GALLIUM_DRIVER=llvmpipe", "SDL_AUDIODRIVER=dummy",
                               "XDG_RUNTIME_DIR=" + m_folder.string(),
                               // The software rasteriser's compiled pipelines are out of the leak checker's reach.
                               "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1"},
                              m_folder / "log.txt", data);
        m_x = childRun::openDisplay(nullptr);
        return (m_game > 0 && m_x != nullptr) || fail("the game or the display did not start");
    }

    void stop()
    {
        childRun::end(m_game);
        childRun::end(m_manager);
        if (m_x != nullptr)
            XCloseDisplay(m_x);
        m_x = nullptr;
    }

    // Whether the game still runs; how it ended once it has.
    bool running()
    {
        if (m_game <= 0)
            return false;
        int status = 0;
        if (::waitpid(m_game, &status, WNOHANG) == 0)
            return true;
        m_ending = WIFEXITED(status) ? "it ended with status " + std::to_string(WEXITSTATUS(status))
                                     : "it was ended by signal " + std::to_string(WTERMSIG(status));
        m_game = -1;
        return false;
    }
    const std::string& ending() const { return m_ending; }
    std::string log() const { return childRun::readWhole(m_folder / "log.txt"); }
    int steps() const { return std::atoi(childRun::readWhole(m_folder / "steps.txt").c_str()); }
    const std::string& failure() const { return m_failure; }

    // Waits until the condition holds, while the game runs and has not stalled.
    bool waitFor(const std::function<bool()>& condition, const std::string& what)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(kSurviveStallSeconds * childRun::timeoutScale());
        while (!condition())
        {
            if (!running())
                return fail("the game ended before " + what + ": " + m_ending);
            if (std::chrono::steady_clock::now() > until)
                return fail("no " + what);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }
    bool waitSteps(int count, const std::string& what)
    {
        const int from = steps();
        return waitFor([&] { return steps() - from >= count; }, what);
    }

    // The shown window of the title and its place on the screen.
    std::optional<std::pair<Window, ScreenArea>> window(const std::string& title, std::string* all = nullptr)
    {
        XSync(m_x, False);
        return findWindow(DefaultRootWindow(m_x), title, 0, all);
    }
    bool waitWindow(const std::string& title, bool shown)
    {
        return waitFor([&] { return window(title).has_value() == shown; },
                       "window \"" + title + "\" " + (shown ? "shown" : "gone") + " (shown: " + titles() + ")");
    }

    CapturedFrame picture() { return childRun::capture(m_x, DefaultRootWindow(m_x)); }

    // Waits until the screen shows the text inside the window of the title
    // (anywhere for no title, as on a popup menu); its middle.
    std::optional<ScreenPoint> waitText(const std::string& text, const std::string& title = {})
    {
        std::optional<ScreenPoint> at;
        waitFor(
            [&] {
                const auto shown = title.empty() ? std::optional{std::pair{Window{0}, ScreenArea{0, 0, 1 << 16, 1 << 16}}}
                                                 : window(title);
                at = shown ? surviveFind(picture(), text, shown->second) : std::nullopt;
                return at.has_value();
            },
            "\"" + text + "\" in \"" + title + "\" (shown: " + titles() + ")");
        return at;
    }
    // The titles of the shown windows, for a failure's message.
    std::string titles()
    {
        std::string all;
        window("", &all);
        return all;
    }

    bool click(ScreenPoint at, int times = 1)
    {
        const std::string x = std::to_string(at.x), y = std::to_string(at.y);
        return xdotool({"mousemove", "--sync", x, y}) &&
               xdotool({"click", "--repeat", std::to_string(times), "--delay", std::to_string(kSurviveClickPause), "1"});
    }
    bool clickText(const std::string& text, const std::string& title)
    {
        const std::optional<ScreenPoint> at = waitText(text, title);
        return at && (click(*at) || fail("no click on \"" + text + "\""));
    }
    // A key pressed in the window: the keyboard given to it first, as a click on its title bar would.
    bool key(const std::string& title, const std::string& name)
    {
        const auto shown = window(title);
        if (!shown)
            return fail("no window \"" + title + "\" for " + name);
        return (xdotool({"windowfocus", "--sync", std::to_string(shown->first)}) && xdotool({"key", name})) ||
               fail("no key " + name);
    }
    bool keyToFocus(const std::string& name) { return xdotool({"key", name}) || fail("no key " + name); }
    bool type(const std::string& text) { return xdotool({"type", "--delay", "20", text}) || fail("no typing"); }

    bool fail(const std::string& why)
    {
        if (m_failure.empty())
            m_failure = why;
        return false;
    }

private:
    // A window's title, as SDL sets it (UTF-8, which XFetchName does not give).
    std::optional<std::string> nameOf(Window window)
    {
        XTextProperty property{};
        if (XGetTextProperty(m_x, window, &property, XInternAtom(m_x, "_NET_WM_NAME", False)) == 0 &&
            XGetWMName(m_x, window, &property) == 0)
            return std::nullopt;
        std::optional<std::string> name;
        if (property.value != nullptr)
            name = std::string(reinterpret_cast<const char*>(property.value), property.nitems);
        XFree(property.value);
        return name;
    }

    // The largest shown window whose title begins with the text (the game's
    // main and render windows share theirs), among the parent's descendants.
    std::optional<std::pair<Window, ScreenArea>> findWindow(Window parent, const std::string& title, int depth,
                                                            std::string* all)
    {
        Window root = 0, up = 0;
        Window* children = nullptr;
        unsigned count = 0;
        if (depth > 3 || XQueryTree(m_x, parent, &root, &up, &children, &count) == 0)
            return std::nullopt;
        std::optional<std::pair<Window, ScreenArea>> found;
        const auto area = [](const ScreenArea& a) { return (a.right - a.left) * (a.bottom - a.top); };
        const auto keep = [&](const std::optional<std::pair<Window, ScreenArea>>& other) {
            if (other && (!found || area(other->second) > area(found->second)))
                found = other;
        };
        for (unsigned i = 0; i < count; ++i)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(m_x, children[i], &attributes) == 0 || attributes.map_state != IsViewable)
                continue;
            if (const std::optional<std::string> name = nameOf(children[i]))
            {
                if (all != nullptr)
                    *all += std::string(all->empty() ? "" : ", ") + "\"" + *name + "\"";
                if (!title.empty() && name->rfind(title, 0) == 0)
                {
                    int x = 0, y = 0;
                    Window child = 0;
                    XTranslateCoordinates(m_x, children[i], root, 0, 0, &x, &y, &child);
                    keep(std::pair{children[i], ScreenArea{x, y, x + attributes.width, y + attributes.height}});
                }
            }
            keep(findWindow(children[i], title, depth + 1, all));
        }
        if (children != nullptr)
            XFree(children);
        return found;
    }

    fs::path m_folder;
    pid_t m_manager = -1;
    pid_t m_game = -1;
    Display* m_x = nullptr;
    std::string m_ending;
    std::string m_failure;
};

class KorlanEditorSurvives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / ("korlan-editor-survives-" + std::to_string(::getpid()));
        fs::remove_all(m_folder);
        fs::create_directories(m_folder / "data");
        ASSERT_TRUE(korlanDemoDataCache::writeInto(m_folder / "data", DemoStages::sprintOnly));
        std::string why;
        ASSERT_TRUE(m_server.start(why)) << why;
        m_pictures = fs::current_path() / "editor-survives";
        fs::create_directories(m_pictures);
    }
    void TearDown() override
    {
        if (m_game)
        {
            PngFile::write((m_pictures / (m_name + ".png")).string(), m_game->picture());
            std::error_code error;
            fs::copy_file(m_folder / "log.txt", m_pictures / (m_name + "-log.txt"), fs::copy_options::overwrite_existing,
                          error);
        }
        m_game.reset();
        m_server.stop();
        std::error_code error;
        fs::remove_all(m_folder, error);
    }

    // The crash's steps, each checked on the screen; then the game runs on, answers and shows its editors.
    void crashSteps(const std::string& manager)
    {
        m_game = std::make_unique<SurvivingGame>(m_folder);
        SurvivingGame& game = *m_game;
        if (!manager.empty())
            ASSERT_TRUE(game.startManager(manager)) << game.failure();
        ASSERT_TRUE(game.startGame(m_folder / "data")) << game.failure();
        ASSERT_TRUE(game.waitFor([&] { return game.log().find(kSurviveDemoLoaded) != std::string::npos; },
                                 "the demo scene"))
            << game.failure();
        ASSERT_TRUE(game.waitSteps(30, "steps after the load")) << game.failure();
        ASSERT_TRUE(game.waitWindow("Korlan", true)) << game.failure();

        // Scene > Open, a name that is not there, Return: the dialog's own box, OK, then Cancel.
        ASSERT_TRUE(game.clickText("Scene", "Korlan")) << game.failure();
        ASSERT_TRUE(game.clickText("Open...", {})) << game.failure();
        ASSERT_TRUE(game.waitWindow("Open Scene", true)) << game.failure();
        ASSERT_TRUE(game.type("NoSuchScene")) << game.failure();
        ASSERT_TRUE(game.keyToFocus("Return")) << game.failure();
        ASSERT_TRUE(game.waitText("File not found.", "Open Scene")) << game.failure();
        // The keys that follow go where the closed window's owner is: Escape
        // to the dialog under the box, then F6 to the main window under the dialog.
        ASSERT_TRUE(game.keyToFocus("Return")) << game.failure();
        ASSERT_TRUE(game.waitFor([&] { return !surviveFind(game.picture(), "File not found.", {0, 0, 1 << 16, 1 << 16}); },
                                 "the box closed"))
            << game.failure();
        ASSERT_TRUE(game.keyToFocus("Escape")) << game.failure();
        ASSERT_TRUE(game.waitWindow("Open Scene", false)) << game.failure() << " (the dialog took no key after its box)";

        // F6, Marker List > New List, OK in "Edit Name".
        ASSERT_TRUE(game.keyToFocus("F6")) << game.failure();
        ASSERT_TRUE(game.waitWindow("Markers", true)) << game.failure() << " (the main window took no key after the dialog)";
        ASSERT_TRUE(game.clickText("Marker List", "Markers")) << game.failure();
        ASSERT_TRUE(game.clickText("New List", {})) << game.failure();
        ASSERT_TRUE(game.clickText("OK", "Edit Name")) << game.failure();
        ASSERT_TRUE(game.waitWindow("Edit Name", false)) << game.failure();
        ASSERT_TRUE(game.waitSteps(10, "steps after Edit Name")) << game.failure();

        // F7, the DebugWindow branch opened by its box, "Enabled" double-clicked, unticked, Ok.
        ASSERT_TRUE(game.key("Korlan", "F7")) << game.failure();
        const std::optional<ScreenPoint> branch = game.waitText("DebugWindow", "Broker Editor");
        ASSERT_TRUE(branch) << game.failure();
        const int boxToText = win32::systemFontCell.width * 11 / 2 + 2 + 8; // from the text's middle to its box's
        ASSERT_TRUE(game.click({branch->x - boxToText, branch->y})) << game.failure();
        std::optional<ScreenPoint> leaf;
        ASSERT_TRUE(game.waitFor(
            [&] {
                const auto broker = game.window("Broker Editor");
                leaf = broker ? surviveFind(game.picture(), "Enabled [",
                                            {broker->second.left, branch->y + 4, broker->second.right, branch->y + 40})
                              : std::nullopt;
                return leaf.has_value();
            },
            "DebugWindow's Enabled row"))
            << game.failure();
        ASSERT_TRUE(game.click(*leaf, 2)) << game.failure();
        ASSERT_TRUE(game.clickText("True/False", "Edit Broker Value")) << game.failure();
        ASSERT_TRUE(game.clickText("Ok", "Edit Broker Value")) << game.failure();
        ASSERT_TRUE(game.waitWindow("Edit Broker Value", false)) << game.failure();
        ASSERT_TRUE(game.waitSteps(10, "steps after Edit Broker Value")) << game.failure();

        // The game runs on and answers a key: F8 opens one more editor; all are on the screen.
        ASSERT_TRUE(game.waitSteps(kSurviveStepsAfter, "steps after the last dialog")) << game.failure();
        ASSERT_TRUE(game.key("Korlan", "F8")) << game.failure();
        ASSERT_TRUE(game.waitText("Particle Records", "Particle Editor")) << game.failure();
        // The editors opened before stay on the screen (stacked where they open, under the newest).
        EXPECT_TRUE(game.waitText("Position", "Markers")) << game.failure();
        EXPECT_TRUE(game.window("Broker Editor").has_value()) << game.titles();
        EXPECT_TRUE(game.running()) << game.ending();
        EXPECT_EQ(game.log().find("BadWindow"), std::string::npos);
    }

    fs::path m_folder;
    fs::path m_pictures;
    std::string m_name;
    sdl::testing::XvfbServer m_server;
    std::unique_ptr<SurvivingGame> m_game;
};

TEST_F(KorlanEditorSurvives, TheCrashStepsWithoutAWindowManager)
{
    m_name = "no-window-manager";
    crashSteps({});
}

TEST_F(KorlanEditorSurvives, TheCrashStepsUnderAWindowManager)
{
    const std::string manager = windowManager();
    if (manager.empty())
        GTEST_SKIP() << "no window manager installed (KORLAN_WINDOW_MANAGER names one)";
    m_name = "window-manager";
    crashSteps(manager);
}

} // namespace
