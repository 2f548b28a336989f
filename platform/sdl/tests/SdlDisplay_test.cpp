/*
 * Drives an SDL display with pushed SDL events and with win32 calls, then checks what comes out:
 * messages in the windows' logs, the state of the SDL windows, and drawn pixels. Apart from two
 * menu tests, each test first builds the same main, render and debug windows, the last two owned
 * by the first. Input runs from push through SDL's queue and the message pump into a window's log,
 * from which only() picks the kinds a test compares. Button and motion positions count from the
 * SDL window's corner, which in a window with a menu lies above the client area by the bar's
 * height. Two tests block in getMessage while a second thread supplies what should end the wait.
 */
#include "platform/sdl/tests/SdlDisplayFixture.h"
#include "platform/sdl/tests/ScreenPixels.h"

#include "platform/sdl/BitmapFont.h"
#include "platform/sdl/MenuLayout.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Thread.h"


#include <atomic>
#include <cstdlib>
#include <chrono>
#include <string>
#include <thread>

namespace sdl::testing {
namespace {

namespace msg = win32::message;

constexpr std::uint32_t kWindowStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;
// The two scroll styles put bars inside the SDL window but outside the client area, so this
// window's SDL size is larger than its client area in both directions.
constexpr std::uint32_t kDebugStyle = kWindowStyle | win32::style::hScroll | win32::style::vScroll;
// The four numbers are edges, not a position and a size: makeWindow passes on width 340 - 20 = 320
// and height 260 - 20 = 240, frame included.
constexpr win32::Rect kMadeAt{20, 20, 340, 260};  // where the game makes every window
constexpr std::uint32_t kReset = 41;
constexpr std::uint32_t kLoad = 43;
constexpr std::uint32_t kExit = 47;

// Whatever the frame, menu bar and scroll bars take is the outer size less the client size, and
// that stays the same when the window grows. If an outer width of 320 holds a client width of 312,
// asking for 800 gives 320 + 800 - 312 = 808. A menu must be set before the call, or the bar added
// later would take its height out of the client area just sized. The two zeros are ignored because
// of noMove.
void setClientSize(win32::WindowHandle window, int width, int height)
{
    const win32::Rect outer = win32::getWindowRect(window);
    const win32::Rect client = win32::getClientRect(window);
    win32::setWindowPos(window, 0, 0, outer.width() + width - client.width(), outer.height() + height - client.height(),
                        win32::placement::noMove | win32::placement::noZOrder);
}

// The point is the outer frame's corner on the screen, not the client area's. The zero size is
// ignored because of noSize.
void moveTo(win32::WindowHandle window, int x, int y)
{
    win32::setWindowPos(window, x, y, 0, 0, win32::placement::noSize | win32::placement::noZOrder);
}

// The game's menu bar: "&Game" with Reset, a separator, a greyed entry and Exit.
void giveMenuBar(win32::WindowHandle window)
{
    // The bar holds one title whose popup holds four entries. Tests find these by index, with
    // Reset at 0, the separator at 1, Load at 2 and Exit at 3, so a new entry in between shifts
    // the cases that click on them.
    const win32::MenuHandle bar = win32::createMenu();
    const win32::MenuHandle game = win32::createPopupMenu();
    win32::appendMenu(game, win32::menuFlag::string, kReset, "&Reset...");
    win32::appendMenu(game, win32::menuFlag::separator, 0, "");
    win32::appendMenu(game, win32::menuFlag::grayed, kLoad, "&Load");
    win32::appendMenu(game, win32::menuFlag::string, kExit, "E&xit");
    // With the popup flag the id argument carries the popup's handle instead of a command number.
    win32::appendMenu(bar, win32::menuFlag::popup, static_cast<std::uintptr_t>(game), "&Game");
    // A failed ASSERT returns from this helper alone. The test is marked as failed, but its caller
    // carries on without a menu bar.
    ASSERT_TRUE(win32::setMenu(window, bar));
}

// SDL counts a window's position without any border, so for a window with a menu this is the
// corner of the bar, and for the others the corner of the client area.
win32::Point topLeftOf(SDL_Window* window)
{
    win32::Point at;
    SDL_GetWindowPosition(window, &at.x, &at.y);
    return at;
}

win32::Size sizeOf(SDL_Window* window)
{
    win32::Size size;
    SDL_GetWindowSize(window, &size.width, &size.height);
    return size;
}

// The halves round down, which for the non-negative rectangles used here keeps the point inside
// even when one is a single pixel wide: edges 5 and 6 give 11 / 2 = 5.
win32::Point centreOf(const win32::Rect& r)
{
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// The main, render and debug windows, made and laid out as the game does.
struct GameWindows {
    // makeWindow hands each window the address of its log, so the struct has to stay where it is
    // while messages are still being recorded. It is a local of the test and gone by the time
    // TearDown runs, which is why TearDown zeroes the user data of every window before destroying
    // the first one.
    MessageLog mainLog, renderLog, debugLog;
    win32::WindowHandle main = win32::WindowHandle::None;
    win32::WindowHandle render = win32::WindowHandle::None;
    win32::WindowHandle debug = win32::WindowHandle::None;
};

class GameWindowsTest : public SdlDisplayTest {
protected:
    // The order matters: the main window comes first because the others name it as owner, and its
    // menu goes on before its client area is sized. The caller keeps the struct, since the windows
    // go on writing to its logs.
    void makeGameWindows(GameWindows& w)
    {
        w.main = makeWindow(&w.mainLog, "Korlan  ", kWindowStyle, kMadeAt);
        giveMenuBar(w.main);
        setClientSize(w.main, 800, 650);
        const win32::Size desktop = win32::desktopSize();
        const win32::Rect mainOuter = win32::getWindowRect(w.main);
        // Centring uses the outer size, so the frame and the menu bar count towards the middle,
        // not the client area alone.
        moveTo(w.main, desktop.width / 2 - mainOuter.width() / 2, desktop.height / 2 - mainOuter.height() / 2);
        win32::showWindow(w.main, true);

        w.render = makeWindow(&w.renderLog, "Korlan  ", kWindowStyle, kMadeAt, w.main);
        setClientSize(w.render, 640, 480);
        win32::showWindow(w.render, true);

        w.debug = makeWindow(&w.debugLog, "Korlan  ", kDebugStyle, kMadeAt, w.main);
        // This size does not last, as the layout below replaces it.
        setClientSize(w.debug, 480, 520);
        win32::setWindowText(w.debug, "Debug");
        win32::showWindow(w.debug, true);

        // The windowed layout: the render window at the top of the main window's
        // client area, centred, the debug window below it.
        const win32::Point origin = win32::clientToScreen(w.main, {0, 0});
        const win32::Rect renderOuter = win32::getWindowRect(w.render);
        // Half of the width left over goes on either side. An outer width of 656, for example,
        // would put the frame (800 - 656) / 2 = 72 pixels right of the main client area's left
        // edge.
        moveTo(w.render, (800 - renderOuter.width()) / 2 + origin.x, origin.y);
        // The debug window gets the height the render window leaves, with its frame and scroll
        // bars taken out of that. If the render frame were 510 high, 650 - 510 = 140 would remain
        // for the whole debug window. Tests that click or draw in it depend on enough client area
        // being left.
        win32::moveWindow(w.debug, origin.x, origin.y + renderOuter.height(), 800, 650 - renderOuter.height(), true);
        // Showing and moving windows makes the X server send events of its own. Handling them here
        // keeps them out of what a test pushes next.
        settle();
    }
};

TEST_F(GameWindowsTest, TheGamesWindowsShowWhereTheGameLaysThemOut)
{
    GameWindows w;
    makeGameWindows(w);
    ASSERT_EQ(win32::getClientRect(w.main), (win32::Rect{0, 0, 800, 650}));
    ASSERT_EQ(win32::getClientRect(w.render), (win32::Rect{0, 0, 640, 480}));

    // The one way the windows differ in layout is what lies around the client area: a menu bar
    // above it on the main window, scroll bars right and below on the debug window, and nothing on
    // the render window.
    struct Case {
        const char* name;
        win32::WindowHandle window;
        const char* title;
        int menuBar;  // pixels of menu bar above the client area
    };
    const Case cases[] = {{"main", w.main, "Korlan  ", win32::menuBarHeight},
                          {"render", w.render, "Korlan  ", 0},
                          {"debug", w.debug, "Debug", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Window* shown = display().sdlWindow(c.window);
        ASSERT_NE(shown, nullptr);
        EXPECT_STREQ(SDL_GetWindowTitle(shown), c.title);
        EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_SHOWN);
        EXPECT_TRUE(SDL_GetWindowFlags(shown) & SDL_WINDOW_OPENGL) << "an OpenGL context can be made on it";
        const win32::Point client = win32::clientToScreen(c.window, {0, 0});
        // The SDL window starts at the top of the menu bar, so its corner is the client origin
        // raised by the bar. clientOffset gives the same distance the other way round, from the
        // SDL corner down to the client area.
        EXPECT_EQ(topLeftOf(shown), (win32::Point{client.x, client.y - c.menuBar}));
        EXPECT_EQ(display().clientOffset(c.window), (win32::Point{0, c.menuBar}));
        const win32::Rect clientRect = win32::getClientRect(c.window);
        const int bars = c.window == w.debug ? win32::scrollBarThickness : 0;
        EXPECT_EQ(sizeOf(shown), (win32::Size{clientRect.width() + bars, clientRect.height() + c.menuBar + bars}));
    }
    // Literal sizes back up the computed ones above: 650 of client area plus a bar of 20 is 670,
    // and the render window has nothing to add to its 480.
    EXPECT_EQ(sizeOf(display().sdlWindow(w.main)), (win32::Size{800, 670}));
    EXPECT_EQ(sizeOf(display().sdlWindow(w.render)), (win32::Size{640, 480}));
    // From the main SDL window's top, one menu bar down is the client origin, where the render
    // window's frame was placed. Its own client area, and so its SDL window, starts a frame edge
    // and a caption lower.
    EXPECT_EQ(topLeftOf(display().sdlWindow(w.render)).y,
              topLeftOf(display().sdlWindow(w.main)).y + win32::menuBarHeight + win32::frameThick + win32::captionHeight)
        << "the render window's frame lies on the top of the main window's client area";
    EXPECT_EQ(topLeftOf(display().sdlWindow(w.debug)).y, win32::clientToScreen(w.debug, {0, 0}).y);

    EXPECT_EQ(SdlDisplay::installed(), &display());
    const std::uint32_t ids[] = {sdlId(w.main), sdlId(w.render), sdlId(w.debug)};
    EXPECT_TRUE(ids[0] != ids[1] && ids[1] != ids[2] && ids[0] != ids[2]) << "one SDL window each";
}

TEST_F(GameWindowsTest, HidingTitlesAndTheDesktopReachTheDisplay)
{
    GameWindows w;
    makeGameWindows(w);
    // Hiding must leave the SDL window in place, because the flags are read from it while it is
    // hidden and the same window is shown again afterwards.
    win32::showWindow(w.debug, false);
    EXPECT_TRUE(SDL_GetWindowFlags(display().sdlWindow(w.debug)) & SDL_WINDOW_HIDDEN);
    EXPECT_TRUE(SDL_GetWindowFlags(display().sdlWindow(w.render)) & SDL_WINDOW_SHOWN);
    win32::showWindow(w.debug, true);
    EXPECT_TRUE(SDL_GetWindowFlags(display().sdlWindow(w.debug)) & SDL_WINDOW_SHOWN);

    char title[128];
    // The name ends in two spaces and the format adds a third, hence the three spaces in the
    // expected title.
    std::snprintf(title, sizeof title, "%s (%.2f Hz)", "Korlan  ", 59.94);
    win32::setWindowText(w.render, title);
    EXPECT_STREQ(SDL_GetWindowTitle(display().sdlWindow(w.render)), "Korlan   (59.94 Hz)");
    // The byte E9 is one character in the game's 8-bit text, while SDL takes titles as UTF-8,
    // where the same letter is the two bytes C3 A9.
    win32::setWindowText(w.main, "Caf\xE9");
    EXPECT_STREQ(SDL_GetWindowTitle(display().sdlWindow(w.main)), "Caf\xC3\xA9") << "the game's 8-bit text in UTF-8";

    // The numbers are those of the screen the tests run on, so this check needs a server set up
    // with 1024 by 768 at 32 bits.
    EXPECT_EQ(win32::desktopSize(), (win32::Size{1024, 768}));
    EXPECT_EQ(win32::desktopBitsPerPixel(), 32);

    const win32::WindowHandle child = makeWindow(nullptr, "child", win32::style::child, {0, 0, 10, 10}, w.main);
    ASSERT_NE(child, win32::WindowHandle::None);
    EXPECT_EQ(display().sdlWindow(child), nullptr) << "a child window lives inside its parent";

    SDL_Window* dying = display().sdlWindow(w.debug);
    // The id is read while the window still exists. After the destroy the pointer must not be
    // used, but an id can still be looked up, and finding nothing shows that SDL's window is
    // really gone.
    const std::uint32_t dyingId = SDL_GetWindowID(dying);
    win32::destroyWindow(w.debug);
    EXPECT_EQ(display().sdlWindow(w.debug), nullptr);
    EXPECT_EQ(SDL_GetWindowFromID(dyingId), nullptr);
}

TEST_F(GameWindowsTest, PushedEventsBecomeTheMessagesTheGameHandles)
{
    GameWindows w;
    makeGameWindows(w);
    const std::uint32_t main = sdlId(w.main);
    const win32::Point offset = display().clientOffset(w.main);
    // Events count from the SDL window's corner, so the bar's height is added: client (10, 20) is
    // sent as (10, 40) under a bar of 20. The message must come back with the client position, x
    // in the low word and y in the high one: 10 | 20 << 16 is 1310730.
    const win32::Point click{10 + offset.x, 20 + offset.y};
    const win32::LParam once = win32::keyState::once;
    // A release carries the repeat count and also says that the key was down before and is now
    // going up, so its lParam is three values joined.
    const win32::LParam released = once | win32::keyState::wasDown | win32::keyState::released;
    using M = win32::Message;
    const win32::WindowHandle h = w.main;

    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<M> expected;
    };
    // The cases share one window and run in this order. The restore expects 800 by 650, so it has
    // to come before the resize, which leaves the window smaller. Return gets its character
    // without a text event, whereas letters get theirs from SDL's text. In the mixed text, C3 A9
    // becomes E9, the three bytes of the next character have no place in the code page and yield
    // no message, and x follows. Button messages list the buttons held after the change, so
    // releasing the right one still reports the middle one.
    const Case cases[] = {
        {"a press and release of A",
         {key(true, SDLK_a, SDL_SCANCODE_A, main), text("a", main), key(false, SDLK_a, SDL_SCANCODE_A, main)},
         {{h, msg::keyDown, 'A', once}, {h, msg::character, 'a', once}, {h, msg::keyUp, 'A', released}}},
        {"shift and A",
         {key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, main), key(true, SDLK_a, SDL_SCANCODE_A, main, KMOD_LSHIFT),
          text("A", main), key(false, SDLK_a, SDL_SCANCODE_A, main, KMOD_LSHIFT),
          key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, main)},
         {{h, msg::keyDown, win32::key::shift, once},
          {h, msg::keyDown, 'A', once},
          {h, msg::character, 'A', once},
          {h, msg::keyUp, 'A', released},
          {h, msg::keyUp, win32::key::shift, released}}},
        {"punctuation and a held key repeating",
         {key(true, SDLK_1, SDL_SCANCODE_1, main, KMOD_LSHIFT), text("!", main),
          key(true, SDLK_1, SDL_SCANCODE_1, main, KMOD_LSHIFT, true), text("!", main)},
         {{h, msg::keyDown, '1', once},
          {h, msg::character, '!', once},
          {h, msg::keyDown, '1', once | win32::keyState::wasDown},
          {h, msg::character, '!', once}}},
        {"enter types a return",
         {key(true, SDLK_RETURN, SDL_SCANCODE_RETURN, main), key(false, SDLK_RETURN, SDL_SCANCODE_RETURN, main)},
         {{h, msg::keyDown, win32::key::enter, once},
          {h, msg::character, 0x0D, once},
          {h, msg::keyUp, win32::key::enter, released}}},
        {"text of several characters, one outside the code page",
         {text("\xC3\xA9\xE6\x97\xA5x", main)},
         {{h, msg::character, 0xE9, once}, {h, msg::character, 'x', once}}},
        {"a left click at client (10, 20)",
         {button(true, SDL_BUTTON_LEFT, click, main), button(false, SDL_BUTTON_LEFT, click, main)},
         {{h, msg::leftButtonDown, win32::mouseKey::left, 10 | 20 << 16}, {h, msg::leftButtonUp, 0, 10 | 20 << 16}}},
        {"moving over the menu bar, then into the client area",
         {motion({5, 5}, main), motion(click, main)},
         {{h, msg::mouseMove, 0, 10 | 20 << 16}}},
        {"right and middle buttons held together",
         {button(true, SDL_BUTTON_RIGHT, click, main), button(true, SDL_BUTTON_MIDDLE, click, main),
          button(false, SDL_BUTTON_RIGHT, click, main), button(false, SDL_BUTTON_MIDDLE, click, main)},
         {{h, msg::rightButtonDown, win32::mouseKey::right, 10 | 20 << 16},
          {h, msg::middleButtonDown, win32::mouseKey::right | win32::mouseKey::middle, 10 | 20 << 16},
          {h, msg::rightButtonUp, win32::mouseKey::middle, 10 | 20 << 16},
          {h, msg::middleButtonUp, 0, 10 | 20 << 16}}},
        {"minimised and restored",
         {windowEvent(SDL_WINDOWEVENT_MINIMIZED, main), windowEvent(SDL_WINDOWEVENT_RESTORED, main)},
         {{h, msg::size, win32::sizeKind::minimized, 0}, {h, msg::size, win32::sizeKind::restored, win32::packSize(800, 650)}}},
        {"a resize of the main window",
         {windowEvent(SDL_WINDOWEVENT_RESIZED, main, 700, 520)},
         {{h, msg::size, 0, win32::packSize(700, 500)}}},
    };
    // Messages of other kinds, such as painting, are left out of the comparison. Kinds that no
    // case expects, like close and command, are listed so that a stray one makes the count wrong.
    // The list's backing array lives as long as this variable, so the loop can use it again and
    // again.
    const std::initializer_list<win32::MessageId> input = {
        msg::keyDown, msg::keyUp, msg::character, msg::leftButtonDown, msg::leftButtonUp, msg::rightButtonDown,
        msg::rightButtonUp, msg::middleButtonDown, msg::middleButtonUp, msg::mouseMove, msg::size, msg::close,
        msg::command};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Anything still on its way from the case before has to land in the logs before they are
        // cleared, or it would be counted against this case.
        settle();
        w.mainLog.seen.clear();
        w.renderLog.seen.clear();
        for (const SDL_Event& event : c.events)
            push({event});
        const std::vector<M> seen = only(w.mainLog, input);
        // The sizes must match before the loop indexes both lists, so a mismatch ends the test
        // here.
        ASSERT_EQ(seen.size(), c.expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].window, c.expected[i].window);
            EXPECT_EQ(seen[i].id, c.expected[i].id);
            EXPECT_EQ(seen[i].wParam, c.expected[i].wParam);
            EXPECT_EQ(seen[i].lParam, c.expected[i].lParam);
        }
        EXPECT_TRUE(only(w.renderLog, input).empty()) << "another window heard it";
    }
    // The resize event gave the SDL window's height, 520, and the bar's 20 came off it. The
    // message alone would not show that the window's own record changed too.
    EXPECT_EQ(win32::getClientRect(w.main), (win32::Rect{0, 0, 700, 500}));
}

