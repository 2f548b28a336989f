/*
 * Reads one datagram per round and calls the listener on this same thread, so a slow callback
 * delays the next read. The socket is closed once the loop is left.
 */
#include "game/network/transport/wsUdpReceiveThread.h"

#include "core/services/enNetListener.h"
#include "platform/winsock/Socket.h"

void wsUdpReceiveThread::run()
{
    if (!beginRun())
        return;
    while (!stopRequested)
    {
        winsock::WaitSet set;
        const int slot = set.add(socket());
        if (!wait(set) || set.invalid(slot))
            break;
        if (!set.readable(slot))
            continue;
        std::uint32_t sender = 0;
        const int length = winsock::receiveDatagram(socket(), buffer(), kReadSize, sender);
        if (length > 0)
            listener()->onData(buffer(), length, sender);
    }
    closeOwnSocket();
}
