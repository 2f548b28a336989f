/*
 * Gives the socket workers their common start, wait and stop. A derived run calls beginRun()
 * first, wait() in each round of its loop and closeOwnSocket() at its end.
 */
#include "game/network/transport/wsSocketThread.h"

#include "platform/win32/Thread.h"
#include "platform/winsock/Socket.h"

#include <new>

namespace
{

// One per thread and null outside a worker, so isCurrentThread() needs no lock.
thread_local const wsSocketThread* tCurrentWorker = nullptr;

} // namespace

wsSocketThread::wsSocketThread(int socket, enNetListener* listener)
    : m_socket(socket), m_listener(listener), m_buffer(new (std::nothrow) char[kBufferSize])
{
}

wsSocketThread::~wsSocketThread()
{
    finish();
}

bool wsSocketThread::isCurrentThread() const
{
    return tCurrentWorker == this;
}

void wsSocketThread::stop()
{
    // The flag goes before the signal: woken the other way round, the worker could find no stop,
    // clear the signal and wait again.
    stopRequested = true;
    m_wakeUp.signal();
}

void wsSocketThread::finish()
{
    if (isCurrentThread())
        return; // a worker cannot wait for itself
    stop();
    join();
}

bool wsSocketThread::beginRun()
{
    if (!m_buffer)
        return false;
    tCurrentWorker = this;
    // Refused where the host does not allow it; the worker then runs as it is.
    win32::setCurrentThreadPriority(win32::ThreadPriority::TimeCritical);
    return true;
}

bool wsSocketThread::wait(winsock::WaitSet& set)
{
    set.setWakeUp(m_wakeUp);
    const int ready = set.wait();
    if (stopRequested || ready <= 0)
        return false;
    if (set.woken())
        m_wakeUp.clear();
    return true;
}

void wsSocketThread::closeOwnSocket()
{
    // The exchange hands the number to one caller, so a second call cannot close it again.
    winsock::closeSocket(m_socket.exchange(winsock::noSocket));
}
