// The system's request that the program end: an interrupt from the terminal
// (Ctrl-C) or a termination signal. The handler only sets a flag; the main loop
// reads it on its own thread and ends through its normal shut-down. The handler
// serves once: a second request while the program is still running ends it at
// once, as the system would have.
#pragma once

namespace win32 {

// False when the handler could not be installed.
bool installQuitRequestHandler();
bool quitRequested();
void clearQuitRequest();

}  // namespace win32
