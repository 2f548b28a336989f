/*
 * Answers the version query from the newest live override, or with the fixed host version when
 * there is none; overrides stack through previous_, and one mutex guards them.
 */
#include "platform/win32/SystemVersion.h"

#include <mutex>

namespace win32 {

namespace {

std::mutex versionMutex;
SystemVersionOverride* currentOverride = nullptr;

}  // namespace

SystemVersionOverride::SystemVersionOverride(std::optional<SystemVersion> answer) : answer_(answer)
{
    std::lock_guard lock(versionMutex);
    previous_ = currentOverride;
    currentOverride = this;
}

SystemVersionOverride::~SystemVersionOverride()
{
    std::lock_guard lock(versionMutex);
    if (currentOverride == this)
        currentOverride = previous_;
}

bool getSystemVersion(SystemVersion& version)
{
    std::lock_guard lock(versionMutex);
    if (!currentOverride) {
        version = hostSystemVersion;
        return true;
    }
    // An override holding nullopt fails the query before version is written.
    if (!currentOverride->answer_)
        return false;
    version = *currentOverride->answer_;
    return true;
}

}  // namespace win32
