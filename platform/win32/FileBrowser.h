// The open and save dialogs as a person sees them on a display: a modal
// dialog of our window system listing one folder - ".." first, then its
// folders in brackets, then the files that match the chosen type's patterns,
// each sorted by name without case - with the file-name field, the type's
// combo box, OK and Cancel. A click on a file copies its name into the field;
// a double click enters a folder or takes a file; OK (or Return) takes the
// typed name, entering it instead when it names a folder ("..", a subfolder,
// a path). An open dialog that must find its file refuses a missing one.
// Main thread only; the chosen path is absolute.
#pragma once

#include "platform/win32/FileDialog.h"

#include <string>

namespace win32 {

namespace fileBrowser {
inline constexpr int resourceId = 0xFD01;
inline constexpr std::uint32_t folderText = 1101;
inline constexpr std::uint32_t entries = 1102;
inline constexpr std::uint32_t fileName = 1103;
inline constexpr std::uint32_t fileType = 1104;
}  // namespace fileBrowser

// True with the chosen path when a file was taken; false when cancelled or
// when the dialog could not be shown.
bool browseForFile(const FileDialogRequest& request, std::string& chosen);

// Whether a file name matches a pattern list such as "*.xml;*.txt" ("*" any
// run, "?" one character, compared without case).
bool matchesFilePattern(std::string_view name, std::string_view patterns);

}  // namespace win32
