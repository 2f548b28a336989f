// The socket library's start and end, as the game asks for them. On Linux
// the sockets need no start-up; the record only answers the version check and
// lets a test refuse the start, as a system without the library would.
#pragma once

namespace winsock {

// True when the library serves the version (1.0 to 2.2) and no refusal is set.
bool startup(int major, int minor);
void cleanup();

// For tests: every later start fails until the refusal is lifted.
void refuseStartup(bool refuse);

}  // namespace winsock
