/*
 * Runs one registration exchange split between two sides. The listener callbacks record under
 * m_lock what happened, and update acts on it in later steps: it sends the registration once a
 * connect has been reported, then parses the collected bytes until a reply is whole. Freeing
 * follows the same split: release deletes at once unless a lookup or connect still owes a report,
 * and then reportArrived decides whether the callback or the end of the connect call deletes.
 */
#include "game/network/lobby/gaLobbyConnection.h"

#include "core/broker/enBroker.h"
#include "core/files/enByteReader.h"
#include "core/services/enNetTransport.h"
#include "core/services/enNetTransportService.h"
#include "game/network/play/gaNetworkManager.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr const char* kLobbyConnectionConnectKey = "Internet/Connect";
constexpr const char* kTransportKey = "Internet/transport";
constexpr std::uint8_t kRegistrationTag = 1;

void putAddress(std::uint8_t* bytes, std::uint32_t address)
{
    bytes[0] = static_cast<std::uint8_t>(address >> 24);
    bytes[1] = static_cast<std::uint8_t>(address >> 16);
    bytes[2] = static_cast<std::uint8_t>(address >> 8);
    bytes[3] = static_cast<std::uint8_t>(address);
}
} // namespace

void gaLobbyConnection::Release::operator()(gaLobbyConnection* connection) const
{
    if (connection != nullptr)
        connection->release();
}

gaLobbyConnection::Handle gaLobbyConnection::make(gaNetworkManager* manager)
{
    // The constructor is private, so std::make_unique could not reach it.
    return Handle(new gaLobbyConnection(manager));
}

gaLobbyConnection::gaLobbyConnection(gaNetworkManager* manager) : m_manager(manager) {}

void gaLobbyConnection::start()
{
    m_transport = &enNetTransportService::instance().getTransport();
    enBroker::instance().setBool(enName(kLobbyConnectionConnectKey), false);
    {
        // Set before the lookup is asked for, since its report may come on another thread before
        // resolveHost returns. The lock is let go before that call because the callbacks take it
        // too.
        std::lock_guard lock(m_lock);
        m_awaitingReport = true;
    }
    const std::string host = gaLobbySettings::current().host;
    if (!m_transport->resolveHost(host.c_str(), this))
    {
        // A lookup that could not start is taken to owe no report, so release may free the
        // connection at once.
        std::lock_guard lock(m_lock);
        m_awaitingReport = false;
        m_finished = true;
    }
}

std::array<std::uint8_t, gaLobbyConnection::kRegistrationSize> gaLobbyConnection::registration(
    std::uint32_t address, const std::array<std::uint8_t, gaLobbySettings::kMarkerLength>& marker,
    std::int32_t transport)
{
    std::array<std::uint8_t, kRegistrationSize> bytes{};
    bytes[0] = kRegistrationTag;
    putAddress(&bytes[1], address);
    std::copy(marker.begin(), marker.end(), bytes.begin() + 5);
    bytes[9] = static_cast<std::uint8_t>(transport & 0xFF);
    return bytes; // bytes 10 and 11 stay 0
}

std::optional<std::uint32_t> gaLobbyConnection::readReply(std::span<const std::uint8_t> reply)
{
    enByteReader reader(reply);
    if (reader.u8() != kReplyTag)
        return std::nullopt;
    std::array<std::uint8_t, 4> address{};
    if (!reader.bytes(address.data(), address.size()))
        return std::nullopt;
    // {1, 200, 1, 2, 3} gives 0xC8010203. The bytes are widened first, as a promoted int would
    // shift a set top bit into its sign.
    return static_cast<std::uint32_t>(address[0]) << 24 | static_cast<std::uint32_t>(address[1]) << 16 |
           static_cast<std::uint32_t>(address[2]) << 8 | address[3];
}

void gaLobbyConnection::update()
{
    enBroker& broker = enBroker::instance();
    std::unique_lock lock(m_lock);
    // Does not return here: a reply that arrived before the close is still read below.
    if (m_finished)
        broker.setBool(enName(kLobbyConnectionConnectKey), true);
    if (!m_registrationSent && m_connected)
    {
        m_registrationSent = true;
        // Copied under the lock, as onClosed may reset m_socket once it is let go.
        const int socket = m_socket;
        lock.unlock();
        sendRegistration(socket);
        return;
    }
    if (m_replyTaken || m_replyCount == 0)
        return;
    // Looked at again in a later step while it is short: more may come.
    const std::optional<std::uint32_t> address =
        readReply(std::span<const std::uint8_t>(m_reply.data(), std::min<std::size_t>(m_replyCount, kReplySize)));
    // Waiting helps a short reply only. onData just appends, so a wrong first byte stays wrong and
    // such an exchange ends through m_finished.
    if (!address)
        return;
    // Makes later updates return early above, so the address is handed over once.
    m_replyTaken = true;
    lock.unlock();
    gaNetworkManager& manager = m_manager != nullptr ? *m_manager : gaNetworkManager::instance();
    manager.setPublicAddress(*address);
    broker.setBool(enName(kLobbyConnectionConnectKey), true);
}

