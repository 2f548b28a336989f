/*
 * Loads the libraries listed in KORLAN_FFMPEG_LIBRARIES and looks functions up in them by name.
 * The public functions share one static result built on first use, so a failed load is not tried
 * again. It is all or nothing: once one library fails to open, find gives null for every name.
 */
#include "platform/dshow/dshowAvLibraries.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include <dlfcn.h>

#ifndef KORLAN_FFMPEG_LIBRARIES
#error "KORLAN_FFMPEG_LIBRARIES names FFmpeg's libraries by their sonames, separated by ':'"
#endif

namespace
{
struct Opened
{
    std::vector<void*> handles; // in the order of KORLAN_FFMPEG_LIBRARIES
    std::string failure;
};

// Once, from whichever thread decodes first.
const Opened& libraries()
{
    static const Opened opened = [] {
        Opened made;
        std::istringstream names(KORLAN_FFMPEG_LIBRARIES);
        for (std::string name; std::getline(names, name, ':');)
        {
            // Their own symbols stay theirs: the program's names never bind them.
            void* handle = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (handle == nullptr)
            {
                const char* reason = ::dlerror();
                made.failure = name + ": " + (reason != nullptr ? reason : "not found");
                // opened() and find() go by this list alone, so a partial set must not stay in it.
                made.handles.clear();
                std::fprintf(stderr, "dshowAvLibraries: FFmpeg's libraries could not be opened, so no compressed "
                                     "sound or video plays (%s)\n",
                             made.failure.c_str());
                break;
            }
            made.handles.push_back(handle);
        }
        return made;
    }();
    return opened;
}
} // namespace

void* dshowAvLibraries::find(const char* name)
{
    // The first handle that yields the name wins, so the listed order decides between duplicates.
    for (void* handle : libraries().handles)
        if (void* function = ::dlsym(handle, name))
            return function;
    return nullptr;
}

bool dshowAvLibraries::opened()
{
    return !libraries().handles.empty();
}

const std::string& dshowAvLibraries::failure()
{
    return libraries().failure;
}
