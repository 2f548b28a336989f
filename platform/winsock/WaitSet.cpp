/*
 * Gathers sockets into numbered slots, polls them together with the optional wake-up, and keeps
 * each slot's result for the queries that follow.
 */
#include "platform/winsock/WaitSet.h"

#include <cerrno>
#include <poll.h>

namespace winsock {

int WaitSet::add(int socket)
{
    if (full())
        return -1;
    sockets_[count_] = socket;
    events_[count_] = 0;
    return count_++;
}

int WaitSet::wait()
{
    std::array<pollfd, maxSockets + 1> entries{};
    for (int slot = 0; slot < count_; ++slot)
        entries[slot] = pollfd{sockets_[slot], POLLIN, 0};
    nfds_t used = static_cast<nfds_t>(count_);
    // The wake-up goes after the last socket, so slot numbers match entry indices and it is found
    // at used - 1.
    if (wakeUp_ >= 0)
        entries[used++] = pollfd{wakeUp_, POLLIN, 0};
    int ready;
    do {
        // With no sockets and no wake-up, this blocks for good.
        ready = ::poll(entries.data(), used, -1);
    } while (ready < 0 && errno == EINTR);
    for (int slot = 0; slot < count_; ++slot)
        events_[slot] = entries[slot].revents;
    woken_ = wakeUp_ >= 0 && (entries[used - 1].revents & POLLIN) != 0;
    return ready;
}

bool WaitSet::readable(int slot) const
{
    return slot >= 0 && slot < count_ && (events_[slot] & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool WaitSet::invalid(int slot) const
{
    return slot >= 0 && slot < count_ && (events_[slot] & POLLNVAL) != 0;
}

}  // namespace winsock
