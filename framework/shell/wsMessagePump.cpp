/*
 * Drains the thread's message queue and turns chosen key presses into commands. pump looks for a
 * message, takes it, tests for quit, then for an accelerator, and dispatches what is left.
 * setAccelerators fills the list that translateAccelerator searches.
 */
#include "framework/shell/wsMessagePump.h"

#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

wsMessagePump& wsMessagePump::instance()
{
    static wsMessagePump pump;
    return pump;
}

bool wsMessagePump::pump()
{
    win32::Message message;
    while (win32::peekMessage(message, win32::Peek::Keep)) {
        win32::getMessage(message);
        if (message.id == win32::message::quit)
            return false;
        if (translateAccelerator(message))
            continue;
        win32::translateMessage(message);
        win32::dispatchMessage(message);
    }
    return true;
}

void wsMessagePump::quit()
{
    win32::postQuitMessage(0);
}

void wsMessagePump::setAccelerators(win32::WindowHandle target, std::span<const wsAccelerator> keys)
{
    m_acceleratorTarget = target;
    m_accelerators.assign(keys.begin(), keys.end());
}

bool wsMessagePump::translateAccelerator(const win32::Message& message)
{
    // Repeats of a held key have wasDown set and are dispatched as ordinary key messages.
    if (message.id != win32::message::keyDown || (message.lParam & win32::keyState::wasDown) ||
        !win32::isWindow(m_acceleratorTarget))
        return false;
    for (const wsAccelerator& accelerator : m_accelerators) {
        if (accelerator.key == message.wParam) {
            // The send returns after the command has run. That command may rebuild the menu bar
            // and so refill m_accelerators, so the loop must end here.
            win32::sendMessage(m_acceleratorTarget, win32::message::command,
                               win32::packCommand(static_cast<unsigned>(accelerator.command)), 0);
            return true;
        }
    }
    return false;
}
