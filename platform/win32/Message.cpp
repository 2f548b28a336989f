/*
 * Moves messages between threads' queues and window procedures. Posting adds to the queue of the
 * window's owner and wakes that thread; peeking and getting first pump the thread's event source,
 * then take from its queue; dispatching ends in sendMessage, which calls the procedure directly.
 * The window system's lock guards the queues but is released before an event source or a procedure
 * runs, since both may call back into these functions.
 */
#include "platform/win32/Message.h"

#include "platform/win32/EventSource.h"
#include "platform/win32/internal/WindowSystem.h"

#include <array>
#include <mutex>
#include <thread>

namespace win32 {

namespace {

using internal::WindowSystem;

WindowSystem& messageSys()
{
    return WindowSystem::instance();
}

// Lets the calling thread's event source post what came in; returns the source.
EventSource* pumpEvents()
{
    EventSource* source = nullptr;
    {
        std::lock_guard lock(messageSys().mutex);
        source = messageSys().eventSourceOf(std::this_thread::get_id());
    }
    // Pumped outside the lock, because the source posts messages and postMessage takes the same
    // lock.
    if (source)
        source->pump();
    return source;
}

// Keys that type a character without a shift state: letters type lower case.
WParam typedCharacter(WParam key)
{
    constexpr std::array<WParam, 5> controls{key::backspace, key::tab, key::enter, key::escape, key::space};
    // Key 'C' is 67, and 67 - 65 + 97 gives 99, which is 'c'. A result of 0 means the key types
    // nothing.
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
    std::lock_guard lock(messageSys().mutex);
    // Without a window the message goes to the calling thread's own queue.
    std::thread::id thread = std::this_thread::get_id();
    if (window != WindowHandle::None) {
        const internal::WindowRecord* record = messageSys().find(window);
        if (!record)
            return false;
        thread = record->owner;
    }
    messageSys().queueOf(thread).posted.push_back({window, message, wParam, lParam});
    messageSys().wakeThread(thread);
    return true;
}

Result sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam)
{
    WindowProc procedure = nullptr;
    {
        std::lock_guard lock(messageSys().mutex);
        const internal::WindowRecord* record = messageSys().find(window);
        if (!record || record->owner != std::this_thread::get_id())
            return 0;
        // The procedure is copied out under the lock, as the record may be gone once the lock is
        // released.
        procedure = record->procedure;
    }
    return procedure(window, message, wParam, lParam);
}

void postQuitMessage(int exitCode)
{
    std::lock_guard lock(messageSys().mutex);
    const std::thread::id thread = std::this_thread::get_id();
    internal::ThreadQueue& queue = messageSys().queueOf(thread);
    // Quit is a mark on the queue and not a posted message, so messages already posted are still
    // delivered before it.
    queue.quit = true;
    queue.exitCode = exitCode;
    messageSys().wakeThread(thread);
}

bool peekMessage(Message& out, Peek peek)
{
    pumpEvents();
    std::lock_guard lock(messageSys().mutex);
    return messageSys().nextMessage(std::this_thread::get_id(), out, peek == Peek::Remove);
}

bool getMessage(Message& out)
{
    const std::thread::id thread = std::this_thread::get_id();
    for (;;) {
        EventSource* source = pumpEvents();
        std::unique_lock lock(messageSys().mutex);
        if (!source) {
            internal::ThreadQueue& queue = messageSys().queueOf(thread);
            // The wait gives up the lock while it sleeps, and its condition takes the message
            // itself, so a wake with nothing to deliver just sleeps again.
            queue.wake.wait(lock, [&] { return messageSys().nextMessage(thread, out, true); });
            break;
        }
        if (messageSys().nextMessage(thread, out, true))
            break;
        // Released before waiting, or no other thread could post the message that ends the wait.
        // Then the loop pumps and looks again.
        lock.unlock();
        // A post after the look above wakes the source, so the wait cannot miss it.
        source->wait();
    }
    return out.id != message::quit;
}

bool translateMessage(const Message& msg)
{
    if (msg.id != message::keyDown)
        return false;
    {
        std::lock_guard lock(messageSys().mutex);
        // Such a thread gets its characters from the source, so posting one here would type each
        // key twice.
        if (messageSys().eventSourceOf(std::this_thread::get_id()))
            return false;
    }
    const WParam character = typedCharacter(msg.wParam);
    return character != 0 && postMessage(msg.window, message::character, character, msg.lParam);
}

EventSource* setEventSource(EventSource* source)
{
    std::lock_guard lock(messageSys().mutex);
    EventSource* previous = messageSys().eventSourceOf(std::this_thread::get_id());
    if (!source && !previous)
        return nullptr;  // another thread's source stays
    // There is one source and one owning thread for the whole window system, so both are set
    // together under the lock.
    messageSys().eventSource = source;
    messageSys().eventThread = std::this_thread::get_id();
    return previous;
}

Result dispatchMessage(const Message& msg)
{
    if (msg.window == WindowHandle::None)
        return 0;
    return sendMessage(msg.window, msg.id, msg.wParam, msg.lParam);
}

}  // namespace win32
