// The integrator over free bodies and rotors: exact steps under constant
// force, the evaluation times the force callbacks see, the method switch,
// disabled objects, the save flag, registration, and determinism.

#include "core/tests/enLogCapture.h"
#include "physics/simulation/gaIntegrator.h"
#include "physics/simulation/gaRotor.h"
#include "physics/tests/gaPhysicsTest.h"

#include <cstring>
#include <memory>
#include <vector>

namespace
{

using gaIntegratorTest = gaPhysicsTest;

// 1/60 is not exact in float, so several tests compare the heights and momenta that follow from it
// within a tolerance. Steps of 0.25 and 0.5 are exact.
constexpr float kStep = 1.0f / 60.0f;

// Records the evaluation times, then applies gravity.
struct TimeRecorder
{
    std::vector<float> times;

    static void callback(void* userData, gaSimObject& object, float time, float step)
    {
        auto* self = static_cast<TimeRecorder*>(userData);
        self->times.push_back(time);
        // The whole step arrives at the half-step evaluations too: time 1.125 still comes with
        // 0.25. A run with another step length fails here.
        EXPECT_EQ(step, 0.25f);
        // The recorder occupies the user data, so the body is passed to applyGravity by hand.
        if (auto* body = dynamic_cast<gaRigidBody*>(&object))
            gaRigidBody::applyGravity(body, *body, time, step);
    }
};

// A constant torque of 2 N·m.
void spinUp(void*, gaSimObject& object, float, float)
{
    // Assigned rather than added, so the several evaluations of one step leave 2 and not a growing
    // sum. The cast is unchecked: register this callback with a gaRotor alone.
    static_cast<gaRotor&>(object).torque = 2.0f;
}

// A body, a rotor and another body, reset and registered in that order.
struct BodyRotorBody
{
    gaRigidBody first{enName("First")};
    gaRotor rotor;
    gaRigidBody second{enName("Second")};
    // Holds bare pointers to the three objects above; declared after them, it is destroyed before
    // they are.
    gaIntegrator integrator;
    std::int32_t indices[3] = {};

