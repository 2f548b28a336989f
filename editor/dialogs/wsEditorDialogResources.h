// The dialog templates of the editor's own dialogs (the program's dialog
// resources), registered with the window system before a dialog is shown.
// Each editor dialog adds its own here.
#pragma once

namespace wsEditorDialogResources
{
inline constexpr int kMarkerEditor = 1002;
inline constexpr int kEditMultipleMarkers = 1005;
inline constexpr int kEditorOptions = 1008;
inline constexpr int kEditName = 1028;
inline constexpr int kEditParameters = 1097;

// Registers every template (again: a second call replaces them with the same).
void registerAll();
} // namespace wsEditorDialogResources