TEST_F(GameWindowsTest, TheCloseBoxClosesThatWindowOnly)
{
    GameWindows w;
    makeGameWindows(w);
    w.mainLog.seen.clear();
    w.renderLog.seen.clear();
    w.debugLog.seen.clear();
    // A click on the close box arrives as a system command first. The default procedure turns that
    // into a close message, and that in turn destroys the window, so one push is enough for both
    // messages and the end of the window.
    push({windowEvent(SDL_WINDOWEVENT_CLOSE, sdlId(w.render))});

    const std::vector<win32::Message> seen = only(w.renderLog, {msg::systemCommand, msg::close});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].id, msg::systemCommand);
    EXPECT_EQ(seen[0].wParam, win32::systemCommand::close) << "the window's procedure decides, as on the system";
    EXPECT_EQ(seen[1].id, msg::close);
    EXPECT_FALSE(win32::isWindow(w.render)) << "the default procedure closed it";
    EXPECT_TRUE(only(w.mainLog, {msg::systemCommand, msg::close}).empty());
    EXPECT_TRUE(only(w.debugLog, {msg::systemCommand, msg::close}).empty());
    EXPECT_TRUE(win32::isWindow(w.main));
}

TEST_F(GameWindowsTest, FocusComingAndGoingActivatesTheProgram)
{
    GameWindows w;
    makeGameWindows(w);
    // Which window the server gave the focus to is not known, so a loss is sent for each of the
    // three. The steps below then start from an inactive program.
    push({windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, sdlId(w.main)), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, sdlId(w.render)),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, sdlId(w.debug))});

    struct Step {
        const char* name;
        SDL_WindowEventID event;
        win32::WindowHandle window;
        std::vector<win32::WParam> heard;  // activateApp parameters each window hears
    };
    const Step steps[] = {
        {"gained", SDL_WINDOWEVENT_FOCUS_GAINED, w.render, {1}},
        {"lost", SDL_WINDOWEVENT_FOCUS_LOST, w.render, {0}},
        {"lost again", SDL_WINDOWEVENT_FOCUS_LOST, w.render, {}},
    };
    // Activation concerns the whole program, so the three logs must agree even though the event
    // names the render window alone. The second loss changes nothing, as the program is already
    // inactive, and must stay silent.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        for (MessageLog* log : {&w.mainLog, &w.renderLog, &w.debugLog})
            log->seen.clear();
        push({windowEvent(step.event, sdlId(step.window))});
        for (MessageLog* log : {&w.mainLog, &w.renderLog, &w.debugLog}) {
            std::vector<win32::WParam> heard;
            for (const win32::Message& m : only(*log, {msg::activateApp}))
                heard.push_back(m.wParam);
            EXPECT_EQ(heard, step.heard);
        }
    }
    // Focus moving between the program's own windows does not deactivate it.
    w.mainLog.seen.clear();
    // The three events go in as one push, so the debug window's gain is already queued when the
    // main window's loss is handled. Pushed alone, a loss does deactivate the program, as the step
    // before showed. Here the single 1 comes from the first gain, and no 0 may follow it.
    push({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, sdlId(w.main)), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST, sdlId(w.main)),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, sdlId(w.debug))});
    std::vector<win32::WParam> heard;
    for (const win32::Message& m : only(w.mainLog, {msg::activateApp}))
        heard.push_back(m.wParam);
    EXPECT_EQ(heard, std::vector<win32::WParam>{1});
}

