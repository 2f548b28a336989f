/*
 * Holds one process-wide set of switches, guarded by m_mutex, that graph code consults through
 * take, paced and waitForStreamRelease. Changes that may let a held stream go on notify
 * m_released.
 */
#include "platform/dshow/dshowMachine.h"

dshowMachine& dshowMachine::current()
{
    // Never deleted, so threads still running while statics are destroyed can use it.
    static dshowMachine* machine = new dshowMachine;
    return *machine;
}

void dshowMachine::reset()
{
    std::lock_guard lock(m_mutex);
    m_codes.fill(dshowError::Ok);
    m_remaining.fill(0);
    m_paced = true;
    m_held = false;
    m_passing = 0;
    m_last.reset();
    m_released.notify_all();
}

void dshowMachine::fail(dshowOp op, dshowResult code, int times)
{
    std::lock_guard lock(m_mutex);
    m_codes[static_cast<std::size_t>(op)] = code;
    m_remaining[static_cast<std::size_t>(op)] = times;
}

dshowResult dshowMachine::take(dshowOp op)
{
    std::lock_guard lock(m_mutex);
    const auto index = static_cast<std::size_t>(op);
    int& remaining = m_remaining[index];
    if (remaining == 0)
        return dshowError::Ok;
    // A count of 1 fails one call and then answers Ok; a negative count is never lowered, so it
    // lasts until reset() or another fail().
    if (remaining > 0)
        --remaining;
    return m_codes[index];
}

void dshowMachine::setPaced(bool paced)
{
    std::lock_guard lock(m_mutex);
    m_paced = paced;
}

bool dshowMachine::paced()
{
    std::lock_guard lock(m_mutex);
    return m_paced;
}

void dshowMachine::setLastGraph(const std::shared_ptr<dshowGraph>& graph)
{
    std::lock_guard lock(m_mutex);
    m_last = graph;
}

std::shared_ptr<dshowGraph> dshowMachine::lastGraph()
{
    std::lock_guard lock(m_mutex);
    return m_last.lock();
}

void dshowMachine::holdStreams(bool held)
{
    std::lock_guard lock(m_mutex);
    m_held = held;
    m_released.notify_all();
}

void dshowMachine::passFrames(int frames)
{
    std::lock_guard lock(m_mutex);
    m_passing += frames;
    m_released.notify_all();
}

void dshowMachine::waitForStreamRelease(const std::function<bool()>& stopped)
{
    std::unique_lock lock(m_mutex);
    // stopped() runs with m_mutex held, so it must not call back into this class.
    m_released.wait(lock, [&] { return !m_held || m_passing > 0 || stopped(); });
    // A pass is spent just by a held stream that goes on, not by one told to stop.
    if (m_held && m_passing > 0 && !stopped())
        --m_passing;
}

void dshowMachine::wakeStreams()
{
    std::lock_guard lock(m_mutex);
    m_released.notify_all();
}