    BodyRotorBody()
    {
        // The resets must precede registration: addObject refuses an object whose state count is
        // still the initial -1. The counts are then 13, 2 and 13 floats, 28 together.
        first.reset();
        rotor.reset();
        second.reset();
        indices[0] = integrator.addObject(&first, &gaRigidBody::applyGravity, &first);
        indices[1] = integrator.addObject(&rotor, &spinUp, nullptr);
        indices[2] = integrator.addObject(&second, &gaRigidBody::applyGravity, &second);
    }
};

// Momentum grows by force times step, and the drop is g·h²/2 = 9.81/7200, about 0.00136 m. The
// mass cancels out of the drop and the velocity, so both masses share those expectations.
TEST_F(gaIntegratorTest, OneRungeKuttaStepFromRestIsExactUnderGravity)
{
    const float masses[] = {1.0f, 2.5f};
    for (float mass : masses)
    {
        SCOPED_TRACE(mass);
        gaRigidBody body{enName("Rock")};
        resetBody(body);
        body.mass = mass;
        body.position = {0.0f, 10.0f, 0.0f};
        body.createIntegrator(1);
        body.getIntegrator()->integrate(0.0f, kStep, gaIntegrator::kSave);
        EXPECT_NEAR(body.linearMomentum.y, -9.81f / 60.0f * mass, 1e-6f);
        EXPECT_EQ(body.linearMomentum.x, 0.0f);
        EXPECT_EQ(body.linearMomentum.z, 0.0f);
        // Floats near 10 lie about 1e-6 apart, so a much tighter tolerance would fail on rounding
        // alone.
        EXPECT_NEAR(10.0f - body.position.y, 9.81f / 7200.0f, 1e-6f);
        EXPECT_NEAR(body.velocity.y, -9.81f / 60.0f, 1e-6f);
        EXPECT_EQ(body.orientation, geF4q::identity);
    }
}

TEST_F(gaIntegratorTest, ARotorUnderConstantTorqueStepsExactly)
{
    gaRotor rotor;
    rotor.reset();
    gaIntegrator integrator;
    EXPECT_EQ(integrator.addObject(&rotor, &spinUp, nullptr), 0);
    // The stage velocities are 0, 0.5, 0.5 and 1; weighted 1, 2, 2, 1 and divided by 6 they
    // average 0.5, and over 0.5 s that gives the angle 0.25. The expected values are exact in
    // float, so equality is asked.
    integrator.integrate(0.0f, 0.5f, gaIntegrator::kSave);
    EXPECT_EQ(rotor.angularMomentum, 1.0f);  // τ·h
    EXPECT_EQ(rotor.angularVelocity, 1.0f);  // L / I
    EXPECT_EQ(rotor.angle, 0.25f);           // ½·τ·h²/I
}

TEST_F(gaIntegratorTest, TheForceCallbackSeesEveryEvaluationTime)
{
    const struct
    {
        const char* method;
        std::int32_t number;
        std::vector<float> times;
        float timeAfter;
    } cases[] = {
        {"Runge-Kutta: t, t, t + h/2 twice, t + h", 1, {1.0f, 1.0f, 1.125f, 1.125f, 1.25f}, 1.25f},
        {"Euler: t twice, time not advanced", 0, {1.0f, 1.0f}, 1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.method);
        gaRigidBody body{enName("Rock")};
        resetBody(body);
        TimeRecorder recorder;
        gaIntegrator integrator;
        integrator.setMethod(c.number);
        // No primer is passed, so a step's first evaluation falls back to the whole one and runs
        // the force callback too. That is the first of the two entries at t.
        integrator.addObject(&body, &TimeRecorder::callback, &recorder);
        integrator.integrate(1.0f, 0.25f, gaIntegrator::kSave);
        EXPECT_EQ(recorder.times, c.times);
        EXPECT_EQ(integrator.time(), c.timeAfter);
        EXPECT_EQ(integrator.step(), 0.25f);
    }
}

TEST_F(gaIntegratorTest, SetMethodSelectsEulerOnlyForZero)
{
    const struct
    {
        std::int32_t given;
        std::int32_t method;
    } cases[] = {{0, gaIntegrator::kEuler}, {1, gaIntegrator::kRungeKutta}, {2, gaIntegrator::kRungeKutta},
        {5, gaIntegrator::kRungeKutta}, {-1, gaIntegrator::kRungeKutta}};
    EXPECT_EQ(gaIntegrator().method(), gaIntegrator::kRungeKutta);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        gaIntegrator integrator;
        integrator.setMethod(c.given);
        EXPECT_EQ(integrator.method(), c.method);

        // The method shows in the result: Euler moves no body that starts at
        // rest, Runge-Kutta already lets it fall.
        gaRigidBody body{enName("Rock")};
        resetBody(body);
        integrator.addObject(&body, &gaRigidBody::applyGravity, &body);
        integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
        // A constant force gives both methods the same momentum, about -0.1635, so this check
        // cannot tell them apart. Euler moves the position with the velocity at the start of the
        // step, which is 0; Runge-Kutta drops it by about 9.81/7200.
        EXPECT_NEAR(body.linearMomentum.y, -9.81f * kStep, 1e-6f);
        if (c.method == gaIntegrator::kEuler)
            EXPECT_EQ(body.position.y, 0.0f);
        else
            EXPECT_LT(body.position.y, 0.0f);
    }
}

