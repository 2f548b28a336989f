/*
 * Keeps this machine in step with the others of a network game: one datagram port brings in peers'
 * sessions, car states and finishes, and this machine's own go out to the same port number.
 * update() handles inbound packets first, then counts silence and raises warnings, then rereads
 * the broker, through which the rest of the game shares its state. The host's address doubles as
 * the game token, and the host's player table decides which machine owns which car. Until
 * setActive(true) has opened the port, update() and the car methods return at once.
 */
#include "game/network/play/gaNetworkManager.h"

#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "core/text/enLog.h"
#include "game/network/packets/gaCarStatePacket.h"
#include "game/network/packets/gaFinishedCarPacket.h"
#include "game/network/packets/gaPacketHeader.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/packets/gaSyncPacket.h"
#include "game/race/text/gaLocal.h"
#include "physics/contacts/gaContactRecord.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaVehicle.h"

#include <algorithm>
#include <cstdio>

namespace
{
constexpr int kKeepAliveTicks = 60;
constexpr int kSessionTicks = 3;
// Both warnings are compared with a peer's timeout, which counts down, so the larger number is
// reached first.
constexpr std::int32_t kFirstWarning = 450;
constexpr std::int32_t kSecondWarning = 150;
constexpr std::int32_t kCarWarningTicks = 150;
constexpr std::int32_t kTroubleText = 400;
constexpr std::int32_t kDroppedPlayer = 4;
constexpr std::int32_t kLocalPlayer = 1;
constexpr std::int32_t kNoCar = -1;
constexpr std::int32_t kNoSync = -1;
// Zero counts as part of a race in inRace(), although it lies below kRaceSetUp.
constexpr std::int32_t kFinishedState = 0;
constexpr std::int32_t kRaceSetUp = 6;
constexpr std::int32_t kReady = 7;
// Stands for "no car" in a sync packet; addContactBlock() also uses it as a ceiling, so no vehicle
// index can be mistaken for it.
constexpr std::uint8_t kNoCarByte = 255;
// A peer's finish time beyond this (the results' unfinished mark) is no race's.
constexpr float kLongestFinishTime = 99999.0f; // s
// The longest format used here, with a one-digit car number, takes 24 characters with its
// terminator; a longer key would be cut short by snprintf and name another entry.
constexpr std::size_t kKeySize = 48;
// Indexed by the variant given to tellPeer(), so the order is fixed: 0 first warning, 1 second
// warning, 2 dropped.
constexpr const char* kTroubleFallback[] = {
    "has connection problems", "has continuing connection problems", "has been disconnected and has left the game"};

// A broker key for car i from a format holding one %d.
enName carKey(const char* format, int car)
{
    // With "Race/Car%d/Time" and car 2 the key becomes "Race/Car2/Time".
    char key[kKeySize];
    std::snprintf(key, sizeof(key), format, car);
    return enName(key);
}

// A value already in the broker wins, so settings made before the manager exists survive its
// construction.
void defaultInt(enBroker& broker, const char* key, std::int32_t value)
{
    if (!broker.isDefined(enName(key)))
        broker.setInt(enName(key), value);
}

std::int32_t brokerInt(const char* key)
{
    return enBroker::instance().getInt(enName(key));
}

bool brokerBool(const char* key)
{
    return enBroker::instance().getBool(enName(key));
}

enNetTransport& transport()
{
    return enNetTransportService::instance().getTransport();
}

// Guards array indexing as well as broker keys: m_warnings is indexed by car number, and kNoCar
// (-1) must fail here.
bool validCar(std::int32_t car)
{
    return car >= 0 && car < gaNetworkRemoteCars::kCarCount;
}
} // namespace

gaNetworkManager& gaNetworkManager::instance()
{
    // Built on the first call and never deleted, so the destructor does not run for this instance
    // at program exit.
    static gaNetworkManager* manager = new gaNetworkManager(); // lives as long as the program
    return *manager;
}

// Two buffers are needed because a reply may be built while m_send still holds a packet that goes
// to further machines, as in sendKeepAlive().
gaNetworkManager::gaNetworkManager() : m_send(gaPacketHeader::kMaxPacket), m_reply(gaPacketHeader::kMaxPacket)
{
    enBroker& broker = enBroker::instance();
    const std::uint32_t local = transport().localAddress();
    // A token equal to the own address makes this machine the host of its own game until the
    // broker names another.
    defaultInt(broker, "Network/GameToken", static_cast<std::int32_t>(local));
    defaultInt(broker, "Network/SyncState", kNoSync);
    defaultInt(broker, "Network/Transport", kLocalNetwork);
    defaultInt(broker, "Network/numPlayers", 0);
    defaultInt(broker, "Network/IpAddress", 0);
    for (int car = 0; car < gaNetworkRemoteCars::kCarCount; ++car)
    {
        if (!broker.isDefined(carKey("Network/Car%d/IpAddress", car)))
            broker.setInt(carKey("Network/Car%d/IpAddress", car), 0);
    }
    // Both addresses start out equal; setPublicAddress() later replaces the public one, and
    // isOwn() accepts either.
    m_ownAddress = m_publicAddress = local;
    m_gameToken = static_cast<std::int32_t>(local);
    broker.setInt(enName("Network/IpAddress"), static_cast<std::int32_t>(local));
    broker.setBool(enName("Internet/NetworkTrouble"), false);
    // Without a local address there is nothing to bind or compare with, so setActive(true) is
    // refused from the start.
    if (local == 0)
        m_broken = true;
}