// Where no window manager decides, the owner of a closed window takes the
// keyboard back, as on Windows: a key pressed on the X server after a box
// closes reaches the window the box was over, not nowhere.
TEST_F(GameWindowsTest, TheOwnerOfAClosedWindowTakesTheKeyboardBack)
{
    GameWindows w;
    makeGameWindows(w);
    MessageLog boxLog;
    const win32::WindowHandle box = makeWindow(&boxLog, "Box", kWindowStyle, {300, 300, 500, 400}, w.main);
    win32::showWindow(box, true);
    settle();
    // The focus is asked of the X server, which answers later. The settle before lets the window
    // appear, and the one after brings the answer in; without the check that follows, the test
    // could pass with the box having had no keyboard to give back.
    SDL_SetWindowInputFocus(display().sdlWindow(box));
    settle();
    ASSERT_EQ(SDL_GetKeyboardFocus(), display().sdlWindow(box)) << "the box has the keyboard";

    win32::destroyWindow(box);
    settle();
    EXPECT_EQ(SDL_GetKeyboardFocus(), display().sdlWindow(w.main));
    w.mainLog.seen.clear();
    // A pushed event names its window and would arrive whatever the focus is. A key pressed
    // through the server goes where the server's focus is, which is what has to be shown. The
    // xdotool program must be installed, and a non-zero result from the shell fails the test here.
    ASSERT_EQ(std::system("xdotool key F6"), 0) << "a key pressed on the server";
    settle();
    const std::vector<win32::Message> keys = only(w.mainLog, {msg::keyDown});
    ASSERT_EQ(keys.size(), 1u) << "the key reached the owner";
    // The function keys' codes run on from F1, so F6 is five further.
    EXPECT_EQ(keys[0].wParam, win32::key::f1 + 5);
}

