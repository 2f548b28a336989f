// libFuzzer target: datagrams from other machines through the receive path
// and the game thread's handlers, in a race of two cars on a flat floor:
// this machine's car 0 and the host's car 1, whose states drive car 1 and
// push car 0; the scene is made once and its cars put back on the grid for
// each input. Byte 0 picks the sender and whether the manager believes it
// races and whether the target scrambles the datagrams; the rest is
// datagrams, each after a byte of its length (cut at the end), each handed
// over before a step of the network and the physics (seven at most). The seeds are a
// stream of the game's own car states with contacts and a finish. The cars'
// motion must stay finite.
#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "core/tests/enFuzzSeeds.h"
#include "framework/entities/enEntityManager.h"
#include "game/network/packets/gaCarStatePacket.h"
#include "game/network/packets/gaFinishedCarPacket.h"
#include "game/network/packets/gaPacketScrambler.h"
#include "game/network/packets/gaSyncPacket.h"
#include "game/network/play/gaNetworkManager.h"
#include "physics/vehicle/gaTyreTable.h"
#include "physics/vehicle/tests/gaCarScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
constexpr std::uint32_t kFuzzOwnAddress = 0x7f000401;
constexpr std::uint32_t kFuzzHost = 0x7f000402;
constexpr int kRemotePlayer = 3;
constexpr std::size_t kMostDatagrams = 7;

class gaFuzzTransport : public enNetTransport
{
public:
    int sendDatagram(const char*, int length, std::uint32_t, std::uint16_t) override { return length; }
    int broadcastDatagram(const char*, int length, std::uint16_t) override { return length; }
    int openDatagramPort(std::uint16_t, enNetListener* l) override
    {
        listener = l;
        return 0;
    }
    std::uint32_t localAddress() override { return kFuzzOwnAddress; }

    enNetListener* listener = nullptr;
};

void hand(gaFuzzTransport& transport, std::vector<std::uint8_t> datagram, std::uint32_t sender, bool scramble)
{
    if (transport.listener == nullptr)
        return;
    if (scramble)
        gaPacketScrambler::instance().scramble(datagram);
    transport.listener->onData(reinterpret_cast<const char*>(datagram.data()), static_cast<int>(datagram.size()),
        sender);
}

// The host's table gives this machine car 0 and the host car 1.
void joinHost(gaFuzzTransport& transport, gaNetworkManager& manager)
{
    gaSyncPacket sync;
    sync.gameToken = kFuzzHost;
    sync.syncState = 6;
    sync.carIndex = 1;
    sync.name = "host";
    sync.hasPlayerTable = true;
    sync.playerCount = 2;
    sync.players = {kFuzzOwnAddress, kFuzzHost};
    std::vector<std::uint8_t> packet(gaPacketHeader::kMaxPacket);
    packet.resize(static_cast<std::size_t>(sync.write(packet)));
    hand(transport, packet, kFuzzHost, true);
    manager.update();
    sync.syncState = gaNetworkManager::kRacing;
    sync.hasPlayerTable = false;
    packet.assign(gaPacketHeader::kMaxPacket, 0);
    packet.resize(static_cast<std::size_t>(sync.write(packet)));
    hand(transport, packet, kFuzzHost, true);
    manager.update();
}

// Made once: a scene a run is a hundred times the work of its steps.
gaCarScene& twoCarScene()
{
    static gaCarScene* scene = [] {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        gaTyreTable::resetForTests();
        auto* made = new gaCarScene(2);
        made->car(1)->playerType = kRemotePlayer;
        return made;
    }();
    return *scene;
}

// Each car back on its grid place, at rest.
void placeCars(gaCarScene& scene)
{
    for (int index = 0; index < scene.carCount(); ++index)
    {
        gaCar& car = *scene.car(index);
        gaRigidBody& body = car.body();
        body.position = {gaCarScene::kCarSpacing * static_cast<float>(index), gaCarScene::kRestHeight, 0.0f};
        body.orientation = geF4q::identity;
        body.linearMomentum = {};
        body.angularMomentum = {};
        body.updateDerived();
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            car.wheel(w).spinRate = 0.0f;
        car.engine().angularVelocity = 0.0f;
        car.engine().angularMomentum = 0.0f;
    }
}

bool finite(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
} // namespace

std::vector<std::vector<std::uint8_t>> fuzzSeeds()
{
    std::vector<std::uint8_t> stream{0xC0}; // racing, from the host, scrambled here
    const auto add = [&](const auto& packet) {
        std::vector<std::uint8_t> bytes(gaPacketHeader::kMaxPacket);
        bytes.resize(static_cast<std::size_t>(packet.write(bytes)));
        stream.push_back(static_cast<std::uint8_t>(bytes.size()));
        stream.insert(stream.end(), bytes.begin(), bytes.end());
    };
    for (int step = 1; step <= 5; ++step)
    {
        gaCarStatePacket state;
        state.sequence = static_cast<std::uint8_t>(step);
        state.position = {gaCarScene::kCarSpacing, gaCarScene::kRestHeight, 0.5f * step};
        state.orientation = geF4q::identity;
        state.hasMomentum = true;
        state.linearMomentum = {0.0f, 0.0f, 6000.0f};
        state.hasWheels = true;
        state.wheelSpin = {15.0f, 15.0f, 15.0f, 15.0f};
        state.hasEngineSpeed = true;
        state.engineSpeed = 300.0f;
        state.hasContact = step % 3 == 0;
        state.contactCar = 0;
        state.contactVelocity = {2.0f, 0.5f, 5.0f};
        state.contactAngularVelocity = {0.0f, 0.3f, 0.0f};
        add(state);
    }
    gaFinishedCarPacket finish;
    finish.finishTime = 93.5f;
    finish.sequence = 6;
    add(finish);
    return {stream};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static gaFuzzTransport transport;
    gaCarScene* scene = &twoCarScene();
    placeCars(*scene);
    enNetTransportService::instance().installTransport(&transport);
    enBroker::instance().setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kFuzzHost));
    enBroker::instance().setInt(enName("Network/SyncState"), 2);
    auto manager = std::make_unique<gaNetworkManager>();
    manager->setActive(true);
    manager->update();
    joinHost(transport, *manager);
    const bool racing = (data[0] & 0x80) != 0;
    enBroker::instance().setInt(enName("Network/SyncState"), racing ? gaNetworkManager::kRacing : 2);
    manager->update();
    const std::uint32_t sender = kFuzzHost + (data[0] & 0x0f);
    const bool scramble = (data[0] & 0x40) != 0;

    std::size_t datagrams = 0;
    std::size_t at = 1;
    while (at < size && datagrams < kMostDatagrams)
    {
        const std::size_t length = std::min<std::size_t>(data[at], size - at - 1);
        hand(transport, std::vector<std::uint8_t>(data + at + 1, data + at + 1 + length), sender, scramble);
        ++datagrams;
        manager->update();
        manager->driveRemoteCars(scene->manager().vehicles());
        scene->update();
        at += 1 + length;
    }
    for (int car = 0; car < scene->carCount(); ++car)
    {
        const gaRigidBody& body = scene->car(car)->body();
        if (!finite(body.position) || !finite(body.velocity) || !finite(body.angularVelocity))
            std::abort(); // a peer broke this machine's physics
    }
    manager.reset();
    enNetTransportService::instance().installTransport(nullptr);
    return 0;
}
