// Two network managers on one in-process local network: found by broadcast
// probes, each lists the other, and the host's table gives the joining
// machine its car.

#include "game/network/play/tests/gaNetworkLoopback.h"

#include "core/broker/enBroker.h"
#include "core/services/enNetTransportService.h"
#include "game/network/play/gaNetworkManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
constexpr std::uint32_t kLoopbackHostAddress = 0x7f000601;
constexpr std::uint32_t kLoopbackGuestAddress = 0x7f000602;

struct gaLoopbackMachine
{
    gaLoopbackMachine(gaLoopbackHub& hub, std::uint32_t address) : endpoint(hub, address) {}

    gaLoopbackEndpoint endpoint;
    std::unique_ptr<gaNetworkManager> manager;
};

class gaNetworkLoopbackTest : public testing::Test
{
protected:
    void SetUp() override
    {
        enBroker::instance().clear();
        // One broker serves both machines: their settings agree here.
        enBroker::instance().setInt(enName("Network/Transport"), 4);
        enBroker::instance().setStringText("Settings/Player1Name", "SAME");
        for (gaLoopbackMachine* machine : {&host, &guest})
            as(*machine, [machine] {
                machine->manager = std::make_unique<gaNetworkManager>();
                machine->manager->setActive(true);
            });
    }
    void TearDown() override
    {
        for (gaLoopbackMachine* machine : {&host, &guest})
            as(*machine, [machine] { machine->manager.reset(); });
        enNetTransportService::instance().installTransport(nullptr);
        enBroker::instance().clear();
    }

    // Runs the work as this machine: its endpoint is the transport.
    static void as(gaLoopbackMachine& machine, const std::function<void()>& work)
    {
        enNetTransportService::instance().installTransport(&machine.endpoint);
        work();
    }
    // One game step of both machines; each reads its own sync state and token.
    void stepBoth(std::int32_t hostState, std::int32_t guestState)
    {
        enBroker& broker = enBroker::instance();
        as(host, [&] {
            broker.setInt(enName("Network/SyncState"), hostState);
            broker.setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kLoopbackHostAddress));
            host.manager->update();
        });
        as(guest, [&] {
            broker.setInt(enName("Network/SyncState"), guestState);
            broker.setInt(enName("Network/GameToken"), static_cast<std::int32_t>(kLoopbackHostAddress));
            guest.manager->update();
        });
    }

    gaLoopbackHub hub;
    gaLoopbackMachine host{hub, kLoopbackHostAddress};
    gaLoopbackMachine guest{hub, kLoopbackGuestAddress};
};

TEST_F(gaNetworkLoopbackTest, TwoMachinesFindEachOtherByBroadcastAndAgreeOnTheirCars)
{
    stepBoth(1, 2); // each has read its state and token
    // The guest looks for games at once, as the network games screen has it.
    as(guest, [&] { guest.manager->broadcastKeepAlive(); });
    EXPECT_EQ(hub.broadcasts, 1) << "one probe, to both";
    stepBoth(1, 2); // the host answers the stranger, the guest answers back
    stepBoth(1, 2); // the host takes the answer
    ASSERT_EQ(host.manager->peerCount(), 1);
    ASSERT_EQ(guest.manager->peerCount(), 1);
    EXPECT_EQ(host.manager->peer(0).address, static_cast<std::int32_t>(kLoopbackGuestAddress));
    EXPECT_EQ(guest.manager->peer(0).address, static_cast<std::int32_t>(kLoopbackHostAddress));
    EXPECT_EQ(guest.manager->peer(0).syncState, 1) << "the host says it hosts";
    EXPECT_EQ(host.manager->peer(0).gameToken, static_cast<std::int32_t>(kLoopbackHostAddress));

    // The host sets the race up: car 0 is its own, car 1 the guest's.
    enBroker& broker = enBroker::instance();
    broker.setInt(enName("Network/numPlayers"), 2);
    broker.setInt(enName("Network/Car0/IpAddress"), static_cast<std::int32_t>(kLoopbackHostAddress));
    broker.setInt(enName("Network/Car1/IpAddress"), static_cast<std::int32_t>(kLoopbackGuestAddress));
    broker.setBool(enName("FrontEnd/Network/Browse"), true);
    as(host, [&] {
        broker.setInt(enName("Network/SyncState"), 6);
        host.manager->sendSessionStateNow();
    });
    stepBoth(6, 3); // the guest takes the table
    stepBoth(6, 3); // the host hears the guest's car
    EXPECT_EQ(guest.manager->localCar(), 1);
    EXPECT_EQ(host.manager->localCar(), 0);
    EXPECT_EQ(guest.manager->peer(0).carIndex, 0);
    EXPECT_EQ(host.manager->peer(0).carIndex, 1) << "the guest now names its car";
}
} // namespace