// How many of the display's waits had ended when the first event from
// outside entered SDL's queue after the first wait began, from whichever
// thread put it there.
struct gaWaitAtFirstEvent {
    SdlDisplay* display = nullptr;
    int waitsBegunBefore = 0;
    // -1 stands for no event seen yet. The value is atomic because SDL calls the watch on the
    // thread that queues the event, while the test reads it on its own thread.
    std::atomic<int> waitsEnded{-1};
};

// SDL runs an event watch as an event is added, on the adding thread, which is before a sleeping
// wait can return with it. The count read here is therefore the one from before the event had any
// effect on the wait. SDL ignores what a watch returns.
int SDLCALL noteFirstQueuedEvent(void* note, SDL_Event* event)
{
    auto& first = *static_cast<gaWaitAtFirstEvent*>(note);
    // SDL's own marker of a poll is no event from outside; getMessage's own
    // pump comes before it waits.
    if (event->type == SDL_POLLSENTINEL || first.display->waitsBegun() == first.waitsBegunBefore)
        return 1;
    int none = -1;
    // The exchange succeeds only while the value is still -1, so the first event fixes the count
    // and later ones leave it alone, even if two threads arrive together.
    first.waitsEnded.compare_exchange_strong(none, first.display->waitsEnded());
    return 1;
}

