#pragma once
// SDL events as a user's keys, typing and clicks make them, for the display
// tests that push them into SDL's queue for a window.
#include <SDL.h>

#include <cstdint>

#include "platform/win32/Message.h"
#include "platform/win32/Types.h"

inline SDL_Event pushedKey(bool down, SDL_Keycode sym, SDL_Scancode scancode, std::uint32_t window)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = window;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = scancode;
    return e;
}

inline SDL_Event pushedText(char typed, std::uint32_t window)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = window;
    e.text.text[0] = typed;
    return e;
}

// The left button at a point of the SDL window.
inline SDL_Event pushedButton(bool down, win32::Point at, std::uint32_t window)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = window;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
    return e;
}

// SDL's pending events handed to their windows, so a key hook has run.
inline void dispatchPushedEvents()
{
    for (int round = 0; round < 3; ++round)
    {
        SDL_GetGlobalMouseState(nullptr, nullptr); // a round trip to the server
        win32::Message m;
        while (win32::peekMessage(m, win32::Peek::Remove))
            win32::dispatchMessage(m);
    }
}
