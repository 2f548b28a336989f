/*
 * The flag under the mutex remembers a signal nobody waited for; several signals before a wait
 * count as one.
 */
#include "platform/dsound/dsEvent.h"

void dsEvent::signal()
{
    {
        std::lock_guard lock(m_mutex);
        m_signalled = true;
    }
    m_changed.notify_one();
}

void dsEvent::wait()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_signalled; });
    m_signalled = false;
}

bool dsEvent::tryWait()
{
    std::lock_guard lock(m_mutex);
    const bool was = m_signalled;
    m_signalled = false;
    return was;
}
