/*
 * Drives remote cars from hand-fed peer samples and checks how the cars and the peers' read delay
 * respond. The fixture owns the cars and peers; addPeer ties a peer to a car by index, feed
 * publishes one sample, and drive runs one update over both lists. The tests cover samples running
 * out, a car with no peer, the delay growing or staying at its base, and a contact that pushes the
 * local car.
 */
#include "game/network/play/gaNetworkRemoteCars.h"

#include "game/network/play/gaNetworkPeer.h"
#include "physics/vehicle/tests/gaCarTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr std::int32_t kRemoteDriveToken = 0x7f000101;

class gaNetworkRemoteCarsTest : public gaCarTest
{
protected:
    void TearDown() override
    {
        // Members outlive TearDown, so without this the cars would still exist while the base
        // fixture takes down what it set up.
        vehicles.clear();
        gaCarTest::TearDown();
    }

    gaCar& addCar(std::int32_t playerType)
    {
        // Taken before the push, so a car's index equals its place in the vector. The returned
        // reference survives later additions because the vector holds pointers.
        const int index = static_cast<int>(vehicles.size());
        const std::string name = "Car" + std::to_string(index);
        vehicles.push_back(std::make_unique<gaCar>(index, enName(name.c_str()), defaultSet()));
        vehicles.back()->playerType = playerType;
        return static_cast<gaCar&>(*vehicles.back());
    }

    gaNetworkPeer& addPeer(std::int32_t carIndex)
    {
        peers.push_back(std::make_unique<gaNetworkPeer>(kRemoteDriveToken + carIndex));
        peers.back()->carIndex = carIndex;
        // Matches the token that drive passes in, which puts the peer in the same game.
        peers.back()->gameToken = kRemoteDriveToken;
        return *peers.back();
    }

    // One published sample per call, the next sequence number.
    static gaNetworkPeer::Sample& feed(gaNetworkPeer& peer, const geF3v& position, float accelerator = 0.0f)
    {
        // The cast wraps 255 to 0, as sequence numbers do. The slot must be opened first, since
        // newest() would otherwise still be the previous sample.
        peer.insertSample(static_cast<std::uint8_t>(peer.newest().sequence + 1));
        gaNetworkPeer::Sample& slot = peer.newest();
        slot.position = position;
        slot.orientation = geF4q::identity;
        slot.accelerator = accelerator;
        peer.publish();
        return slot;
    }

    void drive(std::int32_t ownCar = 0)
    {
        remote.drive(peers, vehicles, kRemoteDriveToken, kRemoteDriveToken, ownCar);
    }

    std::vector<std::unique_ptr<gaVehicle>> vehicles;
    std::vector<std::unique_ptr<gaNetworkPeer>> peers;
    gaNetworkRemoteCars remote;
};

TEST_F(gaNetworkRemoteCarsTest, AStarvedCarRunsDryAndExtrapolatesItsPedals)
{
    addCar(1);
    gaCar& car = addCar(3);
    gaNetworkPeer& peer = addPeer(1);
    feed(peer, {0.0f, 0.0f, 0.0f}, 0.5f);
    feed(peer, {1.0f, 0.0f, 0.0f}, 0.7f);
    peer.at(0).gear = 3;

    // No sample arrives during the loop, so by its end the counter has run down to 0 and the
    // pedals are carried on from the last two samples.
    for (int update = 0; update < gaNetworkRemoteCars::kHealthy; ++update)
        drive();
    EXPECT_EQ(remote.blendCounter(1), 0);
    EXPECT_FLOAT_EQ(car.controls().throttle, 0.9f); // 0.7 + (0.7 - 0.5)
    EXPECT_EQ(car.engine().gear, 3);
    EXPECT_EQ(remote.blendCounter(0), gaNetworkRemoteCars::kHealthy); // the local car is not touched
}

