/*
 * Takes and drops an exclusive flock on a lock file, whose descriptor is kept only while the lock
 * is held.
 */
#include "platform/win32/InstanceLock.h"

#include "platform/win32/internal/UserFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace win32 {


InstanceLock::Status InstanceLock::acquire(const std::string& path)
{
    // Released before any check, so a failed call also leaves this object without its earlier
    // lock.
    release();
    if (path.empty() || !internal::makeParentFolders(path))
        return Status::Failed;
    // No following of a planted link; not handed on to programs we start.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return Status::Failed;
    int locked;
    do {
        // LOCK_NB makes a lock held elsewhere fail at once with EWOULDBLOCK; only a call cut short
        // by a signal is tried again.
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // Read before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        ::close(fd);
        return held ? Status::Held : Status::Failed;
    }
    fd_ = fd;
    return Status::Acquired;
}

void InstanceLock::release()
{
    if (fd_ < 0)
        return;
    ::close(fd_);  // closing the only descriptor drops the lock
    fd_ = -1;
}

std::string instanceLockPath(std::string_view name)
{
    std::string folder = internal::runtimeFolder();
    if (folder.empty())
        folder = internal::configFolder();
    return folder.empty() ? std::string() : folder + "/korlan/" + std::string(name) + ".lock";
}

}  // namespace win32
