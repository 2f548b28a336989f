/*
 * Reads the launcher's settings from the registry store and fills in defaults. The product name
 * under one fixed key decides which key holds the language and the installation folder, while the
 * game program and the installer come from the launcher's own settings key. Every read goes
 * through readText, which turns any failure into no value, and the callers choose what stands in
 * for it. Nothing is cached, so each call sees the store as it is at that moment.
 */
#include "launcher/launcher.h"

#include "platform/win32/Process.h"
#include "platform/win32/Registry.h"

#include <filesystem>
#include <iterator>
#include <optional>

namespace
{

constexpr const char* kProductKey = "SOFTWARE\\Tamsor\\Korlan";
constexpr const char* kPublisherKey = "SOFTWARE\\Tamsor\\";
constexpr const char* kSettingsKey = "SOFTWARE\\Tamsor\\Ostrevin";
constexpr const char* kDefaultProduct = "Korlan";
constexpr const char* kProductNameValue = "Product Name";
constexpr const char* kGameProgramValue = "GameProgram";
constexpr const char* kInstallerValue = "Installer";
constexpr const char* kGameProgramName = "Korlan";
constexpr const char* kInstallerName = "Autosetup";
constexpr std::size_t kValueCapacity = 261;  // 260 characters and the terminator

// A name's position is the language number, which also selects the row of the message table, so
// both must keep the same order.
constexpr const char* kLanguageNames[] = {"English", "French", "Italian", "Spanish", "German", "Portuguese"};
static_assert(std::size(kLanguageNames) == kLauncherLanguageCount);

// Nothing when the key or the value is missing, or the text does not fit.
std::optional<std::string> readText(const std::string& keyPath, const char* name)
{
    win32::RegistryKey key;
    if (key.open(keyPath) != win32::RegistryStatus::Ok)
        return std::nullopt;
    char text[kValueCapacity];
    const win32::RegistryStatus status = key.readText(name, text, sizeof text);
    // Closed before the status is looked at, so a failed read releases the key as well.
    key.close();
    if (status != win32::RegistryStatus::Ok)
        return std::nullopt;
    return std::string(text);
}

// A value that is present but empty gets the fallback, just like a missing one.
std::string readSetting(const char* name, const char* fallback)
{
    std::string setting = readText(kSettingsKey, name).value_or("");
    return setting.empty() ? fallback : setting;
}

// The game starts inside its folder, where a path relative to ours would lead astray.
std::string absolutePath(const std::string& path)
{
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    // If the path cannot be made absolute it is passed on as it came, and starting the program is
    // left to fail or succeed.
    return error ? path : absolute.string();
}

// With the folder "/opt/korlan", the setting "bin/Korlan" gives "/opt/korlan/bin/Korlan", and a
// setting that starts with a slash is taken as it is.
std::string gameProgramPath(const std::string& installDir)
{
    std::string program = readSetting(kGameProgramValue, "");
    if (program.empty())
    {
        // The game is built and installed beside the launcher.
        const std::string self = win32::ownProgramPath();
        const std::size_t slash = self.rfind('/');
        // A launcher at "/opt/korlan/launcher" gives "/opt/korlan/Korlan"; the installation folder
        // serves only when the launcher's own path has no slash.
        program = (slash == std::string::npos ? installDir : self.substr(0, slash)) + '/' + kGameProgramName;
    }
    else if (program.front() != '/')
    {
        program = installDir + '/' + program;
    }
    // Needed even after joining, because the installation folder may itself be relative.
    return absolutePath(program);
}

}  // namespace

std::string launcherInstallKeyPath()
{
    return kPublisherKey + readText(kProductKey, kProductNameValue).value_or(kDefaultProduct);
}

std::string launcherReadInstallText(const char* name)
{
    return readText(launcherInstallKeyPath(), name).value_or("");
}

// The comparison is exact, so "French" gives 1, while "french" and an empty text match nothing and
// give 0.
int launcherReadLanguage()
{
    const std::string name = launcherReadInstallText(kLauncherLanguageValue);
    for (int language = 0; language < kLauncherLanguageCount; ++language)
    {
        if (name == kLanguageNames[language])
            return language;
    }
    return 0;
}

void launcherReadInstallDir(std::string& installDir, std::string& gameProgram)
{
    installDir = launcherReadInstallText(kLauncherInstallDirValue);
    // The folder is read first because the program's path is built on it; without a folder the
    // program setting is not read.
    gameProgram = installDir.empty() ? std::string() : gameProgramPath(installDir);
}

std::string launcherInstallerPath()
{
    return readSetting(kInstallerValue, kInstallerName);
}
