/*
 * Carries one outgoing connection through its whole life on one thread: open, connect, report,
 * read, close. The socket stays a local of run() until the connect has succeeded, so the earlier
 * exits close it themselves and socket() shows no number before then.
 */
#include "game/network/transport/wsTcpConnectThread.h"

#include "core/services/enNetListener.h"
#include "platform/winsock/Socket.h"

wsTcpConnectThread::wsTcpConnectThread(std::uint32_t address, std::uint16_t port, enNetListener* listener)
    : wsSocketThread(winsock::noSocket, listener), m_address(address), m_port(port)
{
}

void wsTcpConnectThread::run()
{
    if (!beginRun())
        return;
    const int socket = winsock::openStreamSocket();
    if (socket == winsock::noSocket)
    {
        listener()->onConnected(kNoSocketMade);
        return;
    }
    const winsock::ConnectResult result = winsock::connectSocket(socket, m_address, m_port, wakeUpSignal());
    if (result != winsock::ConnectResult::Connected)
    {
        winsock::closeSocket(socket);
        if (result == winsock::ConnectResult::Failed)
            listener()->onConnected(kConnectFailed);
        return;
    }
    // Known by its number only now that the caller is told it.
    setSocket(socket);
    listener()->onConnected(socket);
    readConnection();
    closeOwnSocket();
}

void wsTcpConnectThread::readConnection()
{
    while (!stopRequested)
    {
        const int socket = this->socket();
        winsock::WaitSet set;
        const int slot = set.add(socket);
        if (!wait(set) || set.invalid(slot))
            return;
        // A wake-up without a stop ends the wait with nothing to read; reading now could block.
        if (!set.readable(slot))
            continue;
        const int length = winsock::receiveFromStream(socket, buffer(), kReadSize);
        if (length <= 0)
        {
            // The socket is closed after this returns, so a callback that closes the number still
            // finds this worker by it.
            listener()->onClosed(socket);
            return;
        }
        listener()->onData(buffer(), length, m_address);
    }
}