gaNetworkManager::~gaNetworkManager()
{
    // The lobby connection was given a pointer to this manager, so it goes before anything else is
    // torn down.
    m_lobby.reset();
    if (m_socket != kClosed)
        transport().closeSocket(m_socket);
}

// Even a call that changes nothing, such as true while already active, clears the peers and resets
// the session fields at the end. A failed bind sets m_broken, and later calls with true then leave
// the manager inactive.
void gaNetworkManager::setActive(bool on)
{
    if (on && !m_active && !m_broken)
    {
        // The receiver has to exist before the port opens, since the transport is handed its
        // pointer and may deliver to it at once.
        m_receiver = std::make_unique<gaNetworkReceiver>(m_ownAddress);
        m_receiver->setPublicAddress(m_publicAddress);
        const int socket = transport().openDatagramPort(kPort, m_receiver.get());
        if (socket < 0)
        {
            logPrintf("gaNetworkManager: UDP listen port (%d) bind failed\n", kPort);
            m_broken = true;
            m_receiver.reset();
            on = false;
        }
        else
        {
            logPrintf("gaNetworkManager: UDP listen port (%d) established\n", kPort);
            m_socket = socket;
        }
    }
    else if (on && m_broken)
    {
        on = false;
    }
    else if (!on && m_active)
    {
        // Returns only once the receive thread has ended: no callback can reach the receiver after.
        transport().closeSocket(m_socket);
        m_receiver.reset();
        m_socket = kClosed;
    }
    m_active = on;
    clearPeers();
    // kNoCar serves as "unset" for all four. Sent as bytes, an unset choice of car or course
    // becomes 255.
    m_ownCar = m_chosenCar = m_chosenCourse = m_numPlayers = kNoCar;
    m_syncState = kNoSync;
    m_hostSlots.fill(0);
    resetFinishState();
}

void gaNetworkManager::restartForTests()
{
    // Closing comes first so that the old socket and receiver are gone before the address is read
    // again. With a nonzero address m_broken is cleared, which lets setActive(true) try a port
    // that failed earlier.
    setActive(false);
    m_ownAddress = m_publicAddress = transport().localAddress();
    m_gameToken = static_cast<std::int32_t>(m_ownAddress);
    m_broken = m_ownAddress == 0;
}

void gaNetworkManager::clearPeers()
{
    m_peers.clear();
    // Lets the "peer list full" message be logged once more for the new list.
    m_peerListFullSaid = false;
}

void gaNetworkManager::resetFinishState()
{
    enBroker& broker = enBroker::instance();
    for (int car = 0; car < gaNetworkRemoteCars::kCarCount; ++car)
    {
        broker.setBool(carKey("Network/Car%d/Finished", car), false);
        broker.setFloat(carKey("Network/Car%d/FinishTime", car), 0.0f);
        m_warnings[static_cast<std::size_t>(car)] = 0;
    }
    // Zero means the countdown is not running: checkPeer() acts only on 1 and above, so a peer
    // cannot time out before its first car or finish packet has started the count.
    for (auto& peer : m_peers)
        peer->timeout = 0;
    m_finished = false;
    broker.setBool(enName("Network/LostHost"), false);
}

// Returns a snapshot, so the caller may keep it while peers come and go. Dropped peers still held
// in the list are included, with the dropped address in place of their own.
std::vector<gaPhysicsNetwork::Peer> gaNetworkManager::peers()
{
    std::vector<Peer> copy;
    copy.reserve(m_peers.size());
    for (const auto& peer : m_peers)
        copy.push_back({peer->address, peer->name, peer->gameToken, peer->syncState, peer->chosenCar});
    return copy;
}

// A slot outside the range stores nothing, but the number is handed back either way. Slot 0 may be
// set here and is probed by sendKeepAlive(), yet buildSync() does not pass it on to others.
int gaNetworkManager::setHostSlot(int slot, std::int32_t address)
{
    if (slot >= 0 && slot < kHostSlots)
        m_hostSlots[static_cast<std::size_t>(slot)] = address;
    return slot;
}

// The raised id marks a new line, while the resend count lets several car packets carry it, so one
// lost datagram does not lose the text. A second call replaces a line that still has resends left.
void gaNetworkManager::setChatLine(const std::string& text)
{
    ++m_chatId;
    m_chatResends = kChatResends;
    m_chatLine = text.substr(0, gaChatLine::kMaxLength);
}

// The broker overrules the cached state. Entering or leaving a race is found by comparing inRace()
// before and after the read, so beginRace() runs once per entry and not on every tick.
void gaNetworkManager::rereadCache()
{
    const bool wasInRace = inRace();
    m_syncState = brokerInt("Network/SyncState");
    m_gameToken = brokerInt("Network/GameToken");
    m_transportKind = brokerInt("Network/Transport");
    m_remoteCars.setTransportKind(m_transportKind);
    if (inRace() && !wasInRace)
        beginRace();
    else if (!inRace() && wasInRace)
    {
        // Back in the menus: a peer's silence counts from here.
        for (auto& peer : m_peers)
            peer->sessionSilence = 0;
    }
}

