// The SDL display installed over the window tests' recording windows, with
// helpers that push SDL events and hand every message that comes of them to
// its window. Each test gets a fresh display; SDL's queue is drained first, so
// no test sees another's events.
#pragma once

#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/tests/TestPatience.h"
#include "platform/win32/tests/WindowFixture.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <initializer_list>
#include <mutex>
#include <thread>
#include <vector>

namespace sdl::testing {

using win32::testing::MessageLog;

// Ends a wait that nothing else ends, so that a lost wake fails the test instead
// of hanging it: after its time it pushes an event of its own and says so.
class Watchdog {
public:
    Watchdog()
        : thread_([this] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, win32::testing::patience(10), [this] { return finished_; })) {
                  fired_ = true;
                  SDL_Event rescue{};
                  rescue.type = SDL_USEREVENT;
                  SDL_PushEvent(&rescue);
              }
          })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool fired()
    {
        std::lock_guard lock(mutex_);
        return fired_;
    }

private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    bool fired_ = false;
    std::thread thread_;
};

class SdlDisplayTest : public win32::testing::WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        display_ = std::make_unique<SdlDisplay>();
        display_->install();
        settle();
    }

    void TearDown() override
    {
        for (win32::WindowHandle window : made_)
            win32::setUserData(window, 0);
        for (win32::WindowHandle window : made_)
            win32::destroyWindow(window);
        display_->uninstall();
        WindowTest::TearDown();
        display_.reset();
    }

    SdlDisplay& display() { return *display_; }

    win32::WindowHandle makeWindow(MessageLog* log, const char* text, std::uint32_t style, win32::Rect outer,
                                   win32::WindowHandle owner = win32::WindowHandle::None)
    {
        const win32::WindowHandle window =
            win32::createWindow({win32::testing::recordingClass, text, style, outer.left, outer.top, outer.width(),
                                 outer.height(), owner, log});
        made_.push_back(window);
        return window;
    }

    std::uint32_t sdlId(win32::WindowHandle window) { return SDL_GetWindowID(display().sdlWindow(window)); }

    // Waits for the X server to have sent all that earlier requests caused, then
    // hands every message to its window.
    void settle()
    {
        for (int round = 0; round < 3; ++round) {
            SDL_GetGlobalMouseState(nullptr, nullptr);  // a round trip to the server
            win32::Message m;
            while (win32::peekMessage(m, win32::Peek::Remove))
                win32::dispatchMessage(m);
        }
    }

    void push(std::initializer_list<SDL_Event> events)
    {
        for (SDL_Event event : events)
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        win32::Message m;
        while (win32::peekMessage(m, win32::Peek::Remove))
            win32::dispatchMessage(m);
    }

    static SDL_Event key(bool down, SDL_Keycode sym, SDL_Scancode scancode, std::uint32_t windowId, std::uint16_t mod = 0,
                         bool repeat = false)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = windowId;
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.repeat = repeat ? 1 : 0;
        e.key.keysym.sym = sym;
        e.key.keysym.scancode = scancode;
        e.key.keysym.mod = mod;
        return e;
    }

    static SDL_Event text(const char* typed, std::uint32_t windowId)
    {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = windowId;
        SDL_strlcpy(e.text.text, typed, sizeof e.text.text);
        return e;
    }

    static SDL_Event button(bool down, std::uint8_t which, win32::Point at, std::uint32_t windowId)
    {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = windowId;
        e.button.button = which;
        e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = at.x;
        e.button.y = at.y;
        return e;
    }

    static SDL_Event motion(win32::Point at, std::uint32_t windowId)
    {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = windowId;
        e.motion.x = at.x;
        e.motion.y = at.y;
        return e;
    }

    static SDL_Event windowEvent(SDL_WindowEventID id, std::uint32_t windowId, int data1 = 0, int data2 = 0)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = static_cast<std::uint8_t>(id);
        e.window.windowID = windowId;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }

    // The logged messages with one of the ids, in order.
    static std::vector<win32::Message> only(const MessageLog& log, std::initializer_list<win32::MessageId> ids)
    {
        std::vector<win32::Message> out;
        for (const win32::Message& m : log.seen) {
            if (std::find(ids.begin(), ids.end(), m.id) != ids.end())
                out.push_back(m);
        }
        return out;
    }

private:
    std::unique_ptr<SdlDisplay> display_;
    std::vector<win32::WindowHandle> made_;
};

}  // namespace sdl::testing
