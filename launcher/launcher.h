#pragma once

#include "platform/win32/Types.h"

#include <string>
#include <vector>

// Ostrevin, the launcher: refuses a second copy of itself, finds the installation
// and the language in the registry store that the game reads, starts the installer
// when the game is not installed, and otherwise runs the game in its installation
// folder with the launcher's own arguments, waiting until it ends. One thread,
// which blocks while the game runs; every run reads the registry anew.
//
// Registry (platform/win32/Registry.h), read only, under the current user:
//   SOFTWARE\Tamsor\Korlan      "Product Name"  the product installed; missing: "Korlan"
//   SOFTWARE\Tamsor\<product>   "Language"      "English", "French", "Italian", "Spanish",
//                                               "German" or "Portuguese" (exact case);
//                                               anything else: English
//                               "InstDir"       the installation folder, a host path;
//                                               missing or empty: not installed
//   SOFTWARE\Tamsor\Ostrevin    "GameProgram"   the game program: an absolute path, or
//                                               one relative to the installation folder
//                                               (itself relative to the current folder);
//                                               missing: the "Korlan" in the launcher's
//                                               own folder
//                               "Installer"     the installer, relative to the current
//                                               folder; missing: "Autosetup"
// A text of more than 260 characters cannot be read and counts as missing.
//
// A second launcher is refused through the instance lock "Ostrevin"
// (platform/win32/InstanceLock.h), which the system drops however the holder ends.
// The game gets the launcher's arguments as they are, word for word.
//
// Exit codes: 0 when the game ended well, when the installer was started, when
// another launcher is running, and after the colour-depth box; 1 after the
// not-installed box; the game's own code when it ended with an error (128 plus the
// signal when a signal ended it); kLauncherExitNotStarted when the game or the
// installer could not be started.

inline constexpr int kLauncherLanguageCount = 6;
// Values under the installation key.
inline constexpr const char* kLauncherInstallDirValue = "InstDir";
inline constexpr const char* kLauncherLanguageValue = "Language";
inline constexpr int kLauncherExitNotInstalled = 1;
inline constexpr int kLauncherExitNotStarted = 127;  // as shells report a program that cannot run

// Texts of each language's row of the message table.
enum launcherTextId
{
    kLauncherTextNotInstalled = 0,
    kLauncherTextErrorCaption = 1,
    kLauncherTextColourDepth = 2,
    kLauncherTextColourChange = 3,
    kLauncherTextCount = 4,
};

// The whole run; arguments are the launcher's own, without its program name.
int launcherMain(const std::vector<std::string>& arguments);

// "SOFTWARE\Tamsor\" and the product name.
std::string launcherInstallKeyPath();
// A value's text under the installation key; empty when it is missing or does not fit.
std::string launcherReadInstallText(const char* name);
// [0, kLauncherLanguageCount); 0, English, when "Language" is missing or names none.
int launcherReadLanguage();
// Both empty when the game is not installed.
void launcherReadInstallDir(std::string& installDir, std::string& gameProgram);
// The installer to look for, as the settings name it.
std::string launcherInstallerPath();

// The message table's text, in the Windows-1252 code page; id is a launcherTextId.
const char* launcherMessage(int language, int id);
void launcherShowNotInstalled(int language);

// True when the file can be opened for reading.
bool launcherFileExists(const std::string& path);

// Whether the desktop's colour depth must be checked: on the one old system
// that could run below 16 bits per pixel, and when the system will not say.
bool launcherColourTestApplies();

// The hidden marker window, never shown; the colour box's owner. None when it cannot be made.
win32::WindowHandle launcherCreateDummyWindow();
win32::Result launcherDummyWindowProc(win32::WindowHandle window, win32::MessageId message, win32::WParam wParam,
                                      win32::LParam lParam);
