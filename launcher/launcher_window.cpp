#include "launcher/launcher.h"

#include "platform/win32/Message.h"
#include "platform/win32/Window.h"

namespace
{

constexpr const char* kMarkerName = "Korlan StartStub Dummy";  // class name and title

}  // namespace

win32::Result launcherDummyWindowProc(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                      win32::LParam lParam)
{
    switch (message)
    {
    case win32::message::create:
        return 0;
    case win32::message::destroy:
        win32::postQuitMessage(0);
        return 0;
    case win32::message::close:
        return 0;  // a marker is not closed on request
    default:
        return win32::defaultWindowProc(window, message, wParam, lParam);
    }
}

win32::WindowHandle launcherCreateDummyWindow()
{
    // Only the first registration of a process succeeds; later ones find the class there.
    win32::registerClass({kMarkerName, win32::classStyle::hRedraw | win32::classStyle::vRedraw,
                          launcherDummyWindowProc});
    return win32::createWindow({kMarkerName, kMarkerName, win32::style::overlapped, 0, 0, 0, 0});
}
