/*
 * Runs each open port, connection and lookup on a worker thread of its own and keeps the workers
 * in four lists. A socket number is the caller's handle: closing one searches the lists for the
 * worker that holds it, then asks the acceptors for a client of that number. One lock guards the
 * lists and the broadcast companions; workers that may still be in a callback are joined with it
 * released, because that callback may need it. Datagram sends use no worker, just a socket opened
 * for the one call.
 */
#include "game/network/transport/wsWinsockTransport.h"

#include "core/services/enNetListener.h"
#include "game/network/transport/wsHostLookupThread.h"
#include "game/network/transport/wsTcpAcceptThread.h"
#include "game/network/transport/wsTcpConnectThread.h"
#include "game/network/transport/wsUdpReceiveThread.h"
#include "platform/winsock/NameService.h"
#include "platform/winsock/Socket.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string>

namespace
{

constexpr std::uint32_t kLoopbackNet = 0x7F000000u; // 127.0.0.0/8
constexpr std::uint32_t kLoopbackMask = 0xFF000000u;

bool isLoopback(std::uint32_t address)
{
    return (address & kLoopbackMask) == kLoopbackNet;
}

bool validSend(const char* data, int length)
{
    // Null data is accepted with length 0, which sends an empty datagram.
    return length >= 0 && (data != nullptr || length == 0);
}

// Call with the transport's lock held. There are three outcomes: the worker, now off the list and
// the caller's to finish; null with ownWorker set, when a callback closes its own socket; null
// with ownWorker untouched, when no worker here holds the number.
template <class Worker>
std::shared_ptr<wsSocketThread> takeFrom(std::vector<std::shared_ptr<Worker>>& list, int socket, bool& ownWorker)
{
    const auto found = std::find_if(list.begin(), list.end(), [socket](const auto& w) { return w->socket() == socket; });
    if (found == list.end())
        return nullptr;
    if ((*found)->isCurrentThread())
    {
        // It cannot wait for itself: its loop ends, and its socket closes,
        // when the callback returns; it stays listed until the transport dies.
        (*found)->stopRequested = true;
        ownWorker = true;
        return nullptr;
    }
    std::shared_ptr<wsSocketThread> worker = *found;
    list.erase(found);
    return worker;
}

// A worker whose run has ended is joined at once; the calling worker's own
// run has not ended, so it is never among them.
template <class Worker>
void dropEnded(std::vector<std::shared_ptr<Worker>>& list)
{
    const auto ended = std::partition(list.begin(), list.end(), [](const auto& w) { return w->running.load(); });
    for (auto it = ended; it != list.end(); ++it)
        (*it)->join();
    list.erase(ended, list.end());
}

} // namespace

wsWinsockTransport::wsWinsockTransport(std::uint32_t bindAddress) : m_bindAddress(bindAddress) {}

// The closing flag and the swaps share one lock, so a worker is either listed before the swap and
// ended here, or refused by startWorker() after it. The stops and joins work on the local lists
// with the lock released: a callback still running may be waiting for that lock, and joining its
// thread while holding it would hang both.
wsWinsockTransport::~wsWinsockTransport()
{
    List<wsUdpReceiveThread> udpReceivers;
    List<wsTcpAcceptThread> acceptors;
    List<wsHostLookupThread> lookups;
    List<wsTcpConnectThread> connectors;
    {
        std::lock_guard lock(m_lock);
        m_closing = true; // a callback that asks for a worker now is refused
        udpReceivers.swap(m_udpReceivers);
        acceptors.swap(m_acceptors);
        lookups.swap(m_lookups);
        connectors.swap(m_connectors);
    }
    // Every socket worker is woken first, so they wind down together.
    for (const auto& worker : udpReceivers)
        worker->stop();
    for (const auto& worker : acceptors)
        worker->stop();
    for (const auto& worker : connectors)
        worker->stop();
    for (const auto& worker : udpReceivers)
        worker->finish();
    for (const auto& worker : acceptors)
        worker->finish();
    // Lookups got no stop above, since nothing can wake the resolver; this waits for its answer.
    for (const auto& worker : lookups)
        worker->join();
    for (const auto& worker : connectors)
        worker->finish();
}

// Needs the lock held by the caller. It sweeps lookups and connectors, whose runs end by
// themselves after an answer or a closed connection; receivers and acceptors stay listed and
// counted.
void wsWinsockTransport::dropEndedWorkers()
{
    dropEnded(m_lookups);
    dropEnded(m_connectors);
}

int wsWinsockTransport::workerCount()
{
    std::lock_guard lock(m_lock);
    dropEndedWorkers();
    return static_cast<int>(m_udpReceivers.size() + m_acceptors.size() + m_lookups.size() + m_connectors.size());
}