TEST_F(gaNetworkRemoteCarsTest, ACarWithoutAPeerStaysAsItIs)
{
    addCar(1);
    addPeer(1); // someone else's car: the peer list is not empty
    gaCar& car = addCar(3);
    gaCar& lonely = addCar(3);
    car.body().position = {9.0f, 0.0f, 0.0f};
    lonely.body().position = {5.0f, 1.0f, 2.0f};
    lonely.controls().throttle = 0.25f;
    lonely.engine().gear = 4;

    // Each update without a peer costs one count, while position, throttle and gear must keep the
    // values set above.
    for (int update = 1; update <= 3; ++update)
    {
        drive();
        EXPECT_EQ(remote.blendCounter(2), gaNetworkRemoteCars::kHealthy - update);
    }
    EXPECT_FLOAT_EQ(lonely.body().position.x, 5.0f);
    EXPECT_FLOAT_EQ(lonely.body().position.z, 2.0f);
    EXPECT_FLOAT_EQ(lonely.controls().throttle, 0.25f);
    EXPECT_EQ(lonely.engine().gear, 4);
}

TEST_F(gaNetworkRemoteCarsTest, AStandingCarLetsTheDelayBackToTheBase)
{
    struct Case
    {
        const char* what;
        float stepPerSample;
        std::int32_t delayAfter;
    };
    const Case cases[] = {{"standing", 0.0f, 2}, {"moving", 1.0f, 3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // With both lists emptied, the new car gets index 0 again and fits addPeer(0). The driver
        // itself is kept from case to case.
        vehicles.clear();
        peers.clear();
        remote.setTransportKind(gaNetworkRemoteCars::kLocalNetwork);
        gaCar& car = addCar(3);
        gaNetworkPeer& peer = addPeer(0);
        // No car has index 7, so car 0 is not taken for our own.
        drive(7); // the first read forgets what came before it
        float x = 0.0f;
        for (int sample = 0; sample < 4; ++sample, x += c.stepPerSample)
            feed(peer, {x, 0.0f, 0.0f});
        // Puts the car where the delayed sample says it is. With a base of 2, the moving case has
        // samples at 0, 1, 2 and 3, and the car starts at 1.
        car.body().position = peer.at(remote.baseDelay()).position;
        drive(7);
        ASSERT_EQ(peer.delay, remote.baseDelay());
        // One sample more than the driver used: the delay grows by one,
        // unless the car stands and a sample can be skipped.
        feed(peer, {x, 0.0f, 0.0f});
        x += c.stepPerSample;
        // Two samples come in for one update: the moving car's delay goes from 2 to 3, while the
        // standing car skips one and stays at 2.
        feed(peer, {x, 0.0f, 0.0f});
        drive(7);
        EXPECT_EQ(peer.delay, c.delayAfter);
    }
}

TEST_F(gaNetworkRemoteCarsTest, AContactNamingOurCarPullsItTowardTheSentVelocity)
{
    gaCar& local = addCar(1);
    addCar(3);
    gaNetworkPeer& peer = addPeer(1);
    remote.setTransportKind(gaNetworkRemoteCars::kLocalNetwork);
    drive(0); // the first read forgets what came before it
    // All four samples carry the contact, so the delayed one that drive reads has it too.
    for (int sample = 0; sample < 4; ++sample)
    {
        gaNetworkPeer::Sample& slot = feed(peer, {0.0f, 0.0f, 0.0f});
        slot.contact = true;
        slot.contactCar = 0;
        slot.contactVelocity = {10.0f, 0.0f, 0.0f};
    }
    local.body().velocity = {2.0f, 0.0f, 0.0f};
    // Momentum is kept equal to velocity times mass, and the push must preserve that.
    local.body().linearMomentum = local.body().velocity * local.body().mass;

    drive(0);
    // The gap is 10 - 2 = 8, and the car gains kPushShare of it. The sample belongs to car 1, but
    // the push goes to car 0, which contactCar names.
    EXPECT_FLOAT_EQ(local.body().velocity.x, 2.0f + (10.0f - 2.0f) * gaNetworkRemoteCars::kPushShare);
    EXPECT_FLOAT_EQ(local.body().linearMomentum.x, local.body().velocity.x * local.body().mass);
    EXPECT_FALSE(peer.at(remote.baseDelay()).contact); // used once
}
} // namespace
