/*
 * Text goes out as given, without an added newline, and is flushed at once.
 */
#include "render/device/wsDxConsole.h"

#include <cstdio>

void wsDxConsole::say(const char* text)
{
    std::fputs(text, stdout);
    std::fflush(stdout);
}