TEST_F(gaIntegratorTest, AnIntegratorWithoutObjectsStillKeepsItsTime)
{
    gaIntegrator rungeKutta;
    rungeKutta.integrate(2.0f, 0.5f, gaIntegrator::kSave);
    EXPECT_EQ(rungeKutta.time(), 2.5f);
    EXPECT_EQ(rungeKutta.step(), 0.5f);
    gaIntegrator euler;
    euler.setMethod(0);
    // A restore is asked for although nothing was saved. With no objects there is no state to
    // bring back, and the call still has to set the clock.
    euler.integrate(2.0f, 0.5f, gaIntegrator::kRestoreSaved);
    EXPECT_EQ(euler.time(), 2.0f);
    EXPECT_EQ(euler.stateSize(), 0);
}

TEST_F(gaIntegratorTest, ADisabledObjectKeepsItsStateWhileTheOthersMove)
{
    BodyRotorBody group;
    gaRigidBody& sleeping = group.first;
    sleeping.position = {1, 2, 3};
    // This momentum would carry the body upwards if it were stepped, so an unchanged state shows a
    // real skip and not just a body at rest.
    sleeping.linearMomentum = {0, 5, 0};
    sleeping.disabled = true;
    // Disabling does not unregister: the sleeping body's 13 floats are still counted.
    EXPECT_EQ(group.integrator.stateSize(), 28);
    const auto before = stateOf(sleeping);

    group.integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
    group.integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
    EXPECT_EQ(stateOf(sleeping), before);
    EXPECT_EQ(sleeping.force, geF3v::zero) << "its callback never ran";
    EXPECT_LT(group.second.position.y, 0.0f);
    EXPECT_GT(group.rotor.angle, 0.0f);
    EXPECT_NEAR(group.second.linearMomentum.y, -2.0f * 9.81f * kStep, 1e-6f);
}

TEST_F(gaIntegratorTest, WithEveryObjectDisabledOnlyTheClockMovesAndNothingIsSaved)
{
    struct Case
    {
        std::int32_t method;
        float time; // after a step of 0.5 from 2
    };
    for (const Case c : {Case{gaIntegrator::kRungeKutta, 2.5f}, Case{gaIntegrator::kEuler, 2.0f}})
    {
        BodyRotorBody group;
        group.integrator.setMethod(c.method);
        group.second.position = {0.0f, 3.0f, 0.0f};
        group.integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
        // The next step starts here, and its kSave keeps this state, not the one it ends in.
        const auto saved = stateOf(group.second);
        group.integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
        const auto moved = stateOf(group.second);
        // If the two states were equal, the restart at the end could not show which of them had
        // been saved.
        ASSERT_NE(moved, saved);

        for (gaSimObject* object : group.integrator.objects())
            object->disabled = true;
        // Cleared by hand, so that the check below can tell a skipped callback from a force left
        // by the awake steps.
        group.first.force = geF3v::zero;
        group.integrator.integrate(2.0f, 0.5f, gaIntegrator::kSave);
        EXPECT_EQ(group.integrator.time(), c.time) << "method " << c.method;
        EXPECT_EQ(group.integrator.step(), 0.5f);
        EXPECT_EQ(stateOf(group.second), moved) << "a disabled object is not stepped";
        EXPECT_EQ(group.first.force, geF3v::zero) << "no callback ran";

        // The sleeping step saved nothing: a restart goes back to the last
        // save made while the body was awake, then steps it.
        group.second.disabled = false;
        // Goes back to the start of the second step and repeats it, ending at moved. Had the
        // sleeping step saved, the restart would begin at moved and end one step beyond it. The
        // other two objects stay disabled.
        group.integrator.integrate(0.0f, kStep, gaIntegrator::kRestoreSaved);
        EXPECT_EQ(stateOf(group.second), moved) << "the same step again from the awake save";
    }
}