// A waiting getMessage sleeps until an outside event comes and ends on it:
// when the first event enters SDL's queue, however long the pusher held off,
// no wait has ended yet, and the key pushed then is what getMessage returns.
// A wait that woke by itself to poll would have ended during the hold. This
// is a matter of order alone (the server may send something of its own
// during the hold: it enters the queue before the wait it ends ends); the
// watchdog only guards against a wait that never ends.
TEST_F(GameWindowsTest, AWaitingGetMessageSleepsUntilAnEventAndEndsOnIt)
{
    GameWindows w;
    makeGameWindows(w);
    const std::uint32_t main = sdlId(w.main);
    // Longer than any period a polling wait would use; a sound wait passes whatever it is.
    constexpr auto kHoldOff = std::chrono::milliseconds(200);
    settle();
    gaWaitAtFirstEvent first;
    first.display = &display();
    // Both counts are taken before the pusher starts and before getMessage is called, so a change
    // in them can only come from the waiting below.
    const int waitsBefore = display().waitsBegun();
    const int endedBefore = display().waitsEnded();
    first.waitsBegunBefore = waitsBefore;
    SDL_AddEventWatch(noteFirstQueuedEvent, &first);
    win32::Thread pusher;
    ASSERT_TRUE(pusher.start([&] {
        // Holding off starts once the main thread has begun a wait. An event pushed earlier would
        // be found in the queue without any sleep, and the test would prove nothing.
        while (display().waitsBegun() == waitsBefore)
            std::this_thread::yield();
        std::this_thread::sleep_for(kHoldOff);
        SDL_Event pressed = key(true, SDLK_b, SDL_SCANCODE_B, main);
        SDL_PushEvent(&pressed);
    }));
    win32::Message m;
    {
        Watchdog watchdog;
        // The loop stops before dispatching the key, which leaves it in m for the checks below.
        // Other messages are handed on as usual. If the watchdog's own event was what ended the
        // wait, fired() ends the loop as well.
        while (win32::getMessage(m) && m.id != msg::keyDown && !watchdog.fired())
            win32::dispatchMessage(m);
        // The pusher uses locals of this test by reference and its push runs the watch, so it is
        // joined before the watch goes. The watch in turn is removed before the assertion can
        // return, because it points at a local.
        pusher.join();
        SDL_DelEventWatch(noteFirstQueuedEvent, &first);
        ASSERT_FALSE(watchdog.fired()) << "the pushed event did not end the wait";
    }
    // If 4 waits had ended before the test, the first event must still find 4. A wait that wakes
    // by itself every few milliseconds would have raised that to 5 or more during the hold. The
    // check also fails with -1 when the watch noticed no event at all.
    EXPECT_EQ(first.waitsEnded.load(), endedBefore) << "a wait ended by itself before anything came";
    EXPECT_EQ(m.id, msg::keyDown);
    EXPECT_EQ(m.wParam, static_cast<win32::WParam>('B'));
}

TEST_F(GameWindowsTest, PostsFromAnotherThreadWakeTheWait)
{
    GameWindows w;
    makeGameWindows(w);
    settle();
    const int waitsBefore = display().waitsBegun();
    win32::Thread poster;
    ASSERT_TRUE(poster.start([&] {
        // The post is held back until the main thread is in a wait. No SDL event is pushed here,
        // so the post itself has to wake that wait.
        while (display().waitsBegun() == waitsBefore)
            std::this_thread::yield();
        win32::postMessage(w.debug, msg::user + 7, 0, 0);
    }));
    win32::Message m;
    Watchdog watchdog;
    while (win32::getMessage(m) && m.id != msg::user + 7 && !watchdog.fired())
        win32::dispatchMessage(m);
    poster.join();
    ASSERT_FALSE(watchdog.fired()) << "the post did not wake the wait";
    EXPECT_EQ(m.id, msg::user + 7);
    EXPECT_EQ(m.window, w.debug);
}

TEST_F(GameWindowsTest, EveryPressAndReleaseReachesTheKeyHookOnce)
{
    GameWindows w;
    makeGameWindows(w);
    std::vector<std::pair<int, bool>> keys;
    display().setKeyHook([&](int scancode, bool down) { keys.emplace_back(scancode, down); });
    const std::uint32_t main = sdlId(w.main);
    // Four events go in: a press, its repeat, a release, and a press of a key that has no win32
    // code. The hook sits ahead of the translation, so it hears the last one but not the repeat.
    push({key(true, SDLK_LEFT, SDL_SCANCODE_LEFT, main), key(true, SDLK_LEFT, SDL_SCANCODE_LEFT, main, 0, true),
          key(false, SDLK_LEFT, SDL_SCANCODE_LEFT, main), key(true, SDLK_F13, SDL_SCANCODE_F13, main)});
    const std::vector<std::pair<int, bool>> expected{
        {SDL_SCANCODE_LEFT, true}, {SDL_SCANCODE_LEFT, false}, {SDL_SCANCODE_F13, true}};
    EXPECT_EQ(keys, expected) << "repeats left out; keys without a code still reach the hook";
    // The messages follow the opposite rule to the hook: the two key downs are the press and its
    // repeat, and the key without a code is missing.
    const auto downs = only(w.mainLog, {msg::keyDown});
    ASSERT_EQ(downs.size(), 2u) << "a key without a code posts nothing";
    EXPECT_EQ(downs[0].wParam, win32::key::left);
}

