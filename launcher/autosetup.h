#pragma once

#include <string>
#include <vector>

// Autosetup, the installer the launcher starts when the game is not installed:
// it registers a folder holding the game's data as the installation, in the
// registry store the launcher and the game read. Nothing is copied; the folder
// is used where it is.
//
// Registry (platform/win32/Registry.h), under launcherInstallKeyPath():
//   "InstDir"   the folder, an absolute host path; written only when it differs
//   "Language"  "English", written only when missing or empty
// Run again on the same folder it changes nothing.
//
// Arguments: the folder; none: the demo data folder "demo" beside the program.
// Exit codes: 0 when the folder is registered; kAutosetupExitFailed, with one line
// on standard error, when the folder does not exist or the store cannot be written.

inline constexpr int kAutosetupExitFailed = 1;

// The whole run; arguments are the installer's own, without its program name.
int autosetupMain(const std::vector<std::string>& arguments);

// The demo data folder beside the running program.
std::string autosetupDefaultFolder();
