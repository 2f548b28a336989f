// The one-axis rotor and the simulation object base it shares with bodies.

#include "physics/simulation/gaRotor.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

// The rotor hands the registered pointer back as userData, so the static function can reach this
// object's journal. The object must therefore outlive each evaluate call made while it is
// registered.
struct CallOrder
{
    std::vector<const char*> journal;
    static void callback(void* userData, gaSimObject& object, float time, float step)
    {
        auto* self = static_cast<CallOrder*>(userData);
        self->journal.push_back("callback");
        EXPECT_EQ(time, 0.5f);
        EXPECT_EQ(step, 0.125f);
        // The new torque is the evidence of order: it reaches the rates only if they are read
        // after the callback. The downcast holds because the test registers this function on a
        // gaRotor alone.
        static_cast<gaRotor&>(object).torque = 6.0f;
    }
};

TEST(gaRotor, ConstructionAndResetGiveAUnitRotorAtRest)
{
    gaRotor rotor;
    EXPECT_TRUE(rotor.disabled);
    EXPECT_EQ(rotor.integratorIndex, -1);
    EXPECT_EQ(rotor.stateCount, -1);
    EXPECT_EQ(rotor.forceCallback, nullptr);

    // Each value differs from the one reset gives, so a field that reset passed over would show.
    rotor.angle = 3.0f;
    rotor.angularMomentum = 4.0f;
    rotor.angularVelocity = 5.0f;
    rotor.torque = 6.0f;
    rotor.inertia = 7.0f;
    rotor.inverseInertia = 8.0f;
    rotor.reset();
    EXPECT_FALSE(rotor.disabled);
    EXPECT_EQ(rotor.integratorIndex, 0);
    EXPECT_EQ(rotor.stateCount, 2);
    EXPECT_EQ(rotor.inertia, 1.0f);
    EXPECT_EQ(rotor.inverseInertia, 1.0f);
    EXPECT_EQ(rotor.angle, 0.0f);
    EXPECT_EQ(rotor.angularMomentum, 0.0f);
    EXPECT_EQ(rotor.angularVelocity, 0.0f);
    EXPECT_EQ(rotor.torque, 0.0f);
    EXPECT_EQ(rotor.flag, 1);
}

TEST(gaRotor, SetStateDividesTheMomentumByTheInertia)
{
    gaRotor rotor;
    rotor.reset();
    rotor.inertia = 4.0f;
    rotor.inverseInertia = 0.5f; // not used: a product would give 5
    // The state is the angle, then the angular momentum: 10 / 4 gives the velocity 2.5.
    const std::array<float, 2> state{1.5f, 10.0f};
    rotor.setState(state);
    EXPECT_EQ(rotor.angle, 1.5f);
    EXPECT_EQ(rotor.angularMomentum, 10.0f);
    EXPECT_EQ(rotor.angularVelocity, 2.5f);
    std::array<float, 2> back{};
    rotor.getState(back);
    EXPECT_EQ(back, state);
}

TEST(gaRotor, EvaluateRunsTheCallbackBeforeTheRates)
{
    gaRotor rotor;
    rotor.reset();
    // The momentum stays 0 after reset, so a first rate of 2 can come only from the stored
    // velocity, not from momentum over inertia.
    rotor.angularVelocity = 2.0f;
    CallOrder order;
    rotor.setForceCallback(&CallOrder::callback, &order);
    std::array<float, 2> rates{};
    const std::array<float, 2> ignored{99.0f, 99.0f};
    rotor.evaluate(0.5f, 0.125f, ignored, rates);
    EXPECT_EQ(order.journal.size(), 1u);
    EXPECT_EQ(rates, (std::array<float, 2>{2.0f, 6.0f})) << "the torque the callback just wrote";
    EXPECT_EQ(rotor.angularVelocity, 2.0f) << "the state argument is not installed";

    // Without a callback the rates come from the fields as they are.
    rotor.setForceCallback(nullptr, nullptr);
    // A callback still registered would overwrite this with 6.
    rotor.torque = -1.0f;
    rotor.evaluate(0.5f, 0.125f, ignored, rates);
    EXPECT_EQ(rates, (std::array<float, 2>{2.0f, -1.0f}));
}

} // namespace
