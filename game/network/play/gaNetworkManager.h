#pragma once
// Runs a network game on this machine: opens UDP port 22222, finds the other
// machines of the game by probes and session (sync) packets, keeps the game's
// settings under Network/... in the broker, sends this machine's car after
// every physics update and drives the other machines' cars before it, warns
// about silent peers and drops them, and carries chat lines and finishes.
// Every handler, broker access and send runs on the game thread: the receive
// thread only queues checked packets.

#include "game/network/lobby/gaLobbyConnection.h"
#include "game/network/packets/gaChatLine.h"
#include "game/network/play/gaNetworkPeer.h"
#include "game/network/play/gaNetworkReceiver.h"
#include "game/network/play/gaNetworkRemoteCars.h"
#include "physics/simulation/gaPhysicsNetwork.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class enNetTransport;
struct gaCarStatePacket;
struct gaSyncPacket;

class gaNetworkManager : public gaPhysicsNetwork
{
public:
    static constexpr std::uint16_t kPort = 22222;
    static constexpr std::int32_t kLocalNetwork = 4;
    static constexpr std::int32_t kRacing = 8;
    static constexpr std::int32_t kPeerSilence = 660; // ticks from the last car packet to the drop
    static constexpr std::size_t kMaxPeers = 32;
    // Outside a race, a peer whose session packets stop leaves the list after
    // this many updates (session packets come every update or every third);
    // the host of this machine's game, starting a race and so loading it,
    // after the race's time-out.
    static constexpr std::int32_t kLobbySilence = 150;
    // With the list full, the peer silent longest makes room once silent this long.
    static constexpr std::int32_t kEvictableSilence = 30;
    // A probe is answered to a peer, a host slot or a machine whose address
    // shares this many leading bits with this machine's own (its network).
    static constexpr std::uint32_t kSameNetworkMask = 0xFFFFFF00u;
    static constexpr int kHostSlots = 4;
    static constexpr int kChatResends = 5;
    static constexpr int kClosed = -1;

    static gaNetworkManager& instance();

    // Reads its defaults and this machine's address from the installed transport.
    gaNetworkManager();
    ~gaNetworkManager() override;

    void setActive(bool on);
    void update();
    void sendSessionState(bool force);
    void clearPeers();
    void broadcastKeepAlive();
    void sendKeepAlive();
    int setHostSlot(int slot, std::int32_t address);
    void setChatLine(const std::string& text);
    // Starts an exchange with the lobby server, in place of one that runs;
    // each update then ticks it until Internet/Connect turns true.
    void connectLobby();
    // The address the lobby saw this machine under: a token of its own game,
    // and its datagrams coming back under it are dropped.
    void setPublicAddress(std::uint32_t address);

    // gaPhysicsNetwork
    void driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles) override;
    void sendLocalCars(gaPhysicsManager& manager) override;
    bool isActive() override { return m_active; }
    std::int32_t localCar() override { return m_ownCar; }
    void resetFinishState() override;
    void sendSessionStateNow() override { sendSessionState(true); }
    void resetRemoteCars() override { m_remoteCars.reset(); }
    std::vector<Peer> peers() override;
    std::int32_t peerCount() override { return static_cast<std::int32_t>(m_peers.size()); }

    gaNetworkPeer& peer(int index) { return *m_peers[static_cast<std::size_t>(index)]; }
    // For tests: a record for this address appended to the peer list as a
    // new machine's session packet would add it, for the test to fill in;
    // null when the list is full.
    gaNetworkPeer* addPeerForTests(std::uint32_t address) { return addPeer(address); }
    // For tests: switched off, then this machine's address read again from
    // the transport installed now, as a manager made after it would have.
    void restartForTests();
    gaNetworkRemoteCars& remoteCars() { return m_remoteCars; }
    bool isBroken() const { return m_broken; }
    std::int32_t hostSlot(int slot) const { return m_hostSlots[static_cast<std::size_t>(slot)]; }
    std::uint32_t ownAddress() const { return m_ownAddress; }
    std::uint32_t publicAddress() const { return m_publicAddress; }
    bool hasLobbyConnection() const { return m_lobby != nullptr; }
    const std::string& chatLine() const { return m_chatLine; }
    std::int32_t chatResends() const { return m_chatResends; }
    // The sequence number this machine's car states carry until the next update.
    std::uint8_t sequence() const { return m_sequence; }

