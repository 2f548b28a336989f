// The main window's popups beyond "&Game" and "&Scene": the editors and the
// debug commands, each item a row naming a command of the main window's
// command table, and the keys that send the editors' commands from any of
// the program's windows. Tables only; builds onto a wsMenuBar.
#pragma once

#include "framework/shell/wsMessagePump.h"

#include <span>

class wsMenuBar;

namespace wsCommandMenus
{
// "&Editors": the Egg, Marker, Broker and Particle Editors with their keys,
// the Flow Builder, a new tool window, and each open tree editor by number.
void buildEditors(wsMenuBar& bar, int openTreeEditors);
// "&Debug": the players, self-tests, test scenes, dumps, the windowed
// layout and BuildData, in nested popups by kind.
void buildDebug(wsMenuBar& bar);
// F5 Egg Editor, F6 Marker Editor, F7 Broker Editor, F8 Particle Editor.
std::span<const wsAccelerator> accelerators();
} // namespace wsCommandMenus
