/*
 * Turns the given folder, or the default one, into a resolved path and records it in the registry
 * store as the installation. The folder is checked before anything is written, and the two values
 * are then written in a fixed order, each only when needed. The first failure ends the run, so a
 * folder is never registered after the language could not be written.
 */
#include "launcher/autosetup.h"

#include "launcher/launcher.h"

#include "platform/win32/Process.h"
#include "platform/win32/Registry.h"

#include <cstdio>
#include <filesystem>

namespace
{

constexpr const char* kDefaultLanguage = "English";
constexpr const char* kDemoFolderName = "demo";

// Reports the failure itself, so the caller has only to turn false into an exit code.
bool writeValue(const std::string& keyPath, const char* name, const std::string& text)
{
    if (win32::registryWriteText(keyPath, name, text) == win32::RegistryStatus::Ok)
        return true;
    std::fprintf(stderr, "Autosetup: can't write %s to the registry store %s\n", name,
                 win32::registryFilePath().c_str());
    return false;
}

}  // namespace

// Only builds the path; whether the folder exists is found out in autosetupMain.
std::string autosetupDefaultFolder()
{
    const std::filesystem::path self(win32::ownProgramPath());
    return (self.parent_path() / kDemoFolderName).string();
}

int autosetupMain(const std::vector<std::string>& arguments)
{
    const std::string given = arguments.empty() ? autosetupDefaultFolder() : arguments.front();
    std::error_code error;
    // The launcher runs the game from anywhere: the store keeps the folder's full, resolved path.
    const std::filesystem::path folder = std::filesystem::canonical(given, error);
    // canonical fails on a path that does not exist, and the second test catches one that exists
    // but is a file.
    if (error || !std::filesystem::is_directory(folder, error))
    {
        std::fprintf(stderr, "Autosetup: no folder %s\n", given.c_str());
        return kAutosetupExitFailed;
    }

    const std::string keyPath = launcherInstallKeyPath();
    // The folder last: a launcher that finds it finds the whole installation.
    if (launcherReadInstallText(kLauncherLanguageValue).empty() && !writeValue(keyPath, kLauncherLanguageValue, kDefaultLanguage))
        return kAutosetupExitFailed;
    // Both sides are resolved paths, so the same folder spelled differently, such as
    // "./data/../data", causes no second write.
    if (launcherReadInstallText(kLauncherInstallDirValue) != folder.string() && !writeValue(keyPath, kLauncherInstallDirValue, folder.string()))
        return kAutosetupExitFailed;
    return 0;
}