void gaLobbyConnection::sendRegistration(int socket)
{
    const auto bytes = registration(m_transport->localAddress(), gaLobbySettings::current().marker,
        enBroker::instance().getInt(enName(kTransportKey)));
    std::copy(bytes.begin(), bytes.end(), m_send.begin());
    m_transport->sendStream(reinterpret_cast<const char*>(m_send.data()), static_cast<int>(bytes.size()), socket);
}

void gaLobbyConnection::onData(const char* buffer, int length, std::uint32_t)
{
    if (buffer == nullptr || length <= 0)
        return;
    std::lock_guard lock(m_lock);
    const std::size_t count = static_cast<std::size_t>(length);
    // A piece that would fill or overrun the buffer is dropped whole, and a smaller one may still
    // follow it: with 2 bytes held, 2046 more are refused and 2045 are kept.
    if (m_replyCount + count >= kBufferSize)
        return;
    std::memcpy(m_reply.data() + m_replyCount, buffer, count);
    m_replyCount += static_cast<std::uint32_t>(count);
}

void gaLobbyConnection::onClosed(int)
{
    std::lock_guard lock(m_lock);
    m_finished = true;
    // Keeps release from closing a socket already reported as closed.
    m_socket = kNoSocket;
}

void gaLobbyConnection::onConnected(int socket)
{
    std::unique_lock lock(m_lock);
    if (socket < 0)
    {
        m_socket = kNoSocket;
        m_connected = false;
        m_finished = true;
    }
    else
    {
        m_socket = socket;
        m_connected = true;
    }
    // Once unlocked the connection may be freed by the lookup thread's
    // connect call ending: nothing of it is read after this.
    enNetTransport* transport = m_abandoned ? m_transport : nullptr;
    const bool free = reportArrived();
    lock.unlock();
    // The hook is static, so reading it touches nothing of this connection.
    if (reportUnlockedHook != nullptr)
        reportUnlockedHook();
    // Nobody will read this connection: its worker ends as this call returns.
    if (transport != nullptr && socket >= 0)
        transport->closeSocket(socket);
    if (free)
        delete this;
}

void gaLobbyConnection::onResolved(std::uint32_t address)
{
    std::unique_lock lock(m_lock);
    // Address 0 is a failed lookup, and an abandoned connection must not connect. Either way the
    // awaited report has now come.
    if (address == 0 || m_abandoned)
    {
        m_finished = true;
        const bool free = reportArrived();
        lock.unlock();
        if (free)
            delete this;
        return;
    }
    // The connect attempt's outcome is the report now awaited.
    m_insideConnect = true;
    // The transport may report from inside the call, and the callbacks take this same lock.
    lock.unlock();
    const bool started = m_transport->connectStream(address, kPort, this);
    lock.lock();
    m_insideConnect = false;
    bool free = m_freeAfterConnectCall;
    if (!started || m_failedInsideConnect)
    {
        // A failure inside the call left its report unsettled, so it is settled here.
        // m_insideConnect is already false, which lets reportArrived answer true. If a connect
        // report came first, free keeps the value that report left.
        m_finished = true;
        if (m_awaitingReport)
            free = reportArrived();
    }
    lock.unlock();
    if (free)
        delete this;
}

void gaLobbyConnection::onFailure()
{
    std::unique_lock lock(m_lock);
    m_finished = true;
    if (m_insideConnect)
    {
        // The connect worker had no buffer and will not report: the
        // connect call's end takes this as its outcome.
        m_failedInsideConnect = true;
        return;
    }
    // A failure that comes when no report is owed marks the exchange finished but frees nothing.
    const bool free = m_awaitingReport && reportArrived();
    lock.unlock();
    if (free)
        delete this;
}

bool gaLobbyConnection::reportArrived()
{
    m_awaitingReport = false;
    if (!m_abandoned)
        return false;
    if (m_insideConnect)
    {
        // The lookup thread is still inside the connect call: it frees.
        m_freeAfterConnectCall = true;
        return false;
    }
    return true;
}

void gaLobbyConnection::release()
{
    std::unique_lock lock(m_lock);
    if (m_awaitingReport)
    {
        m_abandoned = true;
        return;
    }
    // Taken under the lock but closed after it: closeSocket waits for the worker, which may itself
    // be waiting for the lock in a callback.
    const int socket = m_socket;
    m_socket = kNoSocket;
    lock.unlock();
    // Returns once the connect worker has ended: no callback follows.
    if (socket != kNoSocket && m_transport != nullptr)
        m_transport->closeSocket(socket);
    delete this;
}

bool gaLobbyConnection::isFinished()
{
    std::lock_guard lock(m_lock);
    return m_finished;
}

bool gaLobbyConnection::isConnected()
{
    std::lock_guard lock(m_lock);
    return m_connected;
}

bool gaLobbyConnection::isReplyTaken()
{
    std::lock_guard lock(m_lock);
    return m_replyTaken;
}
