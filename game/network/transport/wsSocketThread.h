#pragma once

#include "framework/app/wsThread.h"
#include "platform/winsock/WaitSet.h"
#include "platform/winsock/WakeUp.h"

#include <atomic>
#include <memory>

class enNetListener;

// The base of the transport's socket workers (UDP receive, TCP accept, TCP
// connect): the socket the worker owns, its listener, its receive buffer of
// 4096 bytes (reads take at most 4095) and the wake-up that ends its wait.
// The run raises its thread to time-critical priority and closes the socket
// when its loop ends, whether the loop failed, the peer closed or the
// transport stopped it; the transport then joins it. Every derived destructor
// calls finish() first, since the run uses the derived part.
class wsSocketThread : public wsThread
{
public:
    static constexpr int kBufferSize = 4096;
    static constexpr int kReadSize = kBufferSize - 1;

    // A worker without a buffer (none could be had) ends its run at once.
    wsSocketThread(int socket, enNetListener* listener);
    ~wsSocketThread() override;

    // The socket while the worker owns it; -1 once closed.
    int socket() const { return m_socket.load(); }
    bool hasBuffer() const { return m_buffer != nullptr; }
    // True on the worker's own thread, that is inside one of its callbacks.
    bool isCurrentThread() const;
    // Asks the loop to end and wakes its wait; safe from any thread.
    void stop();
    // stop() and join().
    void finish();

protected:
    // The run's opening: false when there is no buffer; otherwise raises the
    // thread's priority and notes it as this worker's.
    bool beginRun();
    // Waits for the set's sockets and the wake-up; false when the loop ends
    // (a failed wait, or a stop). A wake-up without a stop is cleared.
    bool wait(winsock::WaitSet& set);
    void setSocket(int socket) { m_socket.store(socket); }
    // Closes the socket unless it was closed already.
    void closeOwnSocket();
    void wakeUp() { m_wakeUp.signal(); }

    const winsock::WakeUp& wakeUpSignal() const { return m_wakeUp; }
    char* buffer() { return m_buffer.get(); }
    enNetListener* listener() const { return m_listener; }

private:
    std::atomic<int> m_socket;
    enNetListener* m_listener;
    std::unique_ptr<char[]> m_buffer;
    winsock::WakeUp m_wakeUp;
};