template <class Worker>
bool wsWinsockTransport::startWorker(List<Worker>& list, const std::shared_ptr<Worker>& worker)
{
    // The lock spans the start and the listing. A new worker's callback that closes its own socket
    // at once has to wait here, and then finds the worker in the list.
    std::lock_guard lock(m_lock);
    dropEndedWorkers();
    if (m_closing || !worker->start())
        return false;
    list.push_back(worker);
    return true;
}

// Takes over the socket: it belongs to the worker once started, and is closed here when the start
// is refused. The caller must not close it after a -1.
template <class Worker>
int wsWinsockTransport::watchPort(List<Worker>& list, int socket, enNetListener* listener)
{
    auto worker = std::make_shared<Worker>(socket, listener);
    // Started all the same: its run ends at once.
    if (!worker->hasBuffer())
        listener->onFailure();
    if (!startWorker(list, worker))
    {
        // The run is what closes a worker's socket, and it never began.
        winsock::closeSocket(socket);
        return -1;
    }
    return socket;
}

// Needs the lock held by the caller. A set ownWorker ends the search just as a found worker does,
// since null alone would read as "not found" and send the caller on to the acceptors' clients.
std::shared_ptr<wsSocketThread> wsWinsockTransport::takeWorker(int socket, bool& ownWorker)
{
    ownWorker = false;
    std::shared_ptr<wsSocketThread> worker = takeFrom(m_udpReceivers, socket, ownWorker);
    if (!worker && !ownWorker)
        worker = takeFrom(m_acceptors, socket, ownWorker);
    if (!worker && !ownWorker)
        worker = takeFrom(m_connectors, socket, ownWorker);
    return worker;
}

int wsWinsockTransport::openBound(bool stream, std::uint16_t port)
{
    const int socket = stream ? winsock::openStreamSocket() : winsock::openDatagramSocket();
    if (socket == winsock::noSocket)
        return -1;
    // A listening port may be taken again while closed connections linger;
    // a datagram port never, so a second game on the same address fails to bind.
    if (stream)
        winsock::allowAddressReuse(socket);
    // The reuse option above counts for a bind that follows it, so it has to come first. A bind
    // address of 0 takes every interface.
    if (!winsock::bindSocket(socket, m_bindAddress, port))
    {
        winsock::closeSocket(socket);
        return -1;
    }
    return socket;
}

// Opens, uses and closes a socket for each send, so sending needs no open port and shares no state
// with the workers. Returns -1 when any step before the send fails, otherwise what the send
// returned.
int wsWinsockTransport::sendOnce(const char* data, int length, std::uint32_t address, std::uint16_t port,
                                 bool broadcast)
{
    if (!validSend(data, length))
        return -1;
    const int socket = winsock::openDatagramSocket();
    if (socket == winsock::noSocket)
        return -1;
    int sent = -1;
    // Binding makes the datagram leave from the configured address; port 0 lets the system pick a
    // free one. Without a configured address the system chooses both when sending.
    const bool bound = m_bindAddress == 0 || winsock::bindSocket(socket, m_bindAddress, 0);
    // A socket may not send to the broadcast address until it has been given permission.
    if (bound && (!broadcast || winsock::allowBroadcast(socket)))
        sent = winsock::sendDatagram(socket, data, length, address, port);
    winsock::closeSocket(socket);
    return sent;
}

int wsWinsockTransport::sendDatagram(const char* data, int length, std::uint32_t address, std::uint16_t port)
{
    return sendOnce(data, length, address, port, false);
}

int wsWinsockTransport::broadcastDatagram(const char* data, int length, std::uint16_t port)
{
    return sendOnce(data, length, winsock::broadcastAddress, port, true);
}

int wsWinsockTransport::sendStream(const char* data, int length, int socket)
{
    if (!validSend(data, length) || socket < 0)
        return -1;
    return winsock::sendOnStream(socket, data, length);
}

// True means that the worker was started, not that the connection stands; that comes later through
// onConnected, on the worker's thread.
bool wsWinsockTransport::connectStream(std::uint32_t address, std::uint16_t port, enNetListener* listener)
{
    assert(listener);
    if (!listener)
        return false;
    auto worker = std::make_shared<wsTcpConnectThread>(address, port, listener);
    if (!worker->hasBuffer())
        listener->onFailure();
    return startWorker(m_connectors, worker);
}

void wsWinsockTransport::closeConnection(int socket)
{
    closeSocket(socket);
}

int wsWinsockTransport::openDatagramPort(std::uint16_t port, enNetListener* listener)
{
    assert(listener);
    if (!listener)
        return -1;
    const int socket = openBound(false, port);
    if (socket < 0)
        return -1;
    // The companion for broadcasts is an extra: when it cannot be had, the port stays open and its
    // number is returned all the same. With bind address 0 none is made.
    const int watched = watchPort(m_udpReceivers, socket, listener);
    if (watched >= 0 && m_bindAddress != 0)
        hearBroadcasts(watched, port, listener);
    return watched;
}

