#include "framework/shell/wsMessagePump.h"

#include "platform/win32/Message.h"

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
        win32::translateMessage(message);
        win32::dispatchMessage(message);
    }
    return true;
}

void wsMessagePump::quit()
{
    win32::postQuitMessage(0);
}
