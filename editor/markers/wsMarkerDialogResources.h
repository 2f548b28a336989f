// The templates of the marker editor's dialogs, registered with the window
// system before one is shown.
#pragma once

namespace wsMarkerDialogResources
{
inline constexpr int kMarkerEditor = 1002;
inline constexpr int kEditMultipleMarkers = 1005;

// Registers both templates (again: a second call replaces them with the same).
void registerAll();
} // namespace wsMarkerDialogResources