TEST_F(gaIntegratorTest, SaveFlagZeroRepeatsTheLastSavedStep)
{
    gaRigidBody body{enName("Rock")};
    resetBody(body);
    body.position = {0.0f, 3.0f, 0.0f};
    body.linearMomentum = {1.0f, 2.0f, -0.5f};
    body.createIntegrator(1);
    gaIntegrator& integrator = *body.getIntegrator();
    integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
    const auto once = stateOf(body);
    integrator.integrate(0.0f, kStep, gaIntegrator::kRestoreSaved);
    EXPECT_EQ(stateOf(body), once) << "the same step again, bit for bit";

    // A flag of neither kind continues from where the body is.
    for (std::int32_t neither : {gaIntegrator::kNeither, 7})
    {
        SCOPED_TRACE(neither);
        // Each pass starts from the once state, because the restore that closes the previous pass
        // leaves the body there. The value 7 stands for flags without a name.
        integrator.integrate(0.0f, kStep, neither);
        EXPECT_GT(body.position.y, once[1]) << "still rising from the stepped state";
        integrator.integrate(0.0f, kStep, gaIntegrator::kRestoreSaved);
        EXPECT_EQ(stateOf(body), once) << "the saved state is still the first one";
    }
}

TEST_F(gaIntegratorTest, RegistrationCountsStateAndRemovalKeepsTheOthersOrder)
{
    BodyRotorBody group;
    gaIntegrator& integrator = group.integrator;
    EXPECT_EQ(std::vector<std::int32_t>(group.indices, group.indices + 3), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(integrator.objectCount(), 3);
    EXPECT_EQ(integrator.stateSize(), 28);
    EXPECT_EQ(group.rotor.forceCallback, &spinUp);
    EXPECT_EQ(group.second.callbackUserData, &group.second);

    gaRotor stranger;
    stranger.reset();
    // Removing an object that was never registered must change nothing. The stranger has a state
    // count of 2, so subtracting it without finding the object would show as 26.
    integrator.removeObject(&stranger);
    EXPECT_EQ(integrator.objectCount(), 3);
    EXPECT_EQ(integrator.stateSize(), 28);

    integrator.removeObject(&group.rotor);
    EXPECT_EQ(integrator.objects(), (std::vector<gaSimObject*>{&group.first, &group.second}));
    EXPECT_EQ(integrator.objectCount(), 2);
    EXPECT_EQ(integrator.stateSize(), 26);

    // The remaining bodies still step from their own states.
    group.second.position = {0.0f, 100.0f, 0.0f};
    integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
    EXPECT_NEAR(group.first.position.y, -9.81f / 7200.0f, 1e-6f);
    // The tolerance is wider than for the first body because floats near 100 are about 7.6e-6
    // apart. Mixing up the two bodies' states would miss by about 100.
    EXPECT_NEAR(group.second.position.y, 100.0f - 9.81f / 7200.0f, 1e-5f);
}

TEST_F(gaIntegratorTest, AfterARemovalTheOthersRestartFromTheirOwnSavedStates)
{
    BodyRotorBody group;
    group.first.position = {0.0f, 50.0f, 0.0f};
    group.second.position = {0.0f, 100.0f, 0.0f};
    group.integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
    const auto secondOnce = stateOf(group.second);

    // Takes 13 floats out from in front of the others. The saved blocks of the rotor and the
    // second body have to shift by the same amount, or the restore would read them from the wrong
    // place.
    group.integrator.removeObject(&group.first);
    group.integrator.integrate(0.0f, kStep, gaIntegrator::kRestoreSaved);
    EXPECT_EQ(stateOf(group.second), secondOnce) << "its saved block moved down with it";
    // One step's worth of momentum: the rotor went back to rest and was stepped again. Continuing
    // from its current state would have given 4·kStep.
    EXPECT_EQ(group.rotor.angularMomentum, 2.0f * kStep);
    EXPECT_EQ(group.integrator.stateSize(), 15);
}

TEST_F(gaIntegratorTest, AnObjectWithoutAStateCountIsRefused)
{
    // Deliberately not reset, so its state count is still -1.
    gaRigidBody unreset{enName("Rock")};
    enLogCapture log;
    gaIntegrator integrator;
    EXPECT_EQ(integrator.addObject(&unreset, &gaRigidBody::applyGravity, &unreset), -1);
    EXPECT_EQ(log.text(), "gaIntegrator: object without a state count not added\n");
    EXPECT_EQ(integrator.objectCount(), 0);
    EXPECT_EQ(integrator.stateSize(), 0);
    integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
    EXPECT_EQ(unreset.force, geF3v::zero);
}

// A car-like group: a turned, spinning body with an uneven inertia and a
// rotor driven by a torque that depends on the body's state.
struct Group
{
    gaRigidBody body{enName("Car")};
    gaRotor engine;
    gaIntegrator integrator;

    static void drive(void* userData, gaSimObject& object, float time, float)
    {
        const auto* car = static_cast<const gaRigidBody*>(userData);
        // Ties the engine to the body and to the stage time, so an error in one spreads to the
        // other. Falling at 10 m/s at time 0, for example, gives 3 + 5 = 8 N·m.
        static_cast<gaRotor&>(object).torque = 3.0f - car->velocity.y * 0.5f + time;
    }

    Group()
    {
        body.reset();
        engine.reset();
        body.bodyInertia.setDiagonal(2.0f, 3.0f, 5.0f);
        // The inverse is a field of its own and has to be kept in step by hand: 1/2, 1/3 and 1/5
        // for the moments above.
        body.inverseBodyInertia.setDiagonal(0.5f, 1.0f / 3.0f, 0.2f);
        body.mass = 1200.0f;
        std::array<float, gaRigidBody::kStateCount> state = stateOf(body);
        // The squares of these four values sum to 0.95, not 1, while the test that steps the group
        // expects a unit orientation at the end.
        state[3] = 0.9f;
        state[4] = 0.1f;
        state[5] = 0.3f;
        state[6] = -0.2f;
        state[7] = 500.0f;
        body.setState(state);
        // Comes after setState, which would otherwise overwrite the spin with the state copied
        // earlier.
        body.setAngularVelocity({0.3f, 1.7f, -0.4f});
        body.contactTorque = {0.01f, 0.0f, 0.02f};
        integrator.setMethod(2);
        integrator.addObject(&body, &gaRigidBody::applyGravity, &body);
        integrator.addObject(&engine, &drive, &body);
    }
};

TEST_F(gaIntegratorTest, TwoGroupsBuiltAndSteppedAlikeStayBitIdentical)
{
    // Two separate allocations, so a result that depended on an address or on uninitialised memory
    // could show up as a difference.
    auto first = std::make_unique<Group>();
    auto second = std::make_unique<Group>();
    for (int step = 0; step < 1000; ++step)
    {
        first->integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
        second->integrator.integrate(0.0f, kStep, gaIntegrator::kSave);
        const auto a = stateOf(first->body);
        const auto b = stateOf(second->body);
        // Compares bits, which is stricter than ==: zeros of opposite sign count as different, and
        // identical NaNs as equal.
        ASSERT_EQ(std::memcmp(a.data(), b.data(), sizeof a), 0) << "step " << step;
        ASSERT_EQ(std::memcmp(&first->engine.angle, &second->engine.angle, sizeof(float)), 0);
        ASSERT_EQ(std::memcmp(&first->engine.angularMomentum, &second->engine.angularMomentum, sizeof(float)), 0);
        // The angular velocity is derived and not one of the state variables, so it needs its own
        // comparison.
        ASSERT_EQ(std::memcmp(&first->body.angularVelocity, &second->body.angularVelocity, sizeof(geF3v)), 0);
    }
    // 1000 steps are about 16.7 s, in which free fall covers roughly 1360 m, so the bound is
    // passed by a wide margin.
    EXPECT_LT(first->body.position.y, -100.0f) << "the group really moved";
    const geF4q& q = first->body.orientation;
    EXPECT_NEAR(q.dot(q), 1.0f, 1e-5f) << "the orientation stays unit";
}

} // namespace
