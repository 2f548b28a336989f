#pragma once

#include <cstdint>

// What a network transport tells its user. The transport calls these on
// its worker threads, so an implementation guards its own state. Addresses
// are IPv4 in host byte order.
class enNetListener
{
public:
    virtual ~enNetListener() = default;

    // Bytes arrived; the buffer is the worker's and valid only during the call.
    virtual void onData(const char* buffer, int length, std::uint32_t sender) = 0;
    // A TCP client was accepted; true keeps it, false has the worker close it.
    virtual bool onAccept(std::uint32_t address, int socket) = 0;
    virtual void onClosed(int socket) = 0;
    // A socket number, -1 when no socket could be made, -2 when the
    // connection failed.
    virtual void onConnected(int socket) = 0;
    // 0 when the name does not resolve.
    virtual void onResolved(std::uint32_t address) = 0;
    // The worker has no receive buffer, or no host name to look up.
    virtual void onFailure() = 0;
};
