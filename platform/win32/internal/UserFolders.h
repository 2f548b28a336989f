// The user's folders as the environment names them, and making the folders
// above a file. Only absolute folders count: a relative one is ignored, as the
// base-directory rules say.
#pragma once

#include <string>

namespace win32::internal {

// $XDG_CONFIG_HOME, else $HOME/.config; empty when neither is set.
std::string configFolder();
// $XDG_RUNTIME_DIR; empty when not set.
std::string runtimeFolder();
// Makes every missing folder above the file (mode 0700); false when one cannot be made.
bool makeParentFolders(const std::string& file);

}  // namespace win32::internal
