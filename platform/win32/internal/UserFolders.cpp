/*
 * Reads the user's base folders from environment variables at each call, caching nothing, and
 * creates the folders leading to a file.
 */
#include "platform/win32/internal/UserFolders.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace win32::internal {

namespace {

std::string absoluteEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    return value && value[0] == '/' ? std::string(value) : std::string();
}

}  // namespace

std::string configFolder()
{
    if (std::string config = absoluteEnvironment("XDG_CONFIG_HOME"); !config.empty())
        return config;
    const std::string home = absoluteEnvironment("HOME");
    return home.empty() ? std::string() : home + "/.config";
}

std::string runtimeFolder()
{
    return absoluteEnvironment("XDG_RUNTIME_DIR");
}

bool makeParentFolders(const std::string& file)
{
    // The search starts at 1 to pass over the root slash: "/a/b/c" makes "/a", then "/a/b", but
    // not "c". EEXIST is the normal case for folders already there.
    for (std::size_t slash = file.find('/', 1); slash != std::string::npos; slash = file.find('/', slash + 1)) {
        if (::mkdir(file.substr(0, slash).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

}  // namespace win32::internal
