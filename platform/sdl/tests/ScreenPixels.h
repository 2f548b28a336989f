// The screen's pixels as the X server shows them, for tests that check what a
// person would see rather than what a window drew.
#pragma once

#include "platform/win32/Types.h"

#include <SDL.h>
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace sdl::testing {

// The screen's pixels in the rectangle (as 0xRRGGBB), as the X server shows
// them; empty when they cannot be read.
inline std::vector<std::uint32_t> screenPixels(const win32::Rect& area)
{
    std::vector<std::uint32_t> pixels;
    xcb_connection_t* server = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(server) == 0) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(server)).data;
        const xcb_get_image_cookie_t asked =
            xcb_get_image(server, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, static_cast<std::int16_t>(area.left),
                          static_cast<std::int16_t>(area.top), static_cast<std::uint16_t>(area.width()),
                          static_cast<std::uint16_t>(area.height()), ~0u);
        if (xcb_get_image_reply_t* image = xcb_get_image_reply(server, asked, nullptr)) {
            // 24-bit colour keeps 32 bits a pixel, blue first.
            const std::uint8_t* bytes = xcb_get_image_data(image);
            const int count = xcb_get_image_data_length(image) / 4;
            for (int i = 0; i < count && i < area.width() * area.height(); ++i)
                pixels.push_back(std::uint32_t{bytes[i * 4]} | std::uint32_t{bytes[i * 4 + 1]} << 8 |
                                 std::uint32_t{bytes[i * 4 + 2]} << 16);
            std::free(image);
        }
    }
    xcb_disconnect(server);
    return pixels;
}

// Where an SDL window lies on the screen.
inline win32::Rect screenArea(SDL_Window* window)
{
    win32::Rect area;
    SDL_GetWindowPosition(window, &area.left, &area.top);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    area.right = area.left + width;
    area.bottom = area.top + height;
    return area;
}

}  // namespace sdl::testing
