// A descriptor that a waiting thread watches beside its sockets, so another
// thread can end the wait at once: signal() makes it readable until clear().
// An event descriptor, non-blocking and closed on exec.
#pragma once

namespace winsock {

class WakeUp {
public:
    WakeUp();
    WakeUp(const WakeUp&) = delete;
    WakeUp& operator=(const WakeUp&) = delete;
    ~WakeUp();

    // False when the system gave no descriptor; such a wake-up never wakes.
    bool valid() const { return fd_ >= 0; }
    int descriptor() const { return fd_; }
    void signal();
    void clear();

private:
    int fd_;
};

}  // namespace winsock
