#pragma once
// Helpers of the tests that run the real game as a child on an X server of
// their own: the timeout scale, a child's files read whole, a child ended, a
// window's picture read back from the server.
#include "program/tests/display/CapturedFrame.h"

// Before X's headers, whose macros (None, Bool) would break it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <bit>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace childRun
{
inline constexpr int kEndTries = 500; // 10 ms apart: how long a child may take to end on SIGTERM

// KORLAN_TIMEOUT_SCALE stretches the waits that only end a hang (1 when unset).
inline int timeoutScale()
{
    const char* scale = std::getenv("KORLAN_TIMEOUT_SCALE");
    const int value = scale != nullptr ? std::atoi(scale) : 1;
    return value > 0 ? value : 1;
}

inline std::string readWhole(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The texts as a null-ended array, as the spawn and exec calls take them; the texts outlive it.
inline std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (std::string& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Asks the child to end, then ends it; the id is cleared.
inline void end(pid_t& child)
{
    if (child <= 0)
        return;
    ::kill(child, SIGTERM);
    for (int tries = 0; tries < kEndTries && ::waitpid(child, nullptr, WNOHANG) == 0; ++tries)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    child = -1;
}

// Windows come and go while a test walks the tree (a window manager's
// frames, a game's windows at its start and end): a request on one that
// has just gone fails, and that is no fault of the test. Every other error
// still ends the process as Xlib's own handler would.
inline int ignoreVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow || error->error_code == BadDrawable)
        return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, static_cast<int>(error->request_code));
    std::exit(1);
}

// The display, with windows that vanish mid-walk passed over.
inline Display* openDisplay(const char* name)
{
    XSetErrorHandler(ignoreVanishedWindows);
    return XOpenDisplay(name);
}

// The window's pixels as the server shows them (the root window: the whole screen); empty when unreadable.
inline CapturedFrame capture(Display* display, Window window)
{
    CapturedFrame frame;
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display, window, &attributes) == 0)
        return frame;
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        return frame;
    frame.width = attributes.width;
    frame.height = attributes.height;
    frame.pixels.resize(static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height));
    // A 32-bit image in this machine's byte order is read a row at a time
    // (the tests read many pictures); any other through the server's rules.
    const int nativeOrder = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    const bool direct = image->bits_per_pixel == 32 && image->byte_order == nativeOrder;
    std::uint32_t* out = frame.pixels.data();
    for (int y = 0; y < frame.height; ++y)
    {
        const char* row = image->data + static_cast<std::ptrdiff_t>(y) * image->bytes_per_line;
        for (int x = 0; x < frame.width; ++x)
        {
            std::uint32_t pixel = 0;
            if (direct)
                std::memcpy(&pixel, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof pixel);
            else
                pixel = static_cast<std::uint32_t>(XGetPixel(image, x, y));
            *out++ = pixel & 0xFFFFFFu;
        }
    }
    XDestroyImage(image);
    return frame;
}
} // namespace childRun
