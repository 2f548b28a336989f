#pragma once

#include "framework/app/wsAbsentNotice.h"
#include "platform/win32/Types.h"

class wsApplication;

// What the main window's menus and layout do for the application: the menu
// bar, the main window's messages, the windowed layout, and hiding and
// re-opening the editors around scene loads. This base is the absent menus:
// no menu bar, no layout, no editors, and only the close command of the main
// window is heard, ending the main loop. The main-window part overrides it.
class wsMainWindowMenus
{
public:
    virtual ~wsMainWindowMenus() = default;

    virtual void buildMenuBar(wsApplication& application);
    virtual void handleMessage(wsApplication& application, win32::WindowHandle window, win32::MessageId message,
                               win32::WParam wParam, win32::LParam lParam);
    virtual void layoutWindowed(wsApplication&) {}
    // Closes the open editors and remembers which were open.
    virtual void hideEditors(wsApplication&) {}
    // Opens again the editors that hideEditors closed.
    virtual void reopenEditors(wsApplication&) {}

private:
    wsAbsentNotice m_absent;
};
