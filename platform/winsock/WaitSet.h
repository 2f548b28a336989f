// A wait for readable sockets: up to 64 sockets and one wake-up, without a
// time-out. A wait that a signal interrupts goes on waiting.
#pragma once

#include "platform/winsock/WakeUp.h"

#include <array>

namespace winsock {

class WaitSet {
public:
    static constexpr int maxSockets = 64;

    // The socket's slot, or -1 when the set is full.
    int add(int socket);
    void setWakeUp(const WakeUp& wakeUp) { wakeUp_ = wakeUp.valid() ? wakeUp.descriptor() : -1; }
    int count() const { return count_; }
    int socketAt(int slot) const { return slot >= 0 && slot < count_ ? sockets_[slot] : -1; }
    bool full() const { return count_ == maxSockets; }

    // Ready descriptors (above 0), or 0 or less when the wait failed.
    int wait();
    // After a wait: data, an end of stream or an error waits to be read.
    bool readable(int slot) const;
    // After a wait: the socket of the slot is no open descriptor.
    bool invalid(int slot) const;
    bool woken() const { return woken_; }

private:
    std::array<int, maxSockets> sockets_{};
    std::array<short, maxSockets> events_{};
    int count_ = 0;
    int wakeUp_ = -1;
    bool woken_ = false;
};

}  // namespace winsock
