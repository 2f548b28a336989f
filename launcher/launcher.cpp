#include "launcher/launcher.h"

#include "platform/win32/InstanceLock.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "platform/win32/SystemVersion.h"
#include "platform/win32/Window.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

namespace
{

constexpr const char* kInstanceName = "Ostrevin";
// Said whatever the language: the message table has no text for it.
constexpr const char* kAlreadyRunning = "Korlan is already running: Ostrevin was started a second time.";
constexpr int kMinimumBitsPerPixel = 16;

// The marker window for one run, gone on every way out as at the end of the process.
class launcherMarkerWindow
{
public:
    launcherMarkerWindow() : m_window(launcherCreateDummyWindow()) {}
    ~launcherMarkerWindow() { win32::destroyWindow(m_window); }
    launcherMarkerWindow(const launcherMarkerWindow&) = delete;
    launcherMarkerWindow& operator=(const launcherMarkerWindow&) = delete;

    win32::WindowHandle handle() const { return m_window; }

private:
    win32::WindowHandle m_window;
};

void showColourDepth(int language, win32::WindowHandle owner)
{
    const std::string text = std::string(launcherMessage(language, kLauncherTextColourDepth)) + '\n' +
                             launcherMessage(language, kLauncherTextColourChange);
    win32::messageBox(owner, text, launcherMessage(language, kLauncherTextErrorCaption), win32::MessageBoxIcon::Error);
}

// A program that did not run is no success, though no box is shown for it.
int notStarted(const std::string& program)
{
    std::fprintf(stderr, "Ostrevin: cannot start %s\n", program.c_str());
    return kLauncherExitNotStarted;
}

}  // namespace

int launcherMain(const std::vector<std::string>& arguments)
{
    const int language = launcherReadLanguage();

    // Test and take are one step. Without a lock file the launcher runs unguarded rather than not at all.
    win32::InstanceLock instance;
    if (instance.acquire(win32::instanceLockPath(kInstanceName)) == win32::InstanceLock::Status::Held)
    {
        // A launcher that ends without a word looks like one that failed to start;
        // the box leaves its line on standard error where none is shown.
        win32::messageBox(win32::WindowHandle::None, kAlreadyRunning,
                          launcherMessage(language, kLauncherTextErrorCaption), win32::MessageBoxIcon::Information);
        return 0;
    }
    const launcherMarkerWindow marker;

    std::string installDir;
    std::string gameProgram;
    launcherReadInstallDir(installDir, gameProgram);
    if (installDir.empty())
    {
        const std::string installer = launcherInstallerPath();
        if (!launcherFileExists(installer))
        {
            launcherShowNotInstalled(language);
            return kLauncherExitNotInstalled;
        }
        // The installer runs on its own: the launcher ends at once.
        return win32::startProcess(installer, {}, "", false) < 0 ? notStarted(installer) : 0;
    }

    if (launcherColourTestApplies() && win32::desktopBitsPerPixel() < kMinimumBitsPerPixel)
    {
        showColourDepth(language, marker.handle());
        return 0;
    }

    const int exitCode = win32::startProcess(gameProgram, arguments, installDir, true);
    return exitCode < 0 ? notStarted(gameProgram) : exitCode;
}

void launcherShowNotInstalled(int language)
{
    win32::messageBox(win32::WindowHandle::None, launcherMessage(language, kLauncherTextNotInstalled),
                      launcherMessage(language, kLauncherTextErrorCaption));
}

bool launcherFileExists(const std::string& path)
{
    // A folder opens for reading too, but it is no program.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool launcherColourTestApplies()
{
    win32::SystemVersion version;
    if (!win32::getSystemVersion(version))
        return true;
    return version.platform == win32::platformId::windows && version.minor == 0;
}
