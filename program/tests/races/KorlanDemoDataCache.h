#pragma once
// The demo data for the in-process runs, written once per build of a test
// program and copied after that: writing it cost seconds a run under the
// sanitizers, and a test program starts many runs (a process each). The
// writer makes the same bytes in any folder, so a copy is what it would
// write. The copy is kept beside the program, named by the program's build
// time, so a new build writes afresh; it is written by a process of its own
// (the data folders are fixed by the first process that uses them) into a
// folder that becomes the copy whole or not at all. Under CTest the suite's
// own data stands in for the copy (KORLAN_TEST_DEMO_DATA, made once for all
// the programs by KorlanTestData.sh with the models compiled): the copies
// keep the files' times, so the caches stay newer than their sources.

#include "demo/game/KorlanDemoData.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace korlanDemoDataCache
{
namespace fs = std::filesystem;

inline const char* setName(DemoStages stages)
{
    return stages == DemoStages::sprintOnly ? "sprint" : "all";
}

// The suite's data of the set, when CTest names it and it is there.
inline fs::path suiteData(DemoStages stages)
{
    const char* suite = std::getenv("KORLAN_TEST_DEMO_DATA");
    if (suite == nullptr || *suite == '\0')
        return {};
    const fs::path data = fs::path(suite) / setName(stages);
    return fs::is_directory(data) ? data : fs::path{};
}

inline fs::path folderForThisBuild(DemoStages stages)
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    struct stat status{};
    if (::stat(program.c_str(), &status) != 0)
        return {};
    const std::string stamp = std::to_string(status.st_mtim.tv_sec) + "." + std::to_string(status.st_mtim.tv_nsec);
    return program.parent_path() / "demo-data-copies" /
           (program.filename().string() + "-" + setName(stages) + "-" + stamp);
}

// The copies of earlier builds of this program go.
inline void removeOlderCopies(const fs::path& kept)
{
    std::error_code error;
    const std::string program = kept.filename().string().substr(0, kept.filename().string().rfind('-') + 1);
    for (fs::directory_iterator it(kept.parent_path(), error), end; !error && it != end; it.increment(error))
    {
        const std::string name = it->path().filename().string();
        std::error_code removeError;
        if (it->path() != kept && name.rfind(program, 0) == 0 && name.find(".part-") == std::string::npos)
            fs::remove_all(it->path(), removeError);
    }
}

// Writes the demo data into the folder of this build's copy, by a child
// process; false when it could not.
inline bool makeCopy(const fs::path& copy, DemoStages stages)
{
    std::error_code error;
    fs::create_directories(copy.parent_path(), error);
    const fs::path part = copy.string() + ".part-" + std::to_string(::getpid());
    fs::remove_all(part, error);
    const pid_t child = ::fork();
    if (child == 0)
    {
        std::error_code childError;
        fs::create_directories(part, childError);
        fs::current_path(part, childError);
        std::_Exit(!childError && writeDemoData(part.string(), stages) ? 0 : 1);
    }
    int status = 0;
    const bool written = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                         WEXITSTATUS(status) == 0;
    if (written)
        fs::rename(part, copy, error); // another process's copy may have come first: either is whole
    fs::remove_all(part, error);
    if (written && fs::is_directory(copy))
        removeOlderCopies(copy);
    return written && fs::is_directory(copy);
}

// This build's copy (the suite's data when there is one), made first when
// there is none; empty when it cannot be.
inline fs::path copyForThisBuild(DemoStages stages)
{
    if (const fs::path suite = suiteData(stages); !suite.empty())
        return suite;
    const fs::path copy = folderForThisBuild(stages);
    if (copy.empty() || (!fs::is_directory(copy) && !makeCopy(copy, stages)))
        return {};
    return copy;
}

// Every file under from that to lacks, copied with its modification time: a
// compiled model is used only while it is not older than its source. The
// names are made from the text of the paths and the copy itself skips a file
// that is there: some 6000 files a copy, and resolving each path on disk took
// more system calls than the copy.
inline bool copyKeepingTimes(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    for (fs::recursive_directory_iterator it(from, error), end; !error && it != end; it.increment(error))
    {
        const fs::path target = to / it->path().lexically_relative(from);
        if (it->is_directory(error))
            fs::create_directories(target, error);
        else if (!error && fs::copy_file(it->path(), target, fs::copy_options::skip_existing, error))
            fs::last_write_time(target, fs::last_write_time(it->path(), error), error);
    }
    return !error;
}

// The demo data into the folder: copied from this build's copy, made first
// when there is none; written in this process when no copy can be made.
// Files already in the folder (a run's settings store) are kept.
inline bool writeInto(const fs::path& folder, DemoStages stages)
{
    const fs::path copy = copyForThisBuild(stages);
    if (copy.empty())
        return writeDemoData(folder.string(), stages);
    return copyKeepingTimes(copy, folder) || writeDemoData(folder.string(), stages);
}
} // namespace korlanDemoDataCache