private:
    void handleInbound();
    void handle(std::uint32_t sender, std::span<const std::uint8_t> packet);
    void handleProbe(std::uint32_t sender);
    // Our sync state sent back to one machine, scrambled.
    void replySync(std::uint32_t sender, bool answerWished);
    void handleSync(std::uint32_t sender, std::span<const std::uint8_t> packet);
    void handleCarState(std::uint32_t sender, std::span<const std::uint8_t> packet);
    void handleFinishedCar(std::uint32_t sender, std::span<const std::uint8_t> packet);
    void checkPeer(gaNetworkPeer& peer, bool& trouble);
    void dropPeer(gaNetworkPeer& peer);
    gaNetworkPeer* addPeer(std::uint32_t address);
    gaNetworkPeer* findPeer(std::uint32_t address);
    // The car the host's player table gives the address in this race; -1
    // when it gives none, or one of this machine's own.
    std::int32_t tableCar(std::uint32_t address) const;
    // A race is being set up, run or finished here: the table rules the cars.
    bool inRace() const;
    // Work of this update's reread: a race begun clears the last one's finish
    // and gives every peer the car of the table.
    void beginRace();
    // Lobby peers whose session packets stopped leave the list.
    void expireLobbyPeers();
    bool answersProbeFrom(std::uint32_t sender);
    void rereadCache();
    gaSyncPacket buildSync(std::uint32_t target, bool answerWished);
    bool isOwn(std::uint32_t address) const;
    void sendToPeers(std::span<std::uint8_t> packet, bool thisGameOnly);
    void sendCarState(gaPhysicsManager& manager, gaVehicle& vehicle);
    void sendFinishedCar(gaVehicle& vehicle);
    // The first contact of the car's body with another car of the list.
    void addContactBlock(gaPhysicsManager& manager, const gaVehicle& vehicle, gaCarStatePacket& state);
    void takeChatForPacket(bool& hasChat, gaChatLine& chat);
    void tellPeer(gaNetworkPeer& peer, int variant);
    void updateLobby();

    std::vector<std::uint8_t> m_send;
    std::vector<std::uint8_t> m_reply;
    std::int32_t m_gameToken = 0;
    std::int32_t m_ownCar = -1;
    std::int32_t m_numPlayers = -1;
    std::int32_t m_chosenCourse = -1;
    std::int32_t m_chosenCar = -1;
    std::int32_t m_syncState = -1;
    std::int32_t m_raceType = -1;
    std::int32_t m_raceParam = -1;
    bool m_finished = false;
    float m_finishTime = 0.0f;
    std::uint32_t m_ticks = 0;
    bool m_broken = false;
    bool m_active = false;
    std::array<std::int32_t, kHostSlots> m_hostSlots{};
    std::array<std::int32_t, gaNetworkRemoteCars::kCarCount> m_warnings{};
    std::string m_chatLine;
    std::uint8_t m_chatId = 0;
    std::int32_t m_chatResends = 0;
    std::uint8_t m_sequence = 0;
    std::int32_t m_transportKind = 0;
    std::uint32_t m_ownAddress = 0;
    std::uint32_t m_publicAddress = 0;
    int m_socket = kClosed;
    std::vector<std::unique_ptr<gaNetworkPeer>> m_peers;
    bool m_peerListFullSaid = false; // once per list, however many knock
    std::unique_ptr<gaNetworkReceiver> m_receiver;
    gaNetworkRemoteCars m_remoteCars;
    gaLobbyConnection::Handle m_lobby;
};
