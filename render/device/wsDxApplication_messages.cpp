// The render window's messages while the framework holds it.
#include "render/device/wsDxApplication.h"

#include "core/broker/enBroker.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "render/device/wsDxAppError.h"

namespace
{
// In pixels, for width and height alike. It limits the whole window with its frame, so the client
// area can be smaller still.
constexpr int kMinTrackSize = 100;

// Client coordinates of a mouse message: signed 16-bit x and y.
std::int32_t lowWord(win32::LParam value)
{
    // The cast to 16 bits restores the sign: 0xFFFF gives -1, not 65535, as happens for a position
    // left of the client area.
    return static_cast<std::int16_t>(value & 0xFFFF);
}

std::int32_t highWord(win32::LParam value)
{
    // With a value of 0x0010FFFF this gives y = 16, while lowWord gives x = -1.
    return static_cast<std::int16_t>((value >> 16) & 0xFFFF);
}

// Typed characters go to the menus' text fields unless the keyboard is
// locked or an editor has the keyboard.
void storeTypedCharacter(win32::WParam character)
{
    static const enName locked("Keyboard/Locked");
    static const enName editorsOpen("Editing/EditorsOpen");
    static const enName typed("Controller/Win32/WM_CHAR");
    enBroker& broker = enBroker::instance();
    // The editor count is read only where it is defined; an undefined one counts as no editor
    // open.
    if (broker.getBool(locked) || (broker.isDefined(editorsOpen) && broker.getInt(editorsOpen) > 0))
    {
        return;
    }
    // The code is stored as it came, control characters such as backspace (8) included.
    broker.setInt(typed, static_cast<std::int32_t>(character));
}

// Expects a command already masked as in handleMessage: Windows uses the lowest four bits itself,
// and with them set no comparison here would match.
bool isBlockedWhenFullscreen(win32::WParam command)
{
    using namespace win32::systemCommand;
    return command == size || command == move || command == maximize || command == keyMenu ||
           command == monitorPower;
}
} // namespace

// Static because Windows calls a plain function without an object; s_target supplies the object.
// While it is null, messages get the system's default treatment.
win32::Result wsDxApplication::windowProc(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                          win32::LParam lParam)
{
    if (s_target)
    {
        return s_target->handleMessage(window, message, wParam, lParam);
    }
    return win32::defaultWindowProc(window, message, wParam, lParam);
}

win32::Result wsDxApplication::defaultHandling(win32::WindowHandle window, win32::MessageId message,
                                               win32::WParam wParam, win32::LParam lParam)
{
    // The earlier procedure belongs to m_window alone, so a message for another window must not
    // reach it.
    if (m_previousProc && window == m_window)
    {
        return m_previousProc(window, message, wParam, lParam);
    }
    return win32::defaultWindowProc(window, message, wParam, lParam);
}

// A case that breaks still passes its message to defaultHandling after the framework's own work; a
// case that returns ends it here and decides the answer Windows gets.
win32::Result wsDxApplication::handleMessage(win32::WindowHandle window, win32::MessageId message,
                                             win32::WParam wParam, win32::LParam lParam)
{
    namespace msg = win32::message;
    const bool fullscreen = !m_devices.windowed();
    switch (message)
    {
    case msg::size:
        // Inactive while minimized, or while hidden because another window is maximized.
        m_active = wParam != win32::sizeKind::minimized && wParam != win32::sizeKind::maxHide;
        // Dragging a border sends many size messages. The check waits for exitSizeMove, so a drag
        // costs one device reset at most instead of one for each step.
        if (m_active && !fullscreen && !m_inSizeMove)
        {
            checkResize();
        }
        break;
    case msg::exitSizeMove:
        m_inSizeMove = false;
        if (m_active && !fullscreen)
        {
            checkResize();
        }
        break;
    case msg::enterSizeMove:
        m_inSizeMove = true;
        break;
    case msg::paint:
        if (m_device && !m_ready && !fullscreen)
        {
            m_device->present();
        }
        break;
    case msg::getMinMaxInfo:
        // The message carries a pointer to a structure that the receiver fills in. The break lets
        // defaultHandling see the changed structure afterwards.
        if (auto* info = reinterpret_cast<win32::MinMaxInfo*>(lParam))
        {
            info->minTrackSize = {kMinTrackSize, kMinTrackSize};
        }
        break;
    case msg::hitTest:
        if (fullscreen)
        {
            // Calling every point client area leaves no caption or border to grab in fullscreen.
            return win32::hitTest::client;
        }
        break;
    case msg::setCursor:
        if (m_active && m_ready && fullscreen)
        {
            win32::setCursor(win32::Cursor::None);
            // A nonzero answer ends the cursor handling; passing the message on could bring the
            // window class's cursor back.
            return 1;
        }
        break;
    case msg::mouseMove:
        if (m_active && m_ready && m_device)
        {
            m_device->setCursorPosition(lowWord(lParam), highWord(lParam), 0);
        }
        break;
    case msg::character:
        storeTypedCharacter(wParam);
        break;
    case msg::systemCommand: {
        const win32::WParam command = wParam & win32::systemCommand::mask;
        if (fullscreen && isBlockedWhenFullscreen(command))
        {
            return 1;
        }
        // Raises the quit flag and then still goes on to defaultHandling, unlike the blocked
        // commands above.
        if (command == win32::systemCommand::close)
        {
            static const enName quit("Game/Quit");
            enBroker::instance().setBool(quit, true);
        }
        break;
    }
    case msg::close:
        // The device goes before the window it draws into. Returning 0 keeps defaultHandling from
        // acting on a window that is already destroyed.
        releaseDevice();
        win32::destroyWindow(window);
        win32::postQuitMessage(0);
        return 0;
    case msg::activateApp:
        return 0;
    case msg::powerBroadcast:
        // For the suspend query, a nonzero answer grants the request.
        if (wParam == win32::power::querySuspend || wParam == win32::power::resumeSuspend)
        {
            return 1;
        }
        break;
    default:
        break;
    }
    return defaultHandling(window, message, wParam, lParam);
}

// A changed client size resets the device with a back buffer of the new size.
void wsDxApplication::checkResize()
{
    // The old size must be copied before the saved rectangles are overwritten. Both are refreshed
    // even when the window has merely moved; a move leaves width and height equal and ends without
    // a reset.
    const win32::Rect oldClient = m_savedClient;
    m_savedWindow = win32::getWindowRect(m_window);
    m_savedClient = win32::getClientRect(m_window);
    if (m_savedClient.width() == oldClient.width() && m_savedClient.height() == oldClient.height())
    {
        return;
    }
    // Stays false throughout the reset, and also after a failed one, since only the last line sets
    // it again.
    m_ready = false;
    m_parameters.backBufferWidth = static_cast<std::uint32_t>(m_savedClient.width());
    m_parameters.backBufferHeight = static_cast<std::uint32_t>(m_savedClient.height());
    // A missing device is treated like a failed reset.
    if (!m_device || d3dFailed(resetDevice()))
    {
        showError(wsDxAppError::ResetFailed, kExitBox);
        return;
    }
    m_ready = true;
}
