#include "platform/winsock/WakeUp.h"

#include <cstdint>
#include <sys/eventfd.h>
#include <unistd.h>

namespace winsock {

WakeUp::WakeUp() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

WakeUp::~WakeUp()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void WakeUp::signal()
{
    if (fd_ < 0)
        return;
    const std::uint64_t one = 1;
    // A full counter already wakes; nothing is lost when the write fails.
    [[maybe_unused]] const ssize_t written = ::write(fd_, &one, sizeof one);
}

void WakeUp::clear()
{
    if (fd_ < 0)
        return;
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(fd_, &count, sizeof count);
}

}  // namespace winsock