// Opens a second socket on the same port, bound to the broadcast address and feeding the same
// listener. The caller is not told its number; the map ties it to the main socket, so that closing
// that one ends both.
void wsWinsockTransport::hearBroadcasts(int socket, std::uint16_t port, enNetListener* listener)
{
    const int companion = winsock::openDatagramSocket();
    if (companion == winsock::noSocket)
        return;
    // Every program of the host that hears broadcasts shares the address.
    if (!winsock::allowAddressReuse(companion) || !winsock::bindSocket(companion, winsock::broadcastAddress, port))
    {
        winsock::closeSocket(companion);
        return;
    }
    // On failure watchPort() has closed the companion already.
    if (watchPort(m_udpReceivers, companion, listener) < 0)
        return;
    std::lock_guard lock(m_lock);
    m_broadcastListeners[socket] = companion;
}

int wsWinsockTransport::listenStream(std::uint16_t port, enNetListener* listener)
{
    assert(listener);
    if (!listener)
        return -1;
    const int socket = openBound(true, port);
    if (socket < 0)
        return -1;
    if (!winsock::listenOn(socket, kListenBacklog))
    {
        winsock::closeSocket(socket);
        return -1;
    }
    return watchPort(m_acceptors, socket, listener);
}

// Ends whatever stands behind the number, in this order: its broadcast companion, the worker that
// owns it, or a client of one of the acceptors. Called from the owning worker's callback it just
// asks the loop to end and returns; from another thread it returns after that worker is joined.
void wsWinsockTransport::closeSocket(int socket)
{
    if (socket < 0)
        return;
    int companion = -1;
    {
        std::lock_guard lock(m_lock);
        if (const auto found = m_broadcastListeners.find(socket); found != m_broadcastListeners.end())
        {
            companion = found->second;
            m_broadcastListeners.erase(found);
        }
    }
    // Called with the lock released, since the inner call takes it again and may join a worker
    // whose callback wants it.
    if (companion >= 0)
        closeSocket(companion);
    bool ownWorker = false;
    std::shared_ptr<wsSocketThread> worker;
    // A copy of the list, so the acceptors can be asked without the lock. closeClient() waits for
    // an acceptor's running callback, and that callback may itself be waiting for the transport's
    // lock. The shared pointers keep each acceptor alive meanwhile.
    List<wsTcpAcceptThread> acceptors;
    {
        std::lock_guard lock(m_lock);
        worker = takeWorker(socket, ownWorker);
        if (!worker && !ownWorker)
            acceptors = m_acceptors;
    }
    if (worker)
    {
        // The worker closes its socket as its loop ends; after the join no
        // callback of it can run.
        worker->finish();
        return;
    }
    for (const auto& acceptor : acceptors)
    {
        if (acceptor->closeClient(socket))
            return;
    }
    // Otherwise a number the transport does not hold (never handed out, or
    // closed already): it is left alone, as it may by now name another file.
}

bool wsWinsockTransport::resolveHost(const char* name, enNetListener* listener)
{
    assert(listener);
    if (!listener)
        return false;
    // A null name is passed on as it is: the worker starts and answers with onFailure, so true
    // says just that an answer will come.
    return startWorker(m_lookups, std::make_shared<wsHostLookupThread>(name, listener));
}

// Takes the configured address first, then the one the host's own name resolves to. When that is
// loopback, which other machines cannot reach, the first interface address that is neither 0 nor
// loopback replaces it; with none, the loopback address is returned after all. 0 means that the
// name gave no address.
std::uint32_t wsWinsockTransport::localAddress()
{
    if (m_bindAddress != 0)
        return m_bindAddress;
    winsock::NameService& names = winsock::nameService();
    const std::string host = names.hostName();
    const std::uint32_t address = host.empty() ? 0 : names.resolve(host.c_str());
    if (address == 0 || !isLoopback(address))
        return address;
    for (std::uint32_t candidate : names.interfaceAddresses())
    {
        if (candidate != 0 && !isLoopback(candidate))
            return candidate;
    }
    return address;
}

// The text lies in a member buffer: the pointer lasts as long as the transport, and the next call
// overwrites what it points to. Longer names are cut at kHostNameLength, so the buffer needs one
// character more for the end.
const char* wsWinsockTransport::localHostName()
{
    const std::string host = winsock::nameService().hostName();
    const std::size_t length = std::min(host.size(), kHostNameLength);
    std::copy_n(host.begin(), length, m_hostName.begin());
    m_hostName[length] = '\0';
    return m_hostName.data();
}

int wsWinsockTransport::formatAddress(std::uint32_t address, char* buffer, int size)
{
    if (buffer == nullptr || size <= 0)
        return 0;
    const int length = std::snprintf(buffer, static_cast<std::size_t>(size), "%d.%d.%d.%d",
                                     static_cast<int>(address >> 24 & 0xFF), static_cast<int>(address >> 16 & 0xFF),
                                     static_cast<int>(address >> 8 & 0xFF), static_cast<int>(address & 0xFF));
    return std::clamp(length, 0, size - 1);
}
