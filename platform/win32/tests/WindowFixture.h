// A headless display and a window class whose procedure records every message,
// for the window and message tests. Windows a test leaves behind are destroyed
// and the thread's queue is emptied, so tests do not see each other's messages.
#pragma once

#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <vector>

namespace win32::testing {

inline constexpr const char* recordingClass = "recording window";

struct MessageLog {
    std::vector<Message> seen;
    CreateInfo created;  // a copy: the creation record lives only during the message
    Result createAnswer = 0;

    std::vector<MessageId> ids() const
    {
        std::vector<MessageId> out;
        for (const Message& m : seen)
            out.push_back(m.id);
        return out;
    }
    int count(MessageId id) const
    {
        int n = 0;
        for (const Message& m : seen)
            n += m.id == id;
        return n;
    }
};

// Keeps the log given as creation data in the window's user value, records, then
// leaves the message to the default procedure.
inline Result recordingProc(WindowHandle window, MessageId id, WParam wParam, LParam lParam)
{
    if (id == message::create)
        setUserData(window, reinterpret_cast<std::uintptr_t>(reinterpret_cast<const CreateInfo*>(lParam)->createData));
    if (auto* log = reinterpret_cast<MessageLog*>(getUserData(window))) {
        log->seen.push_back({window, id, wParam, lParam});
        if (id == message::create) {
            log->created = *reinterpret_cast<const CreateInfo*>(lParam);
            return log->createAnswer;
        }
    }
    return defaultWindowProc(window, id, wParam, lParam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerClass({recordingClass, classStyle::hRedraw | classStyle::vRedraw, recordingProc});
        previous_ = setDisplayBackend(&display);
    }

    void TearDown() override
    {
        for (WindowHandle window : made_)
            setUserData(window, 0);  // its log lived on the test's stack
        for (WindowHandle window : made_)
            destroyWindow(window);
        Message m;
        while (peekMessage(m, Peek::Remove)) {
            if (m.id == message::paint)
                beginPaint(m.window);
        }
        setDisplayBackend(previous_);
    }

    WindowHandle make(MessageLog* log, std::uint32_t style = style::overlappedWindow,
                      WindowHandle parent = WindowHandle::None, Rect outer = {20, 20, 340, 260})
    {
        const WindowHandle window = createWindow(
            {recordingClass, "test", style, outer.left, outer.top, outer.width(), outer.height(), parent, log});
        made_.push_back(window);
        return window;
    }

    HeadlessDisplay display;

private:
    DisplayBackend* previous_ = nullptr;
    std::vector<WindowHandle> made_;
};

}  // namespace win32::testing
