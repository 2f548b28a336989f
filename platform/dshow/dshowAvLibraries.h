#pragma once
// FFmpeg's libraries opened when the game first decodes or encodes (a
// compressed track, a video), not when it starts: with their hundred or so
// dependencies they would be most of the game's start-up. The program does
// not link them; every FFmpeg function the media code calls is defined in
// dshowAvForward.cpp and passes the call on to the function of that name in
// the libraries opened here. When they cannot be opened, the reason is
// written once to the error stream and every call fails as FFmpeg's own
// failures do (null, or a negative error code), so nothing plays.

#include <string>

class dshowAvLibraries
{
public:
    // The libraries' function of the name, or null when the libraries or
    // the function are missing. Opens them on the first call.
    static void* find(const char* name);

    // Whether the libraries are open (they are never closed), and why not.
    static bool opened();
    static const std::string& failure();
};
