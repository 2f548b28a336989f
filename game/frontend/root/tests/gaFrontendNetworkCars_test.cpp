// The cars of a network race as the frontend root writes them from the
// network manager's peers, on the host and on a client: both number the
// cars alike, and what peers say is bounded.

#include "game/frontend/root/gaFrontendAI.h"
#include "game/race/replay/gaReplayStore.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/player/gaPlayerState.h"
#include "physics/simulation/gaPhysicsNetwork.h"
#include "physics/vehicledata/gaDefaultParamBrokerRegistration.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The host's address doubles as the game token: a machine whose own address equals the token is
// the host, and a peer is in the game when its token matches.
constexpr std::int32_t kHostAddress = 0x0A000001;
constexpr std::int32_t kPeerA = 0x0A000002;
constexpr std::int32_t kStranger = 0x0A000003;
constexpr std::int32_t kPeerB = 0x0A000004;
constexpr std::int32_t kNetHostCar = 5; // "HeskettMarauder"
constexpr std::int32_t kNetPeerCar = 4; // "OrlaneSirio"
constexpr const char* kDamageWords[] = {"Engine", "Steering", "Tyre", "Suspension", "Gear"};

// A network manager whose peers and session sends a test sets.
class gaScriptedNetwork : public gaPhysicsNetwork
{
public:
    bool isActive() override { return true; }
    // Counts the request and sends nothing, so a test can check how often a launch asked for the
    // session state to go out.
    void sendSessionStateNow() override { ++sessionSends; }
    std::vector<Peer> peers() override { return list; }
    std::int32_t peerCount() override { return static_cast<std::int32_t>(list.size()); }

    // The order matters on the host, which numbers its peers' cars as they stand here.
    std::vector<Peer> list;
    int sessionSends = 0;
};

// The token decides whether the host counts the peer as one of its game; the car is taken as
// given, even one outside the roster.
gaPhysicsNetwork::Peer makePeer(std::int32_t address, const char* name, std::int32_t token, std::int32_t car)
{
    gaPhysicsNetwork::Peer peer;
    peer.address = address;
    peer.name = name;
    peer.gameToken = token;
    peer.selectedCar = car;
    return peer;
}
} // namespace

// Each test sets this machine's address, the token and the peers, runs one frontend update through
// launch(), then reads the result back from the race data and the broker.
class gaFrontendNetworkCarsTest : public gaFrontendTestWorld
{
protected:
    void SetUp() override
    {
        gaFrontendTestWorld::SetUp();
        gaPlayerState::instance().resetForTests();
        gaPhysicsNetwork::install(&network);
        // Both cars get nonzero damage strengths first, so the zeros expectNoDamage() looks for
        // can't simply be left over from registration.
        for (const std::int32_t car : {kNetHostCar, kNetPeerCar})
            registerWithDamage(car);
        race.setNetworkBrowse(true);
        race.setRaceType(9);
        race.setNetworkGameToken(kHostAddress);
        race.setNetworkSelectedCar(kNetHostCar);
        race.setNetworkSelectedCourse(3);
        broker.setStringText("Settings/Player1Name", "HOSTY");
        // The stranger carries another game's token and stands between the two real peers.
        // Skipping it must leave no gap: bob becomes car 2, not car 3.
        network.list = {makePeer(kPeerA, "ann", kHostAddress, kNetPeerCar),
                        makePeer(kStranger, "sam", 0x0B000001, kNetPeerCar),
                        makePeer(kPeerB, "bob", kHostAddress, kNetHostCar)};
    }

    void TearDown() override
    {
        // The manager holds a pointer to this fixture's member, so it must be taken out before the
        // fixture is destroyed.
        gaPhysicsNetwork::install(nullptr);
        gaReplayStore::instance().clear();
        gaFrontendTestWorld::TearDown();
    }

