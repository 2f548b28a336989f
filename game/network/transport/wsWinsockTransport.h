#pragma once

#include "core/services/enNetTransport.h"
#include "game/network/transport/wsStopwatch.h"

#include <array>
#include <map>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class wsHostLookupThread;
class wsSocketThread;
class wsTcpAcceptThread;
class wsTcpConnectThread;
class wsUdpReceiveThread;

// The engine's network transport on the host's IPv4 sockets. Each datagram
// goes on a socket of its own; a bound port, a listening port, a connection
// and a host lookup each get a worker thread that calls the listener. A
// worker stays listed until its socket is closed through the transport
// (which returns only after the worker has ended, so no callback follows and
// the caller may free its listener) or until the transport dies (which stops
// and joins them all); lookups and connections that have ended by themselves
// are joined and dropped when the next worker starts, so repeated attempts
// do not pile up. A listener may call the transport from its callbacks,
// also to close its own socket; it must not destroy the transport there, nor
// hold a lock that its callbacks take while it closes a socket.
// With a bind address, the datagram and listening ports and every datagram
// sent bind to it, and it is this machine's address, so that two programs on
// one machine each own a port 22222 (connections to other hosts stay unbound).
// A bound datagram port then hears broadcasts through a second socket on the
// broadcast address and the same port, which closes with it: machines bound
// to addresses of one host still find each other by broadcast.
// All operations run on the game thread, except connectStream, which a
// lookup's callback may call; the transport lock guards the worker lists.
class wsWinsockTransport : public enNetTransport
{
public:
    static constexpr int kListenBacklog = 16;
    static constexpr std::size_t kHostNameLength = 255; // characters

    // Address 0: every interface.
    explicit wsWinsockTransport(std::uint32_t bindAddress = 0);
    ~wsWinsockTransport() override;

    wsWinsockTransport(const wsWinsockTransport&) = delete;
    wsWinsockTransport& operator=(const wsWinsockTransport&) = delete;

    int sendDatagram(const char* data, int length, std::uint32_t address, std::uint16_t port) override;
    int broadcastDatagram(const char* data, int length, std::uint16_t port) override;
    int sendStream(const char* data, int length, int socket) override;
    bool connectStream(std::uint32_t address, std::uint16_t port, enNetListener* listener) override;
    void closeConnection(int socket) override;
    int openDatagramPort(std::uint16_t port, enNetListener* listener) override;
    int listenStream(std::uint16_t port, enNetListener* listener) override;
    void closeSocket(int socket) override;
    bool resolveHost(const char* name, enNetListener* listener) override;
    // The bind address when one is set; otherwise the first address of this
    // machine's host name, or when that is a loopback address (as hosts files
    // often map the name) the first interface address that is not, so that
    // peers can reach the game; 0 when the name does not resolve.
    std::uint32_t localAddress() override;
    // This machine's host name, in a buffer that the next call overwrites.
    const char* localHostName() override;
    int formatAddress(std::uint32_t address, char* buffer, int size) override;
    void restartClockA() override { m_clockA.restart(); }
    float clockA() override { return m_clockA.seconds(); }
    void restartClockB() override { m_clockB.restart(); }
    float clockB() override { return m_clockB.seconds(); }

    std::uint32_t bindAddress() const { return m_bindAddress; }
    // Workers listed, after the ended lookups and connections are dropped.
    int workerCount();

private:
    template <class Worker>
    using List = std::vector<std::shared_ptr<Worker>>;

    // A new socket bound to the bind address and the port, or -1.
    int openBound(bool stream, std::uint16_t port);
    // The bound port's second socket on the broadcast address, fed to the same listener.
    void hearBroadcasts(int socket, std::uint16_t port, enNetListener* listener);
    int sendOnce(const char* data, int length, std::uint32_t address, std::uint16_t port, bool broadcast);
    // Starts the worker and lists it, unless the transport is closing; false when it did not start.
    template <class Worker>
    bool startWorker(List<Worker>& list, const std::shared_ptr<Worker>& worker);
    // A worker for the opened port's socket, started and listed: the socket,
    // or -1 (the socket closed) when it did not start.
    template <class Worker>
    int watchPort(List<Worker>& list, int socket, enNetListener* listener);
    // Under the lock: joins and drops the lookups and connections whose run has ended.
    void dropEndedWorkers();
    // Takes the worker that owns the socket out of its list (none when the
    // socket is no worker's, or when it is the calling worker's own).
    std::shared_ptr<wsSocketThread> takeWorker(int socket, bool& ownWorker);

    mutable std::mutex m_lock;
    bool m_closing = false;
    List<wsUdpReceiveThread> m_udpReceivers;
    List<wsTcpAcceptThread> m_acceptors;
    List<wsHostLookupThread> m_lookups;
    List<wsTcpConnectThread> m_connectors;

    wsStopwatch m_clockA;
    wsStopwatch m_clockB;
    std::uint32_t m_bindAddress;
    std::map<int, int> m_broadcastListeners; // a bound datagram port's socket -> its broadcast socket
    std::array<char, kHostNameLength + 1> m_hostName{};
};