bool gaNetworkManager::inRace() const
{
    // States 1 to 5 and kNoSync are menus. Counting 0 as racing matters because update() sets it
    // when the own car finishes: the next reread of a state such as 7 then looks like the same
    // race and does not wipe the results.
    return m_syncState >= kRaceSetUp || m_syncState == kFinishedState;
}

void gaNetworkManager::beginRace()
{
    // What a lobby heard of finishes, or the last race left, counts for nothing here.
    resetFinishState();
    // In the lobby a peer's car index was its own claim; from here on the host's table replaces
    // it, with kNoCar for a machine the table does not list.
    for (auto& peer : m_peers)
    {
        if (!peer->dropped())
            peer->carIndex = tableCar(static_cast<std::uint32_t>(peer->address));
    }
}

// Finds the car by the position of the address in the table. With three players at A, B and C and
// own car 0, a packet from C gives 2, while an unlisted address gives kNoCar. Own addresses and
// the own car are skipped, so no packet can be matched to this machine's car.
std::int32_t gaNetworkManager::tableCar(std::uint32_t address) const
{
    if (isOwn(address))
        return kNoCar;
    enBroker& broker = enBroker::instance();
    // The count may have come from another machine or from a menu; clamping keeps the loop within
    // the cars that exist.
    const std::int32_t players = std::clamp(brokerInt("Network/numPlayers"), 0, gaNetworkRemoteCars::kCarCount);
    for (std::int32_t car = 0; car < players; ++car)
    {
        if (car != m_ownCar && static_cast<std::uint32_t>(broker.getInt(carKey("Network/Car%d/IpAddress", car))) == address)
            return car;
    }
    return kNoCar;
}

void gaNetworkManager::expireLobbyPeers()
{
    std::erase_if(m_peers, [&](const std::unique_ptr<gaNetworkPeer>& peer) {
        // The host is judged by another limit, kPeerSilence, while it sets up the race. Erasing
        // destroys the record, so a peer pointer must not be kept across this call.
        const bool hostStarting = peer->address == m_gameToken && (peer->syncState == kRaceSetUp || peer->syncState == kReady);
        return peer->sessionSilence > (hostStarting ? kPeerSilence : kLobbySilence);
    });
}

void gaNetworkManager::update()
{
    if (m_broken || !m_active)
        return;
    // Inbound packets come before the increment below: a peer whose sync arrived in this step ends
    // it with a silence of 1, not with an old count that could expire it.
    handleInbound();
    for (auto& peer : m_peers)
        ++peer->sessionSilence;
    // During a race records stay in the list, and the timeout in checkPeer() decides about a lost
    // peer instead.
    if (!inRace())
        expireLobbyPeers();
    // On a local network one broadcast finds machines not yet known; elsewhere the probes go to
    // the addresses in the host slots.
    if (m_ticks % kKeepAliveTicks == 0)
    {
        if (m_transportKind == kLocalNetwork)
            broadcastKeepAlive();
        else
            sendKeepAlive();
    }
    bool trouble = false;
    for (auto& peer : m_peers)
    {
        // Machines of other games may be in the list too; their silence must not raise the trouble
        // flag here.
        if (peer->gameToken == m_gameToken && !peer->dropped())
            checkPeer(*peer, trouble);
    }
    enBroker& broker = enBroker::instance();
    broker.setBool(enName("Internet/NetworkTrouble"), trouble);
    rereadCache();
    if (brokerBool("FrontEnd/Network/Browse"))
        sendSessionState(false);
    // Has to follow rereadCache(), which would otherwise overwrite the finished state with the
    // broker's. For own car 2 the flag is "Race/Car2/Finished", and from then on sendLocalCars()
    // sends finish packets carrying the time read here.
    if (validCar(m_ownCar) && broker.getBool(carKey("Race/Car%d/Finished", m_ownCar)))
    {
        m_syncState = kFinishedState;
        m_finishTime = broker.getFloat(carKey("Race/Car%d/Time", m_ownCar));
        m_finished = true;
    }
    updateLobby();
    // Advances once per update, so all car packets sent between two updates carry the same number;
    // receivers hand it to insertSample().
    ++m_sequence;
    ++m_ticks;
}

void gaNetworkManager::updateLobby()
{
    if (!m_lobby)
        return;
    // Once the broker reports the connection, the lobby object has done its work and is freed
    // instead of updated.
    if (brokerBool("Internet/Connect"))
        m_lobby.reset();
    else
        m_lobby->update();
}

void gaNetworkManager::connectLobby()
{
    // Assigning destroys any connection still held, so calling this twice starts over.
    m_lobby = gaLobbyConnection::make(this);
    m_lobby->start();
}

// The address is remembered even without a receiver, and setActive() gives it to the next one it
// makes.
void gaNetworkManager::setPublicAddress(std::uint32_t address)
{
    m_publicAddress = address;
    if (m_receiver)
        m_receiver->setPublicAddress(address);
}

