/*
 * Supplies the fallback menu handling: building a bar only reports its absence, and the close
 * command alone is acted on, by posting the quit message.
 */
#include "framework/shell/wsMainWindowMenus.h"

#include "framework/shell/wsMessagePump.h"

void wsMainWindowMenus::buildMenuBar(wsApplication&)
{
    m_absent.report("wsMenuBar: absent - the main window has no menu bar\n");
}

void wsMainWindowMenus::handleMessage(wsApplication&, win32::WindowHandle, win32::MessageId message,
                                      win32::WParam wParam, win32::LParam)
{
    if (message == win32::message::systemCommand && wParam == win32::systemCommand::close)
        wsMessagePump::instance().quit();
}
