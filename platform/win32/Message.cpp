#include "platform/win32/Message.h"

#include "platform/win32/internal/WindowSystem.h"

#include <array>
#include <mutex>
#include <thread>

namespace win32 {

namespace {

using internal::WindowSystem;

WindowSystem& sys()
{
    return WindowSystem::instance();
}

// Keys that type a character without a shift state: letters type lower case.
WParam typedCharacter(WParam key)
{
    constexpr std::array<WParam, 5> controls{0x08 /*backspace*/, 0x09 /*tab*/, 0x0D /*return*/,
                                             0x1B /*escape*/, 0x20 /*space*/};
    if (key >= 'A' && key <= 'Z')
        return key - 'A' + 'a';
    if (key >= '0' && key <= '9')
        return key;
    for (WParam control : controls)
        if (key == control)
            return key;
    return 0;
}

}  // namespace

bool postMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    std::lock_guard lock(sys().mutex);
    std::thread::id thread = std::this_thread::get_id();
    if (window != WindowHandle::None) {
        const internal::WindowRecord* record = sys().find(window);
        if (!record)
            return false;
        thread = record->owner;
    }
    internal::ThreadQueue& queue = sys().queueOf(thread);
    queue.posted.push_back({window, message, wParam, lParam});
    queue.wake.notify_all();
    return true;
}

Result sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    WindowProc procedure = nullptr;
    {
        std::lock_guard lock(sys().mutex);
        const internal::WindowRecord* record = sys().find(window);
        if (!record || record->owner != std::this_thread::get_id())
            return 0;
        procedure = record->procedure;
    }
    return procedure(window, message, wParam, lParam);
}

void postQuitMessage(int exitCode)
{
    std::lock_guard lock(sys().mutex);
    internal::ThreadQueue& queue = sys().queueOf(std::this_thread::get_id());
    queue.quit = true;
    queue.exitCode = exitCode;
    queue.wake.notify_all();
}

bool peekMessage(Message& out, Peek peek)
{
    std::lock_guard lock(sys().mutex);
    return sys().nextMessage(std::this_thread::get_id(), out, peek == Peek::Remove);
}

bool getMessage(Message& out)
{
    std::unique_lock lock(sys().mutex);
    const std::thread::id thread = std::this_thread::get_id();
    internal::ThreadQueue& queue = sys().queueOf(thread);
    queue.wake.wait(lock, [&] { return sys().nextMessage(thread, out, true); });
    return out.id != message::quit;
}

bool translateMessage(const Message& msg)
{
    if (msg.id != message::keyDown)
        return false;
    const WParam character = typedCharacter(msg.wParam);
    return character != 0 && postMessage(msg.window, message::character, character, msg.lParam);
}

Result dispatchMessage(const Message& msg)
{
    if (msg.window == WindowHandle::None)
        return 0;
    return sendMessage(msg.window, msg.id, msg.wParam, msg.lParam);
}

}  // namespace win32