    // The car's set as the game data registers it, with damage to see zeroed.
    static void registerWithDamage(std::int32_t car)
    {
        // The registered set goes by the car's roster name, the same name the race later reports
        // as the car's type.
        const char* name = gaPlayerState::instance().getCarName(car);
        gaDefaultParamBrokerRegistration registration;
        enXmlElement params{enName(gaDefaultParamBrokerRegistration::kClassName)};
        enParamNode(&params).setString("CarModelDataFile", enName(name));
        registration.readParams(nullptr, params);
        gaVehicleDescription description;
        // Read back, change and write again: only the damage strengths differ from what the
        // registration stored.
        gaVehicleParamBroker().readNamed(name, description);
        for (gaVehicleDamagePart& part : description.damage.parts)
            part.DamageStrength = 0.5f;
        gaVehicleParamBroker().writeNamed(name, description);
    }

    // One update with the output flag raised makes the root write the race. The flag is raised on
    // each call, so a test can launch twice.
    void launch()
    {
        gaFrontendAI root;
        gaFrontendSettings::instance().setOutputRaceData(true);
        root.update(*new enEntity);
    }

    std::int32_t number(const std::string& path) { return broker.getInt(enName(path.c_str())); }
    // A null text becomes an empty string, since a std::string can't be built from null. A missing
    // name and an empty one therefore look the same here.
    std::string text(const std::string& path)
    {
        const char* stored = broker.getStringText(path.c_str()).getText();
        return stored != nullptr ? stored : "";
    }

    void expectNoDamage(std::int32_t car)
    {
        for (const char* word : kDamageWords)
        {
            // For car 0 and "Engine" this gives "Vehicles/Car0/DamageParams/EngineDamageStrength".
            // The index is the car's place in the race, not its roster id.
            const std::string path = "Vehicles/Car" + std::to_string(car) + "/DamageParams/" + word + "DamageStrength";
            // Checked apart from the value, so a path that was never written can't pass as a zero.
            EXPECT_TRUE(broker.isDefined(enName(path.c_str()))) << path;
            EXPECT_EQ(broker.getFloat(enName(path.c_str())), 0.0f) << path;
        }
    }

    // Installed by address in SetUp, so it has to live until TearDown removes it.
    gaScriptedNetwork network;
    gaRaceData& race = gaRaceData::instance();
};

TEST_F(gaFrontendNetworkCarsTest, TheHostNumbersItselfAndThePeersOfItsGameInListOrder)
{
    // Own address and token are equal, which makes this machine the host.
    broker.setInt(enName("Network/IpAddress"), kHostAddress);
    broker.setInt(enName("Network/GameToken"), kHostAddress);
    launch();
    // The host and two peers make 3; the stranger isn't counted. Of these, one is a local player
    // and two are network players.
    EXPECT_EQ(number("Network/numPlayers"), 3);
    EXPECT_EQ(race.getNumCars(), 3);
    EXPECT_EQ(race.getNumPlayers(), 1);
    EXPECT_EQ(race.getNumNetworkPlayers(), 2);
    const std::int32_t addresses[] = {kHostAddress, kPeerA, kPeerB};
    const char* names[] = {"HOSTY", "ann", "bob"};
    const std::int32_t cars[] = {kNetHostCar, kNetPeerCar, kNetHostCar};
    for (std::int32_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        const std::string prefix = "Network/Car" + std::to_string(k);
        EXPECT_EQ(number(prefix + "/IpAddress"), addresses[k]);
        EXPECT_EQ(text(prefix + "/Name"), names[k]);
        EXPECT_EQ(race.getCarDriverId(k), 40 + k);
        // Type 1 is the car driven on this machine, 3 a car driven by a peer.
        EXPECT_EQ(race.getCarPlayerType(k), k == 0 ? 1 : 3);
        EXPECT_EQ(race.getCarId(k), cars[k]);
        EXPECT_STREQ(race.getCarType(k).getText(), gaPlayerState::instance().getCarName(cars[k]));
        expectNoDamage(k);
    }
    EXPECT_EQ(number("Network/SyncState"), 6);
    EXPECT_EQ(race.getHudPlayerId(0), 0);
    EXPECT_EQ(race.getRaceId(), 3);
    EXPECT_EQ(network.sessionSends, 2);
    EXPECT_FALSE(broker.getBool(enName("Race/RecordReplay")));
    EXPECT_FALSE(broker.getBool(enName("Race/PlaybackReplay")));
}

