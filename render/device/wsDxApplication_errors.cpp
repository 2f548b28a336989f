// The framework's message boxes.
#include "render/device/wsDxApplication.h"

#include <string>

#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "render/device/wsDxAppError.h"

namespace
{
// One row of the lookup in errorText. The text points at a string literal, so it lives as long as
// the program and nobody has to free it.
struct ErrorText
{
    d3dResult code;
    const char* text;
};

// Searched from the top, so the first row would win if a code were listed twice. The literals
// carry their own line breaks, since the appendices of showError are joined on without further
// layout.
constexpr ErrorText kTexts[] = {
    {wsDxAppError::NoDirect3D, "Korlan Error code 2001:\nCould not initialize Direct3D. You may\nwant to check that "
                               "the latest version of\nDirectX is correctly installed on your\nsystem."},
    {wsDxAppError::NoCompatibleDevices, "Korlan Error code 2002:\nCould not find any compatible Direct3D\ndevices."},
    {wsDxAppError::NoWindowableDevices,
     "Korlan Error code 2003:\nThis program cannot run in a desktop\nwindow with the current display settings.\n"
     "Please change your desktop settings to a\n16- or 32-bit display mode and re-run this\nsample."},
    {wsDxAppError::NoHardwareDevice, "Korlan Error code 2004:\nNo hardware-accelerated Direct3D devices\nwere found."},
    {wsDxAppError::HardwareLacksFunctionality,
     "Korlan Error code 2005:\nThis program requires functionality that is\nnot available on your Direct3D "
     "hardware\naccelerator."},
    {wsDxAppError::HardwareNotWindowable,
     "Korlan Error code 2006:\nYour Direct3D hardware accelerator cannot\nrender into a window.\n"},
    {wsDxAppError::HardwareNotOnDesktop,
     "Korlan Error code 2007:\nYour Direct3D hardware accelerator cannot\nrender into a window with the current\n"
     "desktop display settings.\n"},
    {wsDxAppError::HardwareLacksDesktopFunctionality,
     "Korlan Error code 2008:\nThis program requires functionality that is\nnot available on your Direct3D "
     "hardware\naccelerator with the current desktop display\nsettings.\n"},
    {wsDxAppError::MediaNotFound, "Korlan Error code 2009:\nCould not load required media."},
    {wsDxAppError::ResetFailed, "Korlan Error code 2010:\nCould not reset the Direct3D device."},
    {wsDxAppError::Unnamed, "Korlan Error code 2011:\n"},
    {d3dError::OutOfMemory, "Korlan Error code 2012:\nNot enough memory."},
    {d3dError::OutOfVideoMemory, "Korlan Error code 2013:\nNot enough video memory."},
};

// The answer for a code without a row above, which keeps errorText from ever returning null.
constexpr const char* kGenericText =
    "Korlan Error code 2014:\nGeneric application error. Enable\ndebug output for detailed information.";

// Both appendices begin with two line breaks, which set them apart from the error text they
// follow.
constexpr const char* kExitAppendix = "\n\nThis program will now exit.";
constexpr const char* kReferenceAppendix =
    "\n\nSwitching to the reference rasterizer,\na software device that implements the entire\nDirect3D feature "
    "set, but runs very slowly.";
} // namespace

const char* wsDxApplication::errorText(d3dResult code)
{
    for (const ErrorText& entry : kTexts)
    {
        if (entry.code == code)
        {
            return entry.text;
        }
    }
    return kGenericText;
}

// Builds the text, shows it without an owner window and hands the code back unchanged, so a caller
// can report a failure and return it in one statement.
d3dResult wsDxApplication::showError(d3dResult code, int kind)
{
    std::string text = errorText(code);
    switch (kind)
    {
    case kExitBox:
        text += kExitAppendix;
        win32::messageBox(win32::WindowHandle::None, text, kTitle, win32::MessageBoxIcon::Error);
        // Without a window there is nothing to close, and the caller has only the returned code to
        // act on.
        if (m_window != win32::WindowHandle::None)
        {
            // A sent message is handled before the call returns. When windowProc serves this
            // window, the close case of handleMessage has therefore already run releaseDevice and
            // destroyed the window, so callers must not go on using either after an exit box.
            win32::sendMessage(m_window, win32::message::close, 0, 0);
        }
        break;
    case kReferenceBox:
        text += kReferenceAppendix;
        win32::messageBox(win32::WindowHandle::None, text, kTitle, win32::MessageBoxIcon::Warning);
        break;
    // Any other kind shows the bare text as a warning and closes nothing.
    default:
        win32::messageBox(win32::WindowHandle::None, text, kTitle, win32::MessageBoxIcon::Warning);
        break;
    }
    return code;
}
