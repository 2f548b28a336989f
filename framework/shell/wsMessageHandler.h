// The receiver of a window's messages: the application, the render host, the
// debug window and the editors derive from it and pick out what they need.
// The window procedure always goes on to the default handling afterwards, so a
// handler has no result to give.
#pragma once

#include "platform/win32/Types.h"

class wsMessageHandler {
public:
    virtual ~wsMessageHandler() = default;

    virtual void handleMessage(win32::WindowHandle /*window*/, win32::MessageId /*message*/,
                               win32::WParam /*wParam*/, win32::LParam /*lParam*/)
    {
    }
};