// Watches two separate signs of trouble: a remote car whose blend counter has run out, and a peer
// whose packets have stopped. The flag is only ever raised here, so one healthy peer cannot hide
// another's trouble.
void gaNetworkManager::checkPeer(gaNetworkPeer& peer, bool& trouble)
{
    if (validCar(peer.carIndex) && m_syncState == kRacing && peer.syncState == kRacing)
    {
        std::int32_t& warning = m_warnings[static_cast<std::size_t>(peer.carIndex)];
        // The message appears once while the flag stays up for 150 calls. If the blend counter is
        // still zero when the warning has run down, the next call starts another round.
        if (m_remoteCars.blendCounter(peer.carIndex) == 0 && warning == 0)
        {
            warning = kCarWarningTicks;
            tellPeer(peer, 0);
        }
        if (warning > 0)
        {
            --warning;
            trouble = true;
        }
    }
    // Car and finish packets set the count back to kPeerSilence. Left alone it falls by one per
    // update, giving the first message at 450, the second at 150 and the drop at 1.
    if (peer.timeout > 1)
    {
        --peer.timeout;
        if (peer.timeout == kFirstWarning)
            tellPeer(peer, 0);
        else if (peer.timeout == kSecondWarning)
            tellPeer(peer, 1);
        // Trouble from the first warning on: a counter still high is a peer heard lately.
        if (peer.timeout <= kFirstWarning)
            trouble = true;
    }
    // Tested apart from the block above, so the call that lowers the count from 2 to 1 also drops
    // the peer.
    if (peer.timeout == 1)
    {
        trouble = true;
        dropPeer(peer);
    }
}

// The car lookup and the host test both need the real address, so they must run before it is
// overwritten. The record itself stays in the list, where its message can still be read and
// addPeer() can reuse the place.
void gaNetworkManager::dropPeer(gaNetworkPeer& peer)
{
    enBroker& broker = enBroker::instance();
    const enName players("Race/NumNetworkPlayers");
    // Only a car the host's table gave this peer leaves the race.
    const std::int32_t car = inRace() ? tableCar(static_cast<std::uint32_t>(peer.address)) : kNoCar;
    const std::int32_t count = broker.getInt(players);
    if (validCar(car))
    {
        // The guard keeps the player count from going below zero.
        if (count > 0)
            broker.setInt(players, count - 1);
        broker.setInt(carKey("Race/Car%d/PlayerType", car), kDroppedPlayer);
    }
    if (peer.address == m_gameToken)
        broker.setBool(enName("Network/LostHost"), true);
    peer.gameToken = gaNetworkPeer::kDroppedAddress;
    peer.address = gaNetworkPeer::kDroppedAddress;
    peer.timeout = 0;
    peer.carIndex = kNoCar;
    tellPeer(peer, 2);
}

// The variant must lie between 0 and 2, since it also indexes the fallback table. The fallback is
// used when the text lookup gives null or its "unknown" text.
void gaNetworkManager::tellPeer(gaNetworkPeer& peer, int variant)
{
    const char* text = gaLocal::instance().textVariant(kTroubleText, variant);
    if (text == nullptr || std::string(text) == gaLocal::kUnknown)
        text = kTroubleFallback[variant];
    peer.setMessage(text);
}

// Called from update() and again from driveRemoteCars(), so remote cars are driven with whatever
// has arrived in between.
void gaNetworkManager::handleInbound()
{
    if (!m_receiver)
        return;
    for (const gaNetworkReceiver::Inbound& inbound : m_receiver->take())
        handle(inbound.sender, inbound.packet);
}

void gaNetworkManager::handle(std::uint32_t sender, std::span<const std::uint8_t> packet)
{
    // The switch reads the first byte, which an empty packet does not have.
    if (packet.empty())
        return;
    switch (gaPacketHeader::kindOf(packet[0]))
    {
    case gaPacketKind::Probe:
        handleProbe(sender);
        break;
    case gaPacketKind::Sync:
        handleSync(sender, packet);
        break;
    case gaPacketKind::EchoRequest:
    {
        const int length = gaPacketHeader::writeBare(m_reply, gaPacketType::EchoReply);
        // The reply goes to the fixed game port, not to the port the request was sent from, so
        // each machine has to listen on kPort.
        if (length > 0)
            transport().sendDatagram(reinterpret_cast<const char*>(m_reply.data()), length, sender, kPort);
        break;
    }
    case gaPacketKind::CarState:
        handleCarState(sender, packet);
        break;
    case gaPacketKind::FinishedCar:
        handleFinishedCar(sender, packet);
        break;
    case gaPacketKind::Ignored:
        break;
    }
}

// A table or token may name this machine by either address, depending on which side of a router
// wrote it.
bool gaNetworkManager::isOwn(std::uint32_t address) const
{
    return address == m_ownAddress || address == m_publicAddress;
}

// Addresses are stored signed and compared unsigned, hence the cast. Dropped records are passed
// over, so a machine that comes back is treated as new.
gaNetworkPeer* gaNetworkManager::findPeer(std::uint32_t address)
{
    gaNetworkPeer* found = nullptr;
    for (auto& peer : m_peers)
    {
        if (static_cast<std::uint32_t>(peer->address) == address && !peer->dropped())
            found = peer.get();
    }
    return found;
}

