// Empties the main thread's message queue once per pass of the main loop and
// says whether the program was asked to quit. It never waits: with nothing
// pending it returns at once. One instance; its only state is the keys that
// send a window commands (its accelerators), taken from any window's key
// messages before they are dispatched, as the system's accelerator table is.
#pragma once

#include "platform/win32/Types.h"

#include <span>
#include <vector>

// A key that sends a command, as a menu item would.
struct wsAccelerator
{
    win32::WParam key = 0; // win32::key code
    int command = 0;
};

class wsMessagePump {
public:
    static wsMessagePump& instance();

    // False when the quit message was taken; true once the queue is empty.
    bool pump();
    // Posts the quit message (exit code 0); the main loop ends at its next pump.
    void quit();

    // From now on a first press of one of the keys sends its command to the
    // target instead of reaching the window it was given to; none clears them.
    void setAccelerators(win32::WindowHandle target, std::span<const wsAccelerator> keys);

private:
    wsMessagePump() = default;
    // True when the message was an accelerator's key and its command was sent.
    bool translateAccelerator(const win32::Message& message);

    win32::WindowHandle m_acceleratorTarget = win32::WindowHandle::None;
    std::vector<wsAccelerator> m_accelerators;
};