TEST_F(GameWindowsTest, ScrollBarClicksBecomeScrollRequests)
{
    GameWindows w;
    makeGameWindows(w);
    const std::uint32_t debug = sdlId(w.debug);
    const win32::Point offset = display().clientOffset(w.debug);
    const win32::Rect client = win32::getClientRect(w.debug);
    // The bar begins where the client area ends, so half a thickness further is its middle, here
    // in the SDL window's own coordinates.
    const int barX = offset.x + client.width() + win32::scrollBarThickness / 2;  // on the vertical bar
    const int barY = offset.y + client.height() + win32::scrollBarThickness / 2;  // on the horizontal bar
    const int length = client.height();
    // The arrows at both ends and the thumb are each as long as the bar is thick, and the rest is
    // how far the thumb can move. A bar of 100 pixels that is 16 thick leaves 100 - 48 = 52.
    const int travel = length - 3 * win32::scrollBarThickness;
    // A short bar would spoil the cases below. The track clicks fall 18 pixels from the top and 20
    // from the bottom, and these points have to miss both the arrow and the thumb.
    ASSERT_GT(travel, 20);
    using win32::packScroll;
    namespace scroll = win32::scroll;

    struct Case {
        const char* name;
        int position;  // of the vertical bar, in 0..10000
        std::vector<SDL_Event> events;
        std::vector<win32::Message> expected;
    };
    const auto at = [&](bool down, int x, int y) { return button(down, SDL_BUTTON_LEFT, {x, y}, debug); };
    const auto wheel = [&](int notches) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.windowID = debug;
        e.wheel.y = notches;
        return e;
    };
    // With the position at 0 the thumb lies right after the upper arrow. The literals reckon with
    // a thickness of 16: past the arrow, then half the thumb.
    const int thumbMiddle = offset.y + 16 + 8;  // with the position at 0
    // In the expected values packScroll puts the request in the low word and the position in the
    // high word, which matters for the two thumb requests alone. A drag reports once while moving
    // and once on release. Each notch of the wheel is a separate line request, so a single event
    // with 2 notches gives two messages.
    const Case cases[] = {
        {"the upper arrow", 0, {at(true, barX, offset.y + 3), at(false, barX, offset.y + 3)},
         {{w.debug, msg::vScroll, packScroll(scroll::lineUp, 0), 0}}},
        {"the lower arrow", 0, {at(true, barX, offset.y + length - 3), at(false, barX, offset.y + length - 3)},
         {{w.debug, msg::vScroll, packScroll(scroll::lineDown, 0), 0}}},
        {"the track below the thumb", 0, {at(true, barX, offset.y + length - 20), at(false, barX, offset.y + length - 20)},
         {{w.debug, msg::vScroll, packScroll(scroll::pageDown, 0), 0}}},
        {"the track above the thumb", 10000, {at(true, barX, offset.y + 18), at(false, barX, offset.y + 18)},
         {{w.debug, msg::vScroll, packScroll(scroll::pageUp, 0), 0}}},
        {"the horizontal bar's left arrow", 0, {at(true, offset.x + 3, barY), at(false, offset.x + 3, barY)},
         {{w.debug, msg::hScroll, packScroll(scroll::lineUp, 0), 0}}},
        {"the wheel turned towards the top twice", 0, {wheel(2)},
         {{w.debug, msg::vScroll, packScroll(scroll::lineUp, 0), 0}, {w.debug, msg::vScroll, packScroll(scroll::lineUp, 0), 0}}},
        {"the wheel turned towards the bottom", 0, {wheel(-1)}, {{w.debug, msg::vScroll, packScroll(scroll::lineDown, 0), 0}}},
        {"the thumb dragged halfway and let go", 0,
         {at(true, barX, thumbMiddle), motion({barX, thumbMiddle + travel / 2}, debug), at(false, barX, thumbMiddle + travel / 2)},
         {{w.debug, msg::vScroll, packScroll(scroll::thumbTrack, 5000), 0},
          {w.debug, msg::vScroll, packScroll(scroll::thumbPosition, 5000), 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The thumb's place decides what a click hits, so range and position are set afresh for
        // every case. The same point 18 pixels down is above the thumb at 10000 but on it at 0.
        win32::setScrollRange(w.debug, win32::ScrollBar::Vertical, 0, 10000, false);
        win32::setScrollPos(w.debug, win32::ScrollBar::Vertical, c.position, true);
        settle();
        w.debugLog.seen.clear();
        for (const SDL_Event& event : c.events)
            push({event});
        // The mouse messages are in the filter so that a click on a bar that also reached the
        // client area would make the count wrong.
        const std::vector<win32::Message> seen =
            only(w.debugLog, {msg::vScroll, msg::hScroll, msg::leftButtonDown, msg::leftButtonUp, msg::mouseMove});
        ASSERT_EQ(seen.size(), c.expected.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(seen[i].id, c.expected[i].id);
            // Positions move in steps of one thumb pixel, so the drag may be off by one such step.
            // With a travel of 53, half is 26 pixels, which is position 4905 rather than 5000,
            // within the 188 allowed. The request in the low word must match exactly.
            EXPECT_NEAR(static_cast<double>(seen[i].wParam >> 16), static_cast<double>(c.expected[i].wParam >> 16),
                        10000.0 / travel);
            EXPECT_EQ(seen[i].wParam & 0xFFFF, c.expected[i].wParam & 0xFFFF);
        }
    }
}

TEST_F(GameWindowsTest, NoCursorHidesThePointer)
{
    GameWindows w;
    makeGameWindows(w);
    win32::setCursor(win32::Cursor::None);
    settle();
    // SDL_QUERY reads the pointer's state without changing it, so the check does not itself hide
    // or show anything.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    win32::setCursor(win32::Cursor::Arrow);
    settle();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

// Reads the window's picture back from its SDL surface, in client coordinates.
class Picture {
public:
    // Takes a copy at this moment, so drawing done later does not appear in it. The window's
    // surface belongs to SDL and is not freed here, while the converted copy is this object's own.
    // If either SDL call fails, the picture is not valid.
    Picture(SDL_Window* window, win32::Point clientOffset) : offset_(clientOffset)
    {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface)
            converted_ = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGB888, 0);
    }
    ~Picture() { SDL_FreeSurface(converted_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool valid() const { return converted_ != nullptr; }
    // Needs a valid picture and a point inside it, as neither is checked. With an offset of (0,
    // 20), at(4, 4) reads the surface at (4, 24). Rows are stepped by the pitch in bytes, which
    // may be more than four times the width, and the mask drops the unused top byte so that the
    // value compares equal to a plain colour.
    std::uint32_t at(int x, int y) const
    {
        x += offset_.x;
        y += offset_.y;
        const auto* row = static_cast<const std::uint8_t*>(converted_->pixels) + y * converted_->pitch;
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    }

private:
    win32::Point offset_;
    SDL_Surface* converted_ = nullptr;
};

TEST_F(GameWindowsTest, TextLightsPixelsOnlyInsideItsGlyphCells)
{
    GameWindows w;
    makeGameWindows(w);
    // The window is made invalid first so that there is an area to paint. The picture below is
    // read after endPaint, when the drawing is complete.
    win32::invalidate(w.debug, true);
    const win32::PaintInfo paint = win32::beginPaint(w.debug);
    win32::fillRect(paint.context, {0, 0, 480, 400}, win32::Brush::White);
    win32::selectFont(paint.context, win32::StockFont::FixedPitch);
    win32::textOut(paint.context, 4, 4, "Hi");
    win32::textOut(paint.context, 100, -10, "clipped");  // above the client area
    win32::endPaint(w.debug);

    Picture picture(display().sdlWindow(w.debug), display().clientOffset(w.debug));
    ASSERT_TRUE(picture.valid()) << SDL_GetError();
    const win32::Size cell = win32::fixedFontCell;
    // Two cells side by side, one for each letter. With a cell of 8 by 16, for example, this would
    // be (4, 4) to (20, 20).
    const win32::Rect cells{4, 4, 4 + 2 * cell.width, 4 + cell.height};
    int litInFirst = 0;
    int litInSecond = 0;
    int litOutside = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            // Any pixel that is not white counts as lit, so a stray colour is noticed as well as
            // black. The scan reaches past x = 100, where the text drawn above the client area
            // would show if part of it came through.
            if (picture.at(x, y) == colour::white)
                continue;
            const bool inside = x >= cells.left && x < cells.right && y >= cells.top && y < cells.bottom;
            (inside ? (x < cells.left + cell.width ? litInFirst : litInSecond) : litOutside) += 1;
        }
    }
    EXPECT_GT(litInFirst, 0);
    EXPECT_GT(litInSecond, 0);
    EXPECT_EQ(litOutside, 0);
    // The glyph is smaller than its cell and sits inside it at offsetIn. The corner of an H is
    // inked, so one pixel is enough to show that the glyph is neither shifted nor mirrored
    // vertically out of place.
    EXPECT_EQ(picture.at(4 + BitmapFont::offsetIn(cell).x, 4 + BitmapFont::offsetIn(cell).y), colour::black)
        << "the H's top-left pixel";
}

TEST_F(GameWindowsTest, DrawingStaysInsideTheClientArea)
{
    GameWindows w;
    makeGameWindows(w);
    const Canvas* canvas = display().canvas(w.main);
    ASSERT_NE(canvas, nullptr) << "the menu bar was drawn";
    // A copy, not a reference, because the canvas itself is about to be drawn on.
    const std::vector<std::uint32_t> before = canvas->pixels();
    win32::invalidate(w.main, false);
    const win32::PaintInfo paint = win32::beginPaint(w.main);
    // The text goes first so that the white fill covers whatever of it falls in the client area.
    // Black left over could then only be on the bar, where the comparison with the earlier pixels
    // finds it.
    win32::textOut(paint.context, 0, -10, "MMMMMMMMMM");  // would land on the menu bar
    win32::fillRect(paint.context, {-5, -5, 2000, 2000}, win32::Brush::White);
    win32::endPaint(w.main);
    const win32::Point offset = display().clientOffset(w.main);
    for (int y = 0; y < canvas->height(); ++y) {
        for (int x = 0; x < canvas->width(); ++x) {
            // With a bar of 20, rows 20 to 669 are client area and must be white. Rows 0 to 19
            // must be exactly as before, although the fill starts at -5 and runs far past the
            // right and bottom edges.
            const bool client = y >= offset.y && y < offset.y + 650 && x >= offset.x && x < offset.x + 800;
            const std::uint32_t was = before[static_cast<std::size_t>(y * canvas->width() + x)];
            ASSERT_EQ(canvas->pixel(x, y), client ? colour::white : was) << x << ", " << y;
        }
    }
}

TEST_F(GameWindowsTest, ChoosingAMenuEntryPostsItsCommand)
{
    GameWindows w;
    makeGameWindows(w);
    const std::uint32_t main = sdlId(w.main);
    std::vector<win32::MenuItem> items;
    const win32::MenuHandle game = win32::getMenuItem(win32::getMenu(w.main), 0)->popup;
    for (int i = 0; i < win32::getMenuItemCount(game); ++i)
        items.push_back(*win32::getMenuItem(game, i));
    // The same layout code that places the entries on screen gives the test its click points, in
    // coordinates of the popup's own SDL window.
    const std::vector<win32::Rect> entries = MenuLayout::entries(items);
    const win32::Point title = centreOf(MenuLayout::titles(std::vector<win32::MenuItem>{*win32::getMenuItem(
        win32::getMenu(w.main), 0)})[0]);  // the bar is the SDL window's top row

    struct Case {
        const char* name;
        int entry;
        std::vector<win32::WParam> commands;
        bool staysOpen;
    };
    const Case cases[] = {
        {"the first entry", 0, {win32::packCommand(kReset)}, false},
        {"a separator", 1, {}, true},
        {"a greyed entry", 2, {}, true},
        {"the last entry", 3, {win32::packCommand(kExit)}, false},
    };
    // Every case has to start with the popup closed, because the first click is meant to open it.
    // The entries that leave it open are therefore followed by a click elsewhere at the end of the
    // loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settle();
        w.mainLog.seen.clear();
        push({button(true, SDL_BUTTON_LEFT, title, main), button(false, SDL_BUTTON_LEFT, title, main)});
        SDL_Window* popup = display().openPopup();
        ASSERT_NE(popup, nullptr) << "clicking \"&Game\" opens its popup";
        EXPECT_TRUE(only(w.mainLog, {msg::leftButtonDown, msg::leftButtonUp}).empty()) << "the bar is no client area";
        const std::uint32_t popupId = SDL_GetWindowID(popup);
        const win32::Point at = centreOf(entries[static_cast<std::size_t>(c.entry)]);
        // The popup is a separate SDL window, so clicks in it carry its id and count from its
        // corner.
        push({button(true, SDL_BUTTON_LEFT, at, popupId), button(false, SDL_BUTTON_LEFT, at, popupId)});
        std::vector<win32::WParam> commands;
        for (const win32::Message& m : only(w.mainLog, {msg::command}))
            commands.push_back(m.wParam);
        EXPECT_EQ(commands, c.commands);
        EXPECT_EQ(display().openPopup() != nullptr, c.staysOpen);
        if (display().openPopup()) {
            // A click anywhere else closes it and does nothing more.
            w.mainLog.seen.clear();
            // The point (400, 400) is in the main window's client area, where a click would
            // normally be reported. While a popup is open the click is used up in closing it, so
            // neither its press nor its release may be logged.
            push({button(true, SDL_BUTTON_LEFT, {400, 400}, main), button(false, SDL_BUTTON_LEFT, {400, 400}, main)});
            EXPECT_EQ(display().openPopup(), nullptr);
            EXPECT_TRUE(only(w.mainLog, {msg::leftButtonDown, msg::leftButtonUp, msg::command}).empty());
        }
    }
}