// Tries three places in turn: a dropped peer's record, a free place below kMaxPeers, and outside a
// race the place of the machine silent longest. Replacing a record destroys the old one and any
// pointer to it. Null means the newcomer is turned away.
gaNetworkPeer* gaNetworkManager::addPeer(std::uint32_t address)
{
    // Anyone can make a peer while no race runs: a dropped one's record goes
    // first, and the list has a ceiling.
    for (auto& peer : m_peers)
    {
        if (peer->dropped())
        {
            peer = std::make_unique<gaNetworkPeer>(static_cast<std::int32_t>(address));
            return peer.get();
        }
    }
    if (m_peers.size() >= kMaxPeers)
    {
        if (!m_peerListFullSaid)
        {
            m_peerListFullSaid = true;
            logPrintf("gaNetworkManager: peer list full (%d), a new machine is ignored\n", static_cast<int>(kMaxPeers));
        }
        // Outside a race the machine silent longest makes room, so a flood
        // of addresses that speak once is no wall to one that keeps talking.
        if (inRace())
            return nullptr;
        const auto silent = std::max_element(m_peers.begin(), m_peers.end(), [](const auto& a, const auto& b) {
            return a->sessionSilence < b->sessionSilence;
        });
        // If even the quietest peer has spoken recently, everyone listed is still active and the
        // newcomer is refused.
        if ((*silent)->sessionSilence < kEvictableSilence)
            return nullptr;
        *silent = std::make_unique<gaNetworkPeer>(static_cast<std::int32_t>(address));
        return silent->get();
    }
    m_peers.push_back(std::make_unique<gaNetworkPeer>(static_cast<std::int32_t>(address)));
    return m_peers.back().get();
}

// Fills a packet and also refreshes members on the way, m_ownCar among them, so a call matters
// even if nothing is sent. The target is used only to decide whether an answer is wanted;
// sendSessionState() passes 0 because its packet goes to many.
gaSyncPacket gaNetworkManager::buildSync(std::uint32_t target, bool answerWished)
{
    enBroker& broker = enBroker::instance();
    gaSyncPacket sync;
    // A known peer is not asked to answer, which keeps two machines from requesting each other's
    // session for ever.
    sync.answerWanted = answerWished && findPeer(target) == nullptr;
    // The choices stay in the members, so packets built in later states repeat the last ones made
    // here.
    if (m_syncState == 1 || m_syncState == 2)
    {
        m_ownCar = 0;
        m_chosenCar = brokerInt("FrontEnd/Network/selectedCar");
        m_chosenCourse = brokerInt("FrontEnd/Network/selectedCourse");
        m_raceType = brokerInt("Race/Type");
        m_raceParam = brokerInt("Race/Param");
    }
    const bool hosting = isOwn(static_cast<std::uint32_t>(m_gameToken));
    // Only the host sends the table, and its own car is 0. A client must not, as its copy came
    // from the host.
    if ((m_syncState == 6 || m_syncState == 7) && hosting)
    {
        m_ownCar = 0;
        m_numPlayers = brokerInt("Network/numPlayers");
        sync.hasPlayerTable = true;
        sync.playerCount = std::clamp(m_numPlayers, 0, gaSyncPacket::kMaxPlayers);
        sync.tableRaceType = static_cast<std::uint8_t>(brokerInt("Race/Type"));
        sync.tableRaceParam = static_cast<std::uint8_t>(brokerInt("Race/Param"));
        sync.cloudNumber = static_cast<std::uint8_t>(brokerInt("CloudNumber"));
        // The order is the car number: entry i is the owner of car i on every machine that takes
        // over this table.
        for (int i = 0; i < sync.playerCount; ++i)
            sync.players[static_cast<std::size_t>(i)] =
                static_cast<std::uint32_t>(broker.getInt(carKey("Network/Car%d/IpAddress", i)));
    }
    sync.carIndex = validCar(m_ownCar) ? static_cast<std::uint8_t>(m_ownCar) : kNoCarByte;
    // The cast keeps the low byte, so kNoSync (-1) travels as 255.
    sync.syncState = static_cast<std::uint8_t>(m_syncState);
    sync.chosenCar = static_cast<std::uint8_t>(m_chosenCar);
    sync.chosenCourse = static_cast<std::uint8_t>(m_chosenCourse);
    sync.raceType = static_cast<std::uint8_t>(m_raceType);
    sync.raceParam = static_cast<std::uint8_t>(m_raceParam);
    sync.gameToken = static_cast<std::uint32_t>(m_gameToken);
    // Empty slots are squeezed out: with A in slot 1, nothing in slot 2 and B in slot 3, the
    // packet holds A, B and a count of 2.
    for (int slot = 1; slot < kHostSlots; ++slot)
    {
        if (m_hostSlots[static_cast<std::size_t>(slot)] != 0)
            sync.hosts[static_cast<std::size_t>(sync.hostCount++)] =
                static_cast<std::uint32_t>(m_hostSlots[static_cast<std::size_t>(slot)]);
    }
    const char* name = broker.getStringText("Settings/Player1Name").getText();
    // Building a std::string from a null pointer is undefined, so a missing name becomes an empty
    // one.
    sync.name = name != nullptr ? name : "";
    return sync;
}