TEST_F(gaFrontendNetworkCarsTest, AClientNumbersTheCarsAsTheHostWroteThem)
{
    // The address differs from the token, so this machine is a client and follows the numbering
    // already in the broker.
    broker.setInt(enName("Network/IpAddress"), kPeerA);
    broker.setInt(enName("Network/GameToken"), kHostAddress);
    race.setNetworkSelectedCar(kNetPeerCar);
    // Stands in for what the host sends: the count and the address of each car. This machine's own
    // address is at Car1, so its car is 1.
    broker.setInt(enName("Network/numPlayers"), 3);
    broker.setInt(enName("Network/Car0/IpAddress"), kHostAddress);
    broker.setInt(enName("Network/Car1/IpAddress"), kPeerA);
    broker.setInt(enName("Network/Car2/IpAddress"), kPeerB);
    // The client isn't in its own peer list, so bob is second here yet races as car 2: cars are
    // matched by address, not by list position.
    network.list = {makePeer(kHostAddress, "host", kHostAddress, kNetHostCar),
                    makePeer(kPeerB, "bob", kHostAddress, kNetPeerCar)};
    launch();
    EXPECT_EQ(race.getNumCars(), 3);
    EXPECT_EQ(race.getNumNetworkPlayers(), 2);
    EXPECT_EQ(race.getHudPlayerId(0), 1) << "the HUD shows this machine's car";
    // The middle name is the local player's, taken from "Settings/Player1Name" as SetUp wrote it.
    const char* names[] = {"host", "HOSTY", "bob"};
    const std::int32_t cars[] = {kNetHostCar, kNetPeerCar, kNetPeerCar};
    for (std::int32_t k = 0; k < 3; ++k)
    {
        SCOPED_TRACE(k);
        EXPECT_EQ(text("Network/Car" + std::to_string(k) + "/Name"), names[k]);
        EXPECT_EQ(race.getCarDriverId(k), 40 + k);
        EXPECT_EQ(race.getCarPlayerType(k), k == 1 ? 1 : 3);
        EXPECT_EQ(race.getCarId(k), cars[k]);
        expectNoDamage(k);
    }
    EXPECT_EQ(number("Network/SyncState"), 6);
}

TEST_F(gaFrontendNetworkCarsTest, WhatPeersSayIsBounded)
{
    // Host: ten peers in the game fill the race's eight cars, no more; a
    // peer's car outside the roster races as car 0.
    broker.setInt(enName("Network/IpAddress"), kHostAddress);
    broker.setInt(enName("Network/GameToken"), kHostAddress);
    network.list.clear();
    // The peer with car 999 comes first and so lands at car 1, behind the host at 0.
    for (std::int32_t i = 0; i < 10; ++i)
        network.list.push_back(makePeer(kPeerA + i, "p", kHostAddress, i == 0 ? 999 : kNetPeerCar));
    launch();
    // The host and ten peers would be 11; the count stops at 8, with indices 0 to 7.
    EXPECT_EQ(number("Network/numPlayers"), 8);
    EXPECT_EQ(race.getNumCars(), 8);
    EXPECT_EQ(race.getCarId(1), 0);
    EXPECT_FALSE(broker.isDefined(enName("Network/Car8/IpAddress")));

    // Client: a count of 20 reads as 8; an address no peer has is car 0, nameless.
    broker.setInt(enName("Network/IpAddress"), kPeerA);
    broker.setInt(enName("Network/numPlayers"), 20);
    network.list = {makePeer(kHostAddress, "host", kHostAddress, kNetHostCar)};
    // Cars 2 to 7 get addresses that no peer has: for k = 5 it is 0x0A000003 + 0x500 = 0x0A000503.
    for (std::int32_t k = 0; k < 8; ++k)
        broker.setInt(enName(("Network/Car" + std::to_string(k) + "/IpAddress").c_str()),
                      k == 0 ? kHostAddress : (k == 1 ? kPeerA : kStranger + 0x100 * k));
    launch();
    EXPECT_EQ(race.getNumCars(), 8);
    // The first launch gave car 5 a peer's car 4 and the name "p", so 0 and an empty name show
    // that the second launch overwrote both.
    EXPECT_EQ(race.getCarId(5), 0);
    EXPECT_EQ(race.getCarPlayerType(5), 3);
    EXPECT_EQ(text("Network/Car5/Name"), "");
    EXPECT_FALSE(broker.isDefined(enName("Race/Car8/DriverID")));
}