TEST_F(GameWindowsTest, AnEntryHoldingAPopupOpensItAndItsEntriesPostCommands)
{
    constexpr std::uint32_t kDeep = 90;
    MessageLog log;
    const win32::WindowHandle window = makeWindow(&log, "Nested", kWindowStyle, kMadeAt);
    const win32::MenuHandle bar = win32::createMenu();
    const win32::MenuHandle tools = win32::createPopupMenu();
    const win32::MenuHandle more = win32::createPopupMenu();
    win32::appendMenu(more, win32::menuFlag::checked, kDeep, "&Deep");
    win32::appendMenu(tools, win32::menuFlag::string, kReset, "&Reset");
    win32::appendMenu(tools, win32::menuFlag::popup, static_cast<std::uintptr_t>(more), "&More");
    win32::appendMenu(bar, win32::menuFlag::popup, static_cast<std::uintptr_t>(tools), "&Tools");
    ASSERT_TRUE(win32::setMenu(window, bar));
    win32::showWindow(window, true);
    settle();
    const std::uint32_t id = sdlId(window);
    const win32::Point title = centreOf(MenuLayout::titles(std::vector<win32::MenuItem>{*win32::getMenuItem(bar, 0)})[0]);
    push({button(true, SDL_BUTTON_LEFT, title, id), button(false, SDL_BUTTON_LEFT, title, id)});
    ASSERT_NE(display().openPopup(), nullptr);
    // The two popups are laid out apart, each from its own corner, so the inner rectangle must go
    // with the nested window's id and not with the first one's.
    const std::vector<win32::Rect> outer = MenuLayout::entries(
        std::vector<win32::MenuItem>{*win32::getMenuItem(tools, 0), *win32::getMenuItem(tools, 1)});
    const std::vector<win32::Rect> inner = MenuLayout::entries(std::vector<win32::MenuItem>{*win32::getMenuItem(more, 0)});
    // Both clicks go in at once, before the server's news of the first popup
    // can close it; SDL numbers windows in turn, so the nested one is the next.
    const std::uint32_t first = SDL_GetWindowID(display().openPopup());
    const std::uint32_t nested = first + 1;
    push({button(true, SDL_BUTTON_LEFT, centreOf(outer[1]), first),
          button(false, SDL_BUTTON_LEFT, centreOf(outer[1]), first),
          button(true, SDL_BUTTON_LEFT, centreOf(inner[0]), nested),
          button(false, SDL_BUTTON_LEFT, centreOf(inner[0]), nested)});
    // Choosing the deep entry closes the whole chain, not just the popup it was in, and neither
    // opening More nor closing the popups may post a command of its own.
    EXPECT_EQ(display().openPopup(), nullptr);
    const std::vector<win32::Message> commands = only(log, {msg::command});
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, win32::packCommand(kDeep));
}