// Scrambles the caller's buffer in place, once for all receivers. The buffer no longer holds the
// plain packet afterwards and has to be written again before the next send.
void gaNetworkManager::sendToPeers(std::span<std::uint8_t> packet, bool thisGameOnly)
{
    gaPacketScrambler::instance().scramble(packet);
    for (const auto& peer : m_peers)
    {
        if (peer->dropped() || (thisGameOnly && peer->gameToken != m_gameToken))
            continue;
        transport().sendDatagram(reinterpret_cast<const char*>(packet.data()), static_cast<int>(packet.size()),
            static_cast<std::uint32_t>(peer->address), kPort);
    }
}

void gaNetworkManager::sendSessionState(bool force)
{
    if (m_broken || !m_active)
        return;
    // A forced send may come between updates, so the broker's newest state is fetched first
    // instead of at the next tick.
    if (force)
        rereadCache();
    // Built even on ticks that send nothing, which keeps the members set by buildSync() up to
    // date.
    const int length = buildSync(0, false).write(m_send);
    if (length <= 0)
        return;
    // Away from a local network an unforced send goes out on ticks 0, 3, 6 and so on. Peers of
    // other games get it too, so they can see this session.
    if (m_transportKind == kLocalNetwork || m_ticks % kSessionTicks == 0 || force)
        sendToPeers(std::span<std::uint8_t>(m_send.data(), static_cast<std::size_t>(length)), false);
}

void gaNetworkManager::broadcastKeepAlive()
{
    const int length = gaPacketHeader::writeBare(m_send, gaPacketType::Probe);
    if (length > 0)
        transport().broadcastDatagram(reinterpret_cast<const char*>(m_send.data()), length, kPort);
}

void gaNetworkManager::sendKeepAlive()
{
    const int length = gaPacketHeader::writeBare(m_send, gaPacketType::Probe);
    if (length <= 0)
        return;
    for (const std::int32_t host : m_hostSlots)
    {
        // Slot 0 means empty; an own address would make the machine probe itself.
        if (host == 0 || isOwn(static_cast<std::uint32_t>(host)))
            continue;
        transport().sendDatagram(
            reinterpret_cast<const char*>(m_send.data()), length, static_cast<std::uint32_t>(host), kPort);
        // A host on another network answers no stranger's probe: this
        // machine's session, with an answer wished, opens one.
        if (findPeer(static_cast<std::uint32_t>(host)) == nullptr)
            replySync(static_cast<std::uint32_t>(host), true);
    }
}

void gaNetworkManager::handleProbe(std::uint32_t sender)
{
    // A two-byte probe under a forged address would draw a whole session
    // packet to any machine anywhere.
    if (answersProbeFrom(sender))
        replySync(sender, true);
}

// Three grounds for an answer: the sender is already a peer, stands in a host slot, or shares the
// masked part of the own address.
bool gaNetworkManager::answersProbeFrom(std::uint32_t sender)
{
    if (findPeer(sender) != nullptr)
        return true;
    if (std::find(m_hostSlots.begin(), m_hostSlots.end(), static_cast<std::int32_t>(sender)) != m_hostSlots.end())
        return true;
    return (sender & kSameNetworkMask) == (m_ownAddress & kSameNetworkMask);
}

// Writes into m_reply and leaves m_send alone, which sendKeepAlive() relies on while it walks
// through the hosts.
void gaNetworkManager::replySync(std::uint32_t sender, bool answerWished)
{
    const int length = buildSync(sender, answerWished).write(m_reply);
    if (length <= 0)
        return;
    const std::span<std::uint8_t> packet(m_reply.data(), static_cast<std::size_t>(length));
    gaPacketScrambler::instance().scramble(packet);
    transport().sendDatagram(reinterpret_cast<const char*>(packet.data()), length, sender, kPort);
}

