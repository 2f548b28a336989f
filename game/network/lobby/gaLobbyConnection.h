#pragma once
// Asks the lobby server under which address it sees this machine: resolves
// the server's name, connects to its port 22222, sends a 12-byte
// registration and reads the reply, whose bytes 1 to 4 are the public
// address. The network manager then counts that address as its own.
// The transport's workers reach it only through the listener operations,
// which touch its own fields under the lobby lock; the broker and the
// manager are touched by update alone, on the game thread. Internet/Connect
// turns true when the exchange is over, in success or failure.
//
// Owned through Handle: letting go of a connection whose lookup or connect
// attempt has not reported yet hands its freeing to that report, so no
// worker ever reaches a freed connection; otherwise its connection is closed
// (which waits for the connect worker) and it is freed at once.

#include "core/services/enNetListener.h"
#include "game/network/lobby/gaLobbySettings.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>

class enNetTransport;
class gaNetworkManager;

class gaLobbyConnection : public enNetListener
{
public:
    static constexpr std::uint16_t kPort = 22222;
    static constexpr std::size_t kBufferSize = 2048;
    static constexpr std::size_t kRegistrationSize = 12;
    static constexpr std::size_t kReplySize = 5;
    static constexpr std::uint8_t kReplyTag = 1;
    static constexpr int kNoSocket = -1;

    struct Release
    {
        void operator()(gaLobbyConnection* connection) const;
    };
    using Handle = std::unique_ptr<gaLobbyConnection, Release>;

    // The address goes to the manager given, or to the manager's instance
    // (looked up only when a reply is used).
    static Handle make(gaNetworkManager* manager = nullptr);

    // Game thread: Internet/Connect false, then the server's name is looked
    // up with the current lobby settings.
    void start();
    // Game thread, once per step.
    void update();
    // The 12 bytes of the registration: 1, the address most significant byte
    // first, the marker, the low byte of the transport value, two zeros.
    static std::array<std::uint8_t, kRegistrationSize> registration(
        std::uint32_t address, const std::array<std::uint8_t, gaLobbySettings::kMarkerLength>& marker,
        std::int32_t transport);
    // The public address of a whole reply; none for one that is short or
    // does not begin with 1.
    static std::optional<std::uint32_t> readReply(std::span<const std::uint8_t> reply);

    // enNetListener, on the transport's workers.
    void onData(const char* buffer, int length, std::uint32_t sender) override;
    bool onAccept(std::uint32_t, int) override { return true; }
    void onClosed(int socket) override;
    void onConnected(int socket) override;
    void onResolved(std::uint32_t address) override;
    void onFailure() override;

    // For tests: called by a connect report right after it lets go of the
    // lobby lock, where the lookup thread may free the connection. Set it
    // only while no exchange runs.
    using ReportUnlockedHook = void (*)();
    static inline ReportUnlockedHook reportUnlockedHook = nullptr;

    // For tests: what the callbacks left, read under the lobby lock.
    bool isFinished();
    bool isConnected();
    bool isReplyTaken();

private:
    explicit gaLobbyConnection(gaNetworkManager* manager);
    ~gaLobbyConnection() override = default;

    void sendRegistration(int socket);
    // Under the lock: a worker's report has come; true when the owner has
    // let go meanwhile, so the caller must free the connection (after
    // unlocking).
    bool reportArrived();
    void release();

    int m_socket = kNoSocket;
    std::array<std::uint8_t, kBufferSize> m_reply{};
    std::uint32_t m_replyCount = 0;
    std::array<std::uint8_t, kBufferSize> m_send{};
    bool m_replyTaken = false;
    bool m_connected = false;
    bool m_registrationSent = false;
    bool m_finished = false;
    std::mutex m_lock; // guards every field above and the two below

    // A lookup or connect attempt has not reported yet.
    bool m_awaitingReport = false;
    // The owner has let go; the awaited report frees the connection.
    bool m_abandoned = false;
    // The transport's connect call is running on the lookup thread: a
    // failure reported from inside it is left to that call's end.
    bool m_insideConnect = false;
    bool m_failedInsideConnect = false;
    bool m_freeAfterConnectCall = false;

    enNetTransport* m_transport = nullptr; // the one that started the exchange
    gaNetworkManager* m_manager;
};