// A menu opened near the screen's bottom-right corner stays on the screen:
// it opens upwards from its bar, moved left, and the screen shows all of it.
TEST_F(GameWindowsTest, AMenuNearTheScreensCornerOpensInsideTheScreen)
{
    MessageLog log;
    const win32::Size desktop = display().desktopSize();
    const win32::WindowHandle window =
        makeWindow(&log, "Corner", kWindowStyle, {desktop.width - 50, desktop.height - 70, desktop.width + 270, desktop.height + 170});
    const win32::MenuHandle bar = win32::createMenu();
    const win32::MenuHandle tools = win32::createPopupMenu();
    // One id serves for all four, since the test counts commands and does not tell them apart. The
    // long entry widens the popup.
    for (const char* entry : {"&Reset", "&Load a long way", "&Save", "E&xit"})
        win32::appendMenu(tools, win32::menuFlag::string, kReset, entry);
    win32::appendMenu(bar, win32::menuFlag::popup, static_cast<std::uintptr_t>(tools), "&Tools");
    ASSERT_TRUE(win32::setMenu(window, bar));
    win32::showWindow(window, true);
    settle();
    const win32::Point title = centreOf(MenuLayout::titles(std::vector<win32::MenuItem>{*win32::getMenuItem(bar, 0)})[0]);
    push({button(true, SDL_BUTTON_LEFT, title, sdlId(window)), button(false, SDL_BUTTON_LEFT, title, sdlId(window))});
    SDL_Window* popup = display().openPopup();
    ASSERT_NE(popup, nullptr);
    settle();
    const win32::Rect shown = screenArea(popup);
    const int width = shown.width();
    const int height = shown.height();
    EXPECT_GE(shown.left, 0);
    EXPECT_LE(shown.right, desktop.width) << "moved left from the edge";
    // The client origin less the bar's height is the top edge of the bar, so a popup ending there
    // leaves its title uncovered.
    EXPECT_LE(shown.bottom, win32::clientToScreen(window, {0, 0}).y - win32::menuBarHeight) << "above its bar";
    EXPECT_GE(shown.top, 0);

    // Every pixel of the menu as drawn is on the screen.
    Picture drawn(popup, {0, 0});
    ASSERT_TRUE(drawn.valid());
    // These pixels come from the screen, the others from the popup's own surface. Another window
    // lying over the popup, or a part of it off the screen, would make them differ.
    const std::vector<std::uint32_t> screen = screenPixels(shown);
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(width * height));
    int same = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            same += screen[static_cast<std::size_t>(y * width + x)] == drawn.at(x, y);
    // Each equal pixel adds one, so the sum reaches width times height when there is not a single
    // difference.
    EXPECT_EQ(same, width * height);
    // Its last entry is there to be chosen.
    const std::vector<win32::Rect> entries = MenuLayout::entries(std::vector<win32::MenuItem>{
        *win32::getMenuItem(tools, 0), *win32::getMenuItem(tools, 1), *win32::getMenuItem(tools, 2),
        *win32::getMenuItem(tools, 3)});
    log.seen.clear();
    const win32::Point last = centreOf(entries.back());
    push({button(true, SDL_BUTTON_LEFT, last, SDL_GetWindowID(popup)), button(false, SDL_BUTTON_LEFT, last, SDL_GetWindowID(popup))});
    EXPECT_EQ(only(log, {msg::command}).size(), 1u);
}

TEST_F(GameWindowsTest, TheMenuBarShowsItsTitles)
{
    GameWindows w;
    makeGameWindows(w);
    const Canvas* canvas = display().canvas(w.main);
    ASSERT_NE(canvas, nullptr);
    // The title's right edge divides the bar: black to its left is the lettering, black to its
    // right would be something that does not belong there.
    const win32::Rect title = MenuLayout::titles(std::vector<win32::MenuItem>{*win32::getMenuItem(
        win32::getMenu(w.main), 0)})[0];
    int ink = 0;
    int inkBeyond = 0;
    for (int y = 0; y < win32::menuBarHeight; ++y) {
        for (int x = 0; x < canvas->width(); ++x) {
            if (canvas->pixel(x, y) == colour::black)
                (x < title.right ? ink : inkBeyond) += 1;
        }
    }
    EXPECT_GT(ink, 20) << "\"Game\" and its underline";
    EXPECT_EQ(inkBeyond, 0);

    // No offset this time, because the bar lies above the client area and has to be read from the
    // SDL window's own corner.
    Picture picture(display().sdlWindow(w.main), {0, 0});
    ASSERT_TRUE(picture.valid());
    int shown = 0;
    for (int y = 0; y < win32::menuBarHeight; ++y)
        for (int x = 0; x < title.right; ++x)
            shown += picture.at(x, y) == canvas->pixel(x, y);
    // The count has to equal the whole rectangle from the bar's left end to the title's right
    // edge. With a bar of 20 and a title ending at 50 that would be 1000 pixels.
    EXPECT_EQ(shown, win32::menuBarHeight * title.right) << "the window shows what was drawn";
}

}  // namespace
}  // namespace sdl::testing
