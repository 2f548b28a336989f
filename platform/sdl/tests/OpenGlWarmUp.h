// The software rasteriser compiles its first pipeline into memory it keeps for
// the process, reached only through frames the leak checker cannot walk: one
// triangle drawn before the tests, with leak checking off, keeps that out of
// the report. Needs SDL's video started.
#pragma once

#include <SDL.h>
#include <GL/gl.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define KORLAN_HAS_LSAN 1
#endif

namespace sdl::testing {

inline void warmUpOpenGl()
{
#ifdef KORLAN_HAS_LSAN
    __lsan_disable();
#endif
    SDL_Window* window = SDL_CreateWindow("warm-up", 0, 0, 8, 8, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (context) {
        glBegin(GL_TRIANGLES);
        glVertex2f(-1.0f, -1.0f);
        glVertex2f(1.0f, -1.0f);
        glVertex2f(0.0f, 1.0f);
        glEnd();
        glFinish();
        SDL_GL_DeleteContext(context);
    }
    if (window)
        SDL_DestroyWindow(window);
#ifdef KORLAN_HAS_LSAN
    __lsan_enable();
#endif
}

}  // namespace sdl::testing