// Adds or refreshes the sender's record, learns further hosts, and follows the host's choices and
// table. Settings go to the broker only if the sender's address is the current game token; other
// peers change just their own record.
void gaNetworkManager::handleSync(std::uint32_t sender, std::span<const std::uint8_t> bytes)
{
    const std::optional<gaSyncPacket> sync = gaSyncPacket::read(bytes);
    if (!sync)
        return;
    gaNetworkPeer* peer = findPeer(sender);
    if (peer == nullptr)
    {
        // A stranger is not admitted while this machine is racing; a known peer's sync is still
        // read.
        if (m_syncState == kRacing)
            return;
        peer = addPeer(sender);
        if (peer == nullptr)
            return;
    }
    peer->sessionSilence = 0;
    // Stored in reverse from slot 1: with three hosts, hosts[0] goes to slot 3, hosts[1] to slot 2
    // and hosts[2] to slot 1. Slot 0 and the slots above the count keep what they had.
    for (int i = 1; i <= sync->hostCount; ++i)
        m_hostSlots[static_cast<std::size_t>(sync->hostCount + 1 - i)] =
            static_cast<std::int32_t>(sync->hosts[static_cast<std::size_t>(i - 1)]);
    // A peer that names this machine as its host gets the first empty slot from 1 on, so
    // keep-alives reach it and buildSync() passes its address to the others. If all are taken, it
    // is left out.
    if (m_transportKind != kLocalNetwork && isOwn(sync->gameToken) &&
        std::find(m_hostSlots.begin() + 1, m_hostSlots.end(), static_cast<std::int32_t>(sender)) ==
            m_hostSlots.end())
    {
        const auto empty = std::find(m_hostSlots.begin() + 1, m_hostSlots.end(), 0);
        if (empty != m_hostSlots.end())
            *empty = static_cast<std::int32_t>(sender);
    }
    // Token, name and car are frozen once racing or finished, so a late sync cannot move a peer to
    // another game or car in mid-race.
    if (m_syncState != kFinishedState && m_syncState != kRacing)
    {
        peer->gameToken = static_cast<std::int32_t>(sync->gameToken);
        peer->name = sync->name;
        // A car index outside the grid names no car; in a race only the host's table names one.
        if (inRace())
            peer->carIndex = tableCar(sender);
        else
            peer->carIndex = validCar(sync->carIndex) ? sync->carIndex : kNoCar;
    }
    peer->syncState = sync->syncState;
    peer->chosenCar = sync->chosenCar;
    peer->chosenCourse = sync->chosenCourse;
    peer->raceType = sync->raceType;
    peer->raceParam = sync->raceParam;
    enBroker& broker = enBroker::instance();
    const bool fromOurHost = static_cast<std::int32_t>(sender) == m_gameToken;
    // The host is still choosing in this state, so its course and race settings are copied and a
    // finish left from an earlier race is forgotten.
    if (sync->syncState == 1 && fromOurHost)
    {
        m_finished = false;
        broker.setInt(enName("FrontEnd/Network/selectedCourse"), sync->chosenCourse);
        broker.setInt(enName("Race/Type"), sync->raceType);
        broker.setInt(enName("Race/Param"), sync->raceParam);
    }
    if (sync->syncState == 6 || sync->syncState == 7)
    {
        // The table gives every machine the same car numbers. If it lists A, B and C and this
        // machine is B, m_ownCar becomes 1. Entries past the new count may linger in the broker,
        // but tableCar() does not read beyond numPlayers.
        if (fromOurHost && sync->hasPlayerTable)
        {
            m_numPlayers = sync->playerCount;
            broker.setInt(enName("Network/numPlayers"), m_numPlayers);
            broker.setInt(enName("CloudNumber"), sync->cloudNumber);
            broker.setInt(enName("FrontEnd/Network/selectedCourse"), sync->chosenCourse);
            broker.setInt(enName("Race/Type"), sync->tableRaceType);
            broker.setInt(enName("Race/Param"), sync->tableRaceParam);
            for (int i = 0; i < sync->playerCount; ++i)
            {
                const std::uint32_t player = sync->players[static_cast<std::size_t>(i)];
                broker.setInt(carKey("Network/Car%d/IpAddress", i), static_cast<std::int32_t>(player));
                if (isOwn(player))
                    m_ownCar = i;
            }
        }
        m_finished = false;
    }
    // The answer asks for none in return, which ends the exchange after one round.
    if (sync->answerWanted)
        replySync(sender, false);
}

void gaNetworkManager::handleCarState(std::uint32_t sender, std::span<const std::uint8_t> bytes)
{
    const std::optional<gaCarStatePacket> state = gaCarStatePacket::read(bytes);
    if (!state)
        return;
    // In a race a car's states come only from the machine the table gave it.
    const std::int32_t car = inRace() ? tableCar(sender) : kNoCar;
    if (inRace() && car == kNoCar)
        return;
    for (auto& peer : m_peers)
    {
        if (peer->gameToken != m_gameToken || static_cast<std::uint32_t>(peer->address) != sender || peer->dropped())
            continue;
        if (inRace())
            peer->carIndex = car;
        // When insertSample() returns true the state is not stored, yet the timeout below is still
        // renewed: the packet proves the peer is alive.
        if (!peer->insertSample(state->sequence))
        {
            peer->store(*state);
            peer->publish();
        }
        peer->timeout = kPeerSilence;
        return;
    }
}

void gaNetworkManager::handleFinishedCar(std::uint32_t sender, std::span<const std::uint8_t> bytes)
{
    const std::optional<gaFinishedCarPacket> finish = gaFinishedCarPacket::read(bytes);
    if (!finish)
        return;
    // Only in a race, and only for the car the table gave the sender: never one of this machine's.
    const std::int32_t car = inRace() ? tableCar(sender) : kNoCar;
    if (car == kNoCar)
        return;
    enBroker& broker = enBroker::instance();
    for (auto& peer : m_peers)
    {
        if (peer->gameToken != m_gameToken || static_cast<std::uint32_t>(peer->address) != sender || peer->dropped())
            continue;
        peer->carIndex = car;
        // A NaN fails both comparisons, so it is rejected along with negative and overlong times.
        // The rest of the packet is still used.
        const bool plausibleTime = finish->finishTime >= 0.0f && finish->finishTime <= kLongestFinishTime;
        if (plausibleTime)
        {
            broker.setBool(carKey("Network/Car%d/Finished", car), true);
            const enName time = carKey("Race/Car%d/Time", car);
            broker.setFloat(time, finish->finishTime);
            broker.setLevel(time, 0);
        }
        // The result above has already been written by now, so a packet stopped here still
        // delivers its finish time.
        if (peer->insertSample(finish->sequence))
        {
            peer->timeout = kPeerSilence;
            return;
        }
        peer->newest().position = finish->position;
        peer->newest().orientation = finish->orientation;
        if (finish->hasChat)
            peer->takeChat(finish->chat.id, finish->chat.text);
        // Ends the blend counter check for this peer, which needs both sides racing; the packet
        // timeout goes on.
        peer->syncState = kFinishedState;
        peer->timeout = kPeerSilence;
    }
}

