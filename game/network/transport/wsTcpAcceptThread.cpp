/*
 * Serves a listening socket and its clients from one thread, with a wait set built anew in each
 * round. The client lock is held while the set is filled and while callbacks run, but not during
 * the wait, which lets closeClient() in from other threads. Closed clients are marked rather than
 * removed, so an index taken before the wait still fits after it.
 */
#include "game/network/transport/wsTcpAcceptThread.h"

#include "core/services/enNetListener.h"
#include "platform/winsock/Socket.h"

void wsTcpAcceptThread::run()
{
    if (!beginRun())
        return;
    while (!stopRequested)
    {
        winsock::WaitSet set;
        const int listening = set.add(socket());
        // Slot k + 1 of the set watches client watched[k].
        std::vector<std::size_t> watched;
        {
            std::lock_guard lock(m_clientsLock);
            // Clients that find the set full go unwatched until earlier entries close and leave
            // room.
            for (std::size_t i = 0; i < m_clients.size() && !set.full(); ++i)
            {
                if (m_clients[i].socket != winsock::noSocket)
                {
                    set.add(m_clients[i].socket);
                    watched.push_back(i);
                }
            }
        }
        if (!wait(set) || set.invalid(listening))
            break;

        std::lock_guard lock(m_clientsLock);
        if (set.readable(listening))
            acceptOne();
        // The stop flag is tested between clients, so a stop asked for in one callback keeps the
        // rest of the round from being read.
        for (std::size_t k = 0; k < watched.size() && !stopRequested; ++k)
        {
            const int slot = static_cast<int>(k) + 1;
            const int polled = set.socketAt(slot);
            // A callback may have closed it meanwhile.
            if (set.readable(slot) && m_clients[watched[k]].socket == polled)
                readClient(watched[k], polled);
        }
    }
    closeAll();
    closeOwnSocket();
}

void wsTcpAcceptThread::acceptOne()
{
    std::uint32_t address = 0;
    const int client = winsock::acceptClient(socket(), address);
    if (client == winsock::noSocket)
        return;
    // The client is listed after onAccept has returned true, so closeClient() does not find it
    // during that callback; returning false is the way to refuse it.
    if (listener()->onAccept(address, client))
        m_clients.push_back({client, address});
    else
        winsock::closeSocket(client);
}

void wsTcpAcceptThread::readClient(std::size_t index, int socket)
{
    const int length = winsock::receiveFromStream(socket, buffer(), kReadSize);
    if (length > 0)
    {
        listener()->onData(buffer(), length, m_clients[index].address);
        return;
    }
    // The socket is still open during this callback, so its number cannot yet have passed to a new
    // connection.
    listener()->onClosed(socket);
    // Unless the callback closed it already.
    if (m_clients[index].socket == socket)
    {
        winsock::closeSocket(socket);
        m_clients[index].socket = winsock::noSocket;
    }
}

void wsTcpAcceptThread::closeAll()
{
    std::lock_guard lock(m_clientsLock);
    for (Client& client : m_clients)
    {
        winsock::closeSocket(client.socket);
        client.socket = winsock::noSocket;
    }
}

bool wsTcpAcceptThread::closeClient(int socket)
{
    if (socket == winsock::noSocket)
        return false;
    std::lock_guard lock(m_clientsLock);
    for (Client& client : m_clients)
    {
        if (client.socket == socket)
        {
            winsock::closeSocket(socket);
            client.socket = winsock::noSocket;
            wakeUp(); // the wait drops it from its set
            return true;
        }
    }
    return false;
}
