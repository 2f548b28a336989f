#pragma once

#include <cstdint>

class enNetListener;

// The engine's network transport: datagrams, streams, host lookup and two
// stopwatches. Addresses are IPv4 in host byte order, ports 16-bit. This
// base is the do-nothing transport: sends and opens answer -1, starts
// false, the own address 0, and nothing else happens. The socket layer
// overrides it. A transport leaves the service holder when destroyed, so
// the holder never answers with a dead transport.
class enNetTransport
{
public:
    virtual ~enNetTransport();

    // Bytes sent, or -1.
    virtual int sendDatagram(const char*, int, std::uint32_t, std::uint16_t) { return -1; }
    virtual int broadcastDatagram(const char*, int, std::uint16_t) { return -1; }
    virtual int sendStream(const char*, int, int) { return -1; }
    // True when the connecting worker started; the outcome comes through
    // the listener.
    virtual bool connectStream(std::uint32_t, std::uint16_t, enNetListener*) { return false; }
    virtual void closeConnection(int) {}
    // The bound socket, or -1.
    virtual int openDatagramPort(std::uint16_t, enNetListener*) { return -1; }
    virtual int listenStream(std::uint16_t, enNetListener*) { return -1; }
    virtual void closeSocket(int) {}
    // True when the lookup worker started; the address comes through the listener.
    virtual bool resolveHost(const char*, enNetListener*) { return false; }
    // This machine's address, or 0 when its host name does not resolve.
    virtual std::uint32_t localAddress() { return 0; }
    // This machine's host name; none (null) from the do-nothing transport.
    virtual const char* localHostName() { return nullptr; }
    // "%d.%d.%d.%d" into the buffer; characters written. The do-nothing
    // transport leaves the buffer untouched.
    virtual int formatAddress(std::uint32_t, char*, int) { return 0; }
    virtual void restartClockA() {}
    virtual float clockA() { return 0.0f; }
    virtual void restartClockB() {}
    virtual float clockB() { return 0.0f; }
};
