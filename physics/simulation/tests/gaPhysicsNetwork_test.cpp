// Network play absent: whatever the physics, the race or the frontend asks,
// it answers as outside a network game and says so once.

#include "physics/simulation/gaPhysicsNetwork.h"

#include "core/tests/enLogCapture.h"
#include "physics/vehicle/gaVehicle.h"

#include <gtest/gtest.h>

// Three rounds of eight calls go straight to the base class, with nothing installed. No car is -1
// rather than 0, because 0 would be a usable index, and the four commands may leave no trace but
// the log.
TEST(gaPhysicsNetwork, AbsentItIsIdleAndSaysSoOnceHoweverOftenItIsAsked)
{
    gaPhysicsNetwork network;
    enLogCapture log;
    for (int round = 0; round < 3; ++round)
    {
        EXPECT_FALSE(network.isActive());
        EXPECT_EQ(network.localCar(), -1);
        EXPECT_TRUE(network.peers().empty());
        EXPECT_EQ(network.peerCount(), 0);
        network.resetFinishState();
        network.sendSessionStateNow();
        network.resetRemoteCars();
        network.driveRemoteCars({});
    }
    // The whole text is compared, so 24 calls must leave exactly one line: a second line fails the
    // test as surely as a missing one.
    EXPECT_EQ(log.text(), "gaNetworkManager: absent - no remote cars\n");
}

TEST(gaPhysicsNetwork, WithNothingInstalledTheAbsentOneAnswers)
{
    gaPhysicsNetwork::install(nullptr);
    gaPhysicsNetwork& network = gaPhysicsNetwork::instance();
    EXPECT_FALSE(network.isActive());
    EXPECT_EQ(network.localCar(), -1);
    EXPECT_TRUE(network.peers().empty());

    struct Installed : gaPhysicsNetwork
    {
        bool isActive() override { return true; }
        std::int32_t localCar() override { return 2; }
    } installed;
    gaPhysicsNetwork::install(&installed);
    EXPECT_TRUE(gaPhysicsNetwork::instance().isActive());
    EXPECT_EQ(gaPhysicsNetwork::instance().localCar(), 2);
    // The installed object lives on this test's stack, so it has to be taken out before the scope
    // ends; null brings the idle answers back.
    gaPhysicsNetwork::install(nullptr);
    EXPECT_FALSE(gaPhysicsNetwork::instance().isActive());
}
