// The high-resolution counter: counts that rise at a fixed frequency from an
// arbitrary origin. By default it reads the host's monotonic clock in
// nanoseconds; a test installs its own clock and moves it by hand. Reading is
// lock-free and safe from any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace win32 {

class PerformanceClock {
public:
    virtual ~PerformanceClock() = default;
    virtual std::int64_t count() const = 0;
    virtual std::int64_t frequency() const = 0;  // counts per second, > 0
};

// A clock that moves only when told to.
class TestClock final : public PerformanceClock {
public:
    explicit TestClock(std::int64_t frequency = 1000, std::int64_t start = 0)
        : frequency_(frequency > 0 ? frequency : 1), count_(start)
    {
    }

    std::int64_t count() const override { return count_.load(); }
    std::int64_t frequency() const override { return frequency_; }
    void set(std::int64_t count) { count_.store(count); }
    void advance(std::int64_t counts) { count_.fetch_add(counts); }

private:
    std::int64_t frequency_;
    std::atomic<std::int64_t> count_;
};

std::int64_t performanceCount();
std::int64_t performanceFrequency();

// Makes the clock current and returns the one it replaces (nullptr for the
// monotonic clock); nullptr brings the monotonic clock back. The clock must
// outlive its time as current.
PerformanceClock* setPerformanceClock(PerformanceClock* clock);

}  // namespace win32
