// The editor's Edit Name dialog on the display: an SDL window of the size its
// template gives, typed into and closed with SDL's own key and mouse events,
// with its field, text and OK button found at the pixels the template puts them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "editor/dialogs/wsEditNameDialog.h"
#include "platform/sdl/Canvas.h"
#include "platform/sdl/SdlDisplay.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Window.h"
#include "program/tests/display/GameDisplay.h"
#include "program/tests/display/PushedEvents.h"

namespace
{

// The template's places, in dialog units, as pixels on the client area (cells of 7 x 13).
constexpr win32::Rect kField{16 * 7 / 4, 16 * 13 / 8, 169 * 7 / 4, 28 * 13 / 8};
constexpr win32::Rect kOk{15 * 7 / 4, 42 * 13 / 8, 65 * 7 / 4, 56 * 13 / 8};

void pushAll(std::initializer_list<SDL_Event> events)
{
    for (SDL_Event event : events)
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(EditorDisplayTest, EditNameTakesTypedKeysAndAClickOnOk)
{
    sdl::SdlDisplay* display = sdl::SdlDisplay::installed();
    ASSERT_NE(display, nullptr);
    wsEditNameDialog dialog;
    dialog.name = enName("ab");
    win32::setCursorPos({40, 30});
    win32::DialogScript script;
    bool sized = false;
    bool white = false;
    bool glyphs = false;
    bool okFrame = false;
    script.add([&](win32::WindowHandle window) {
        SDL_Window* shown = display->sdlWindow(window);
        ASSERT_NE(shown, nullptr);
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(shown, &width, &height);
        sized = width == 186 * 7 / 4 && height == 68 * 13 / 8;
        const std::uint32_t id = SDL_GetWindowID(shown);
        // "ab" and a backspace, then "bc": the field holds "abc".
        pushAll({pushedKey(true, SDLK_END, SDL_SCANCODE_END, id), pushedKey(false, SDLK_END, SDL_SCANCODE_END, id),
                 pushedKey(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, id),
                 pushedKey(false, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, id), pushedKey(true, SDLK_b, SDL_SCANCODE_B, id),
                 pushedText('b', id), pushedKey(false, SDLK_b, SDL_SCANCODE_B, id), pushedKey(true, SDLK_c, SDL_SCANCODE_C, id),
                 pushedText('c', id), pushedKey(false, SDLK_c, SDL_SCANCODE_C, id)});
        for (int round = 0; round < 3; ++round)
            win32::pumpPending();
        const sdl::Canvas* canvas = display->canvas(window);
        ASSERT_NE(canvas, nullptr);
        const win32::Point offset = display->clientOffset(window);
        const auto at = [&](int x, int y) { return canvas->pixel(x + offset.x, y + offset.y); };
        white = at(kField.right - 4, kField.top + 3) == sdl::colour::white;
        int ink = 0;
        for (int x = kField.left + 2; x < kField.left + 3 + 3 * 7; ++x)
            for (int y = kField.top + 2; y < kField.bottom - 2; ++y)
                ink += at(x, y) == sdl::colour::black;
        glyphs = ink > 10;
        okFrame = at(kOk.left, (kOk.top + kOk.bottom) / 2) == sdl::colour::black &&
                  at(kOk.right - 1, kOk.top + 2) == sdl::colour::black &&
                  at(kOk.left + 4, kOk.top + 4) == sdl::colour::lightGrey;
        const win32::Point okCentre{(kOk.left + kOk.right) / 2 + offset.x, (kOk.top + kOk.bottom) / 2 + offset.y};
        pushAll({pushedButton(true, okCentre, id), pushedButton(false, okCentre, id)});
    });
    EXPECT_TRUE(dialog.run());
    EXPECT_TRUE(sized);
    EXPECT_TRUE(white);
    EXPECT_TRUE(glyphs);
    EXPECT_TRUE(okFrame);
    EXPECT_TRUE(dialog.accepted);
    EXPECT_STREQ(dialog.name.getText(), "abc");
}

} // namespace
