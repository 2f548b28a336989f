// Each thread has its own message queue: messages posted to a window go to the
// queue of the thread that made the window. Posting is safe from any thread;
// peeking, getting and dispatching work on the calling thread's queue. When no
// posted message waits, the quit message comes next, then the paint message of
// an invalid visible window of the thread. On a thread with an event source
// (EventSource.h), peeking and getting first let it post what came in.
#pragma once

#include "platform/win32/Types.h"

namespace win32 {

// False when the window is given but is no window.
bool postMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// Calls the window's procedure at once. Only the window's own thread may send
// to it; from another thread nothing is sent and the result is 0.
Result sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// Asks the calling thread's message loop to end with this exit code.
void postQuitMessage(int exitCode);

enum class Peek { Keep, Remove };
// True with the next message when one waits; never waits.
bool peekMessage(Message& out, Peek peek);
// Waits for the next message; false when it is the quit message.
bool getMessage(Message& out);
// A key-down message of a key that types a character posts the character
// message, except on a thread whose event source types its own (EventSource.h).
bool translateMessage(const Message& message);
// Hands the message to its window's procedure; 0 for thread messages and dead windows.
Result dispatchMessage(const Message& message);

}  // namespace win32
