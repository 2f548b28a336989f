#pragma once
// The few texts the renderer writes to the program's standard output rather
// than to the log (missing vertex data met while drawing or preparing a
// mesh), all through one function so that they stay flushed and findable.
class wsDxConsole
{
public:
    static void say(const char* text);
};