void gaNetworkManager::driveRemoteCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles)
{
    static const enName syncKey("Race/NetworkSyncActive"); // interned once: asked for every step
    // While the race start is being synchronised remote cars are left alone, and waiting packets
    // stay with the receiver until the next handleInbound().
    if (enBroker::instance().getBool(syncKey) || !m_active || m_broken)
        return;
    handleInbound();
    m_remoteCars.drive(m_peers, vehicles, m_gameToken, static_cast<std::int32_t>(m_publicAddress), m_ownCar);
}

void gaNetworkManager::sendLocalCars(gaPhysicsManager& manager)
{
    if (!m_active || m_broken)
        return;
    for (const auto& vehicle : manager.vehicles())
    {
        // Cars of other machines must not be echoed back; their owners send them.
        if (vehicle->playerType != kLocalPlayer)
            continue;
        if (m_finished)
            sendFinishedCar(*vehicle);
        else
            sendCarState(manager, *vehicle);
    }
}

// Each packet uses up one resend, so with two local cars the count falls by two per step. All
// copies carry the same id.
void gaNetworkManager::takeChatForPacket(bool& hasChat, gaChatLine& chat)
{
    hasChat = m_chatResends > 0;
    if (!hasChat)
        return;
    --m_chatResends;
    chat.id = m_chatId;
    chat.text = m_chatLine;
}

void gaNetworkManager::sendFinishedCar(gaVehicle& vehicle)
{
    gaFinishedCarPacket finish;
    finish.finishTime = m_finishTime;
    finish.sequence = m_sequence;
    finish.position = vehicle.body().position;
    finish.orientation = vehicle.body().orientation;
    takeChatForPacket(finish.hasChat, finish.chat);
    const int length = finish.write(m_send);
    if (length > 0)
        sendToPeers(std::span<std::uint8_t>(m_send.data(), static_cast<std::size_t>(length)), true);
}

void gaNetworkManager::addContactBlock(gaPhysicsManager& manager, const gaVehicle& vehicle, gaCarStatePacket& state)
{
    const gaRigidBody* own = &vehicle.body();
    const auto& vehicles = manager.vehicles();
    for (const gaContactRecord* record : manager.contactSet().contacts().entries())
    {
        if (record == nullptr)
            continue;
        // A contact may hold this car on either side; the other body is taken, or null when the
        // car has no part in it.
        const gaRigidBody* other = record->bodyA == own ? record->bodyB : record->bodyB == own ? record->bodyA : nullptr;
        if (other == nullptr || other == own)
            continue;
        // At most 255 vehicles are searched, so the largest index sent is 254 and fits the byte
        // without meeting kNoCarByte.
        const std::size_t count = std::min<std::size_t>(vehicles.size(), kNoCarByte);
        for (std::size_t j = 0; j < count; ++j)
        {
            if (&vehicles[j]->body() != other)
                continue;
            // The faster side's motion goes: the other car's own, or this one's reversed.
            if (other->velocity.length() + other->angularVelocity.length() >=
                own->velocity.length() + own->angularVelocity.length())
                state.setContact(static_cast<std::uint8_t>(j), other->velocity, other->angularVelocity);
            else
                state.setContact(static_cast<std::uint8_t>(j), -own->velocity, -own->angularVelocity);
            // The packet gets one contact at most, the first with another vehicle; contacts with
            // other bodies fall through the search.
            return;
        }
    }
}

void gaNetworkManager::sendCarState(gaPhysicsManager& manager, gaVehicle& vehicle)
{
    const gaRigidBody& body = vehicle.body();
    gaCarStatePacket state;
    state.sequence = m_sequence;
    state.position = body.position;
    state.orientation = body.orientation;
    state.linearMomentum = body.linearMomentum;
    state.angularMomentum = body.angularMomentum;
    // A vehicle that is not a gaCar still sends its motion, with controls, gear and wheels left at
    // the packet's defaults.
    if (auto* car = dynamic_cast<gaCar*>(&vehicle))
    {
        const gaVehicleControls& controls = car->controls();
        state.accelerator = controls.throttle;
        state.brake = controls.brake;
        state.handbrake = controls.handbrake;
        state.steering = controls.steering;
        state.fire = controls.fire;
        // Limited to eight values: a gear of -1 would go out as 0, and 9 as 7.
        state.gear = std::clamp(car->engine().gear, 0, 7);
        state.engineSpeed = car->engine().angularVelocity;
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            state.wheelSpin[static_cast<std::size_t>(w)] = car->wheel(w).spinRate;
    }
    state.chooseBlocks(m_transportKind == kLocalNetwork, body.linearMomentum.length());
    addContactBlock(manager, vehicle, state);
    takeChatForPacket(state.hasChat, state.chat);
    const int length = state.write(m_send);
    // A length of zero or less means nothing usable was written, so the step is skipped and the
    // next one sends a fresh state.
    if (length > 0)
        sendToPeers(std::span<std::uint8_t>(m_send.data(), static_cast<std::size_t>(length)), true);
}
