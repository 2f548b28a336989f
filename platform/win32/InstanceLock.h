// Keeps a second copy of a program from running: an exclusive lock on a lock
// file, held while the object holds it. The system drops the lock when the
// process ends, so a crash never leaves a stale one, and test and take are one
// step. Programs started from the holder do not inherit the lock.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

class InstanceLock {
public:
    enum class Status {
        Acquired,
        Held,  // another instance holds it
        Failed,  // the lock file could not be made or opened
    };

    InstanceLock() = default;
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;
    ~InstanceLock() { release(); }

    // Makes missing folders above the file. A lock already held by this object is released first.
    Status acquire(const std::string& path);
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Where the lock of a program of this name lives: the user's runtime folder
// ($XDG_RUNTIME_DIR), else the configuration folder of the registry; empty when
// the environment names neither.
std::string instanceLockPath(std::string_view name);

}  // namespace win32
