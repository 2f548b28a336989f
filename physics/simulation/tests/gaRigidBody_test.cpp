// Rigid bodies on their own: what construction, reset and makeStatic leave,
// gravity, rates, derived values, the rest clamp, the published pose, and the
// body as collision sees it.

#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/tests/moTestCube.h"
#include "collision/primitives/moPrecisionGuard.h"
#include "core/broker/enBroker.h"
#include "core/geometry/tests/geExpect.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "physics/simulation/gaIntegrator.h"
#include "physics/simulation/gaUnitQuaternion.h"
#include "physics/tests/gaPhysicsTest.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{

using gaRigidBodyTest = gaPhysicsTest;

constexpr float kBodyStep = 1.0f / 60.0f;

// A quarter turn about y: body x becomes world −z.
geF4q quarterTurnAboutY()
{
    // The half angle is 45 degrees, whose cosine and sine are both sqrt(0.5), about 0.7071; the
    // components are in w, x, y, z order.
    const float half = std::sqrt(0.5f);
    return {half, 0.0f, half, 0.0f};
}

// Reset gives mass 1 and gravity 9.81, hence a force of -9.81 along y. Gravity assigns the force
// instead of adding to it, so a force set before it is lost; any other force has to be added
// afterwards.
TEST_F(gaRigidBodyTest, AFreshlyResetBodyUnderGravityOnlyGainsDownwardMomentum)
{
    gaRigidBody body{enName("Rock")};
    resetBody(body);
    body.force = {5.0f, 5.0f, 5.0f};
    body.torque = {1.0f, 2.0f, 3.0f};
    gaRigidBody::applyGravity(&body, body, 0.0f, kBodyStep);
    EXPECT_EQ(body.force, (geF3v{0.0f, -9.81f, 0.0f})) << "all three components replaced";
    EXPECT_EQ(body.torque, (geF3v{1.0f, 2.0f, 3.0f})) << "torque left alone";

    body.torque = geF3v::zero;
    std::array<float, gaRigidBody::kStateCount> rates{};
    // Filled with a value no rate should have, so an entry that computeRates fails to write shows
    // up.
    rates.fill(99.0f);
    body.computeRates(rates);
    // The 13 rates follow the state's layout: 0 to 2 velocity, 3 to 6 quaternion rate in w, x, y,
    // z order, 7 to 9 force, 10 to 12 torque. Only entry 8, the y force, is non-zero for a body at
    // rest.
    const std::array<float, gaRigidBody::kStateCount> expected{0, 0, 0, 0, 0, 0, 0, 0, -9.81f, 0, 0, 0, 0};
    EXPECT_EQ(rates, expected);

    body.mass = 2.0f;
    body.gravity = 1.5f;
    gaRigidBody::applyGravity(&body, body, 0.0f, kBodyStep);
    EXPECT_EQ(body.force, (geF3v{0.0f, -3.0f, 0.0f})) << "gravity times mass";
}

TEST_F(gaRigidBodyTest, RatesAddTheContactAccumulatorsAndTurnTheQuaternionByHalfOmega)
{
    // Force and torque are summed with their contact accumulators: 1 + 0.5 = 1.5, 2 + 0.25 = 2.25
    // and 3 - 3 = 0 for the force, then -1 + 1 = 0, 0 + 1 = 1 and 4 + 1 = 5 for the torque. The
    // mass plays no part, since these are rates of momentum, not of velocity.
    gaRigidBody body{enName("Rock")};
    resetBody(body);
    body.force = {1.0f, 2.0f, 3.0f};
    body.contactForce = {0.5f, 0.25f, -3.0f};
    body.torque = {-1.0f, 0.0f, 4.0f};
    body.contactTorque = {1.0f, 1.0f, 1.0f};
    body.velocity = {7.0f, 8.0f, 9.0f};
    body.angularVelocity = {0.0f, 0.0f, 2.0f};
    std::array<float, gaRigidBody::kStateCount> rates{};
    body.computeRates(rates);
    // ½ (0, 0, 0, 2) ⊗ (1, 0, 0, 0) = (0, 0, 0, 1)
    const std::array<float, gaRigidBody::kStateCount> expected{
        7, 8, 9, 0, 0, 0, 1, 1.5f, 2.25f, 0, 0, 1, 5};
    EXPECT_EQ(rates, expected);

    // Turned a quarter about y, spinning about x: ½ (0, ω) ⊗ q.
    body.orientation = quarterTurnAboutY();
    body.angularVelocity = {2.0f, 0.0f, 0.0f};
    body.computeRates(rates);
    // Half of the angular velocity (2, 0, 0) as a pure quaternion. Multiplied from the left it
    // gives about (0, 0.707, 0, 0.707); with the factors swapped the z component would change
    // sign, so this case pins the order that the identity orientation above cannot show.
    geF4q spin{0.0f, 1.0f, 0.0f, 0.0f};
    geF4q product;
    spin.multiply(product, body.orientation);
    expectNear(product, geF4q{rates[3], rates[4], rates[5], rates[6]});
}

// Construction marks the body unusable with disabled, an index of -1 and a state count of -1, and
// its zero mass could not be divided by. A body therefore has to be reset before it is stepped.
TEST_F(gaRigidBodyTest, ConstructionLeavesABodyThatOnlyResetMakesUsable)
{
    gaRigidBody body{enName("Rock")};
    EXPECT_TRUE(body.disabled);
    EXPECT_EQ(body.integratorIndex, -1);
    EXPECT_EQ(body.stateCount, -1);
    EXPECT_EQ(body.mass, 0.0f);
    EXPECT_EQ(body.inverseMass, 0.0f);
    EXPECT_EQ(body.gravity, 0.0f);
    EXPECT_EQ(body.restitution, 0.0f);
    EXPECT_EQ(body.slidingFriction, 0.0f);
    EXPECT_EQ(body.movable, 0);
    EXPECT_EQ(body.collisionTag, -1);
    EXPECT_EQ(body.orientation, geF4q::identity);
    EXPECT_EQ(body.savedOrientation, geF4q::identity);
    EXPECT_EQ(body.worldXAxis, geF3v::unitX);
    EXPECT_EQ(body.getIntegrator(), nullptr);
    EXPECT_EQ(body.landscapeLink, nullptr);
    EXPECT_EQ(body.entityName, enName("Rock"));

    // Reset sets its table and keeps what the owner gave the body.
    body.restCounter = 4;
    body.savedOrientation = quarterTurnAboutY();
    // The integrator is created before the reset, so the pointer check below proves that reset
    // neither drops nor replaces it.
    body.createIntegrator(1);
    gaIntegrator* integrator = body.getIntegrator();
    auto* marker = new enEntity; // owned by the entity manager
    body.landscapeLink = marker;
    body.position = {1, 2, 3};
    body.savedPosition = {1, 2, 3};
    body.contactTorque = {1, 1, 1};
    body.collisionTag = 7;
    // The fields were given values unlike their defaults, so each check tells a cleared field from
    // a kept one: both positions, the contact torque and the tag are cleared, while the rest
    // counter, saved orientation, integrator and landscape link survive.
    body.reset();
    EXPECT_FALSE(body.disabled);
    EXPECT_EQ(body.integratorIndex, 0);
    EXPECT_EQ(body.stateCount, 13);
    EXPECT_EQ(body.gravity, 9.81f);
    EXPECT_EQ(body.mass, 1.0f);
    EXPECT_EQ(body.inverseMass, 1.0f);
    EXPECT_EQ(body.restitution, 1.0f);
    EXPECT_EQ(body.slidingFriction, 1.0f);
    EXPECT_EQ(body.movable, 1);
    EXPECT_EQ(body.collisionTag, -1);
    EXPECT_EQ(body.position, geF3v::zero);
    EXPECT_EQ(body.savedPosition, geF3v::zero);
    EXPECT_EQ(body.contactTorque, geF3v::zero);
    EXPECT_EQ(body.restCounter, 4);
    EXPECT_EQ(body.savedOrientation, quarterTurnAboutY());
    EXPECT_EQ(body.getIntegrator(), integrator);
    EXPECT_EQ(body.landscapeLink, marker);
}

// Immobility comes from the zero inverse mass and inverse inertias, not from a huge mass. Mass
// stays at 1 because setState divides momentum by it, and that division must stay finite.
// Momentum, spin and contact force are cleared too, so nothing gathered earlier is left to act on
// the body.
TEST_F(gaRigidBodyTest, MakeStaticKeepsUnitMassButNothingCanMoveIt)
{
    gaRigidBody body{enName("Wall")};
    resetBody(body);
    body.mass = 5.0f;
    body.bodyInertia.setDiagonal(2, 3, 4);
    body.linearMomentum = {1, 1, 1};
    body.angularVelocity = {1, 1, 1};
    body.contactForce = {1, 1, 1};
    body.makeStatic();
    EXPECT_EQ(body.mass, 1.0f);
    EXPECT_EQ(body.inverseMass, 0.0f);
    EXPECT_EQ(body.bodyInertia, geF33m::identity);
    EXPECT_EQ(body.inverseBodyInertia, geF33m::zero);
    EXPECT_EQ(body.inverseWorldInertia, geF33m::zero);
    EXPECT_EQ(body.linearMomentum, geF3v::zero);
    EXPECT_EQ(body.angularVelocity, geF3v::zero);
    EXPECT_EQ(body.contactForce, geF3v::zero);
    EXPECT_EQ(body.movable, 0);
    EXPECT_TRUE(body.disabled);
}

TEST_F(gaRigidBodyTest, SetStateNormalisesTheOrientationOrRestartsACollapsedOne)
{
    // The first and third cases bracket the length limit: 0.0005 is taken as collapsed and becomes
    // the identity, while 0.0015 is still scaled up to length 1. Dividing by a length near zero
    // would magnify noise into an arbitrary direction, and an all-zero quaternion would give no
    // direction at all.
    const struct
    {
        const char* edge;
        geF4q given;
        geF4q installed;
    } cases[] = {
        {"collapsed below 0.001", {0.0f, 0.0f, 0.0f, 0.0005f}, geF4q::identity},
        {"all zero", {0.0f, 0.0f, 0.0f, 0.0f}, geF4q::identity},
        {"just long enough", {0.0f, 0.0f, 0.0f, 0.0015f}, {0.0f, 0.0f, 0.0f, 1.0f}},
        {"twice too long", {0.0f, 0.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 1.0f, 0.0f}},
        {"drifted", {0.6f, 0.0f, 0.0f, 0.8000001f}, {0.6f, 0.0f, 0.0f, 0.8f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaRigidBody body{enName("Rock")};
        resetBody(body);
        // Position and momenta stay zero, so only the orientation entries, 3 to 6 with w first,
        // differ between cases.
        std::array<float, gaRigidBody::kStateCount> state{};
        state[3] = c.given.w;
        state[4] = c.given.x;
        state[5] = c.given.y;
        state[6] = c.given.z;
        body.setState(state);
        expectNear(c.installed, body.orientation);
        // The matrix has to come from the normalised quaternion; one built from the given length 2
        // would not be a pure rotation.
        geF33m expected;
        c.installed.toMatrix33(expected);
        expectNear(expected, body.orientationMatrix);
    }
}

TEST_F(gaRigidBodyTest, SetStateDerivesVelocitiesFromTheMomentaAndTheTurnedInertia)
{
    gaRigidBody body{enName("Rock")};
    resetBody(body);
    body.mass = 4.0f;
    body.inverseMass = 0.5f; // deliberately inconsistent: the velocity divides by the mass
    body.inverseBodyInertia.setDiagonal(1.0f, 0.5f, 0.25f);
    const geF4q turn = quarterTurnAboutY();
    const std::array<float, gaRigidBody::kStateCount> state{
        1, 2, 3, turn.w, turn.x, turn.y, turn.z, 8, -4, 2, 2, 4, 8};
    body.setState(state);
    // Momentum over mass: 8 / 4 = 2, -4 / 4 = -1 and 2 / 4 = 0.5. Multiplying by the inverse mass
    // of 0.5 would have given 4, -2 and 1.
    EXPECT_EQ(body.velocity, (geF3v{2.0f, -1.0f, 0.5f}));
    EXPECT_EQ(body.position, (geF3v{1, 2, 3}));
    EXPECT_EQ(body.linearMomentum, (geF3v{8, -4, 2}));
    // Body x lies along world −z and body z along world x, so world x takes
    // the body's z inverse inertia and world z its x one.
    expectNear(geF3v{0.5f, 2.0f, 8.0f}, body.angularVelocity, 1e-5f);
    expectNear(geF3v{0, 0, -1}, body.worldXAxis);
    expectNear(geF3v{0, 1, 0}, body.worldYAxis);
    expectNear(geF3v{1, 0, 0}, body.worldZAxis);
    EXPECT_EQ(stateOf(body), state) << "the state reads back as installed";

    // setAngularVelocity asks for the momentum that gives ω back.
    body.bodyInertia.setDiagonal(1.0f, 2.0f, 4.0f);
    // World x takes the body's z inertia and world z its x one, so the momentum is 4 * 0.5 = 2, 2
    // * -1 = -2 and 1 * 3 = 3. The round trip works because this inertia is the exact inverse of
    // the one set above; the two fields are set separately and must be kept in agreement.
    body.setAngularVelocity({0.5f, -1.0f, 3.0f});
    expectNear(geF3v{2.0f, -2.0f, 3.0f}, body.angularMomentum, 1e-5f);
    body.updateDerived();
    expectNear(geF3v{0.5f, -1.0f, 3.0f}, body.angularVelocity, 1e-5f);
}

// One body takes all the cases in turn, so a derivation wrongly kept from the previous install
// shows as a mismatch. The expected values are worked out afresh for each case by the in-full
// functions and compared bit for bit.
TEST_F(gaRigidBodyTest, EachInstallDerivesFromEveryBitOfItsOrientation)
{
    const moPrecisionGuard extended; // as the physics runs
    gaRigidBody body{enName("Rock")};
    resetBody(body);
    body.inverseBodyInertia.setDiagonal(1.0f, 0.5f, 0.25f);
    // Unit to float precision, as most installed orientations are.
    geF4q turned(0.8775826f, 0.2397128f, -0.3995213f, 0.1198564f);
    gaUnitQuaternion::normaliseInFull(turned);
    // up and down step to the neighbouring float, the smallest change that an orientation
    // component can have and the easiest for a tolerant comparison to miss.
    const auto up = [](float v) { return std::nextafter(v, std::numeric_limits<float>::infinity()); };
    const auto down = [](float v) { return std::nextafter(v, -std::numeric_limits<float>::infinity()); };
    // Installed in this order on one body: each differs from the one before
    // in a single component, a float or a sign apart, or is the same again.
    const struct
    {
        const char* what;
        geF4q given;
    } cases[] = {
        {"a turn", turned},
        {"the same again", turned},
        {"w a float up", {up(turned.w), turned.x, turned.y, turned.z}},
        {"w a float down", {down(turned.w), turned.x, turned.y, turned.z}},
        {"x a float down", {turned.w, down(turned.x), turned.y, turned.z}},
        {"z many floats up", {turned.w, turned.x, turned.y, turned.z + 0.001f}},
        {"the turn back", turned},
        {"a quarter turn about y", quarterTurnAboutY()},
        {"its zero's sign flipped", {quarterTurnAboutY().w, -0.0f, quarterTurnAboutY().y, 0.0f}},
        {"a subnormal x", {quarterTurnAboutY().w, std::numeric_limits<float>::denorm_min(), quarterTurnAboutY().y, 0.0f}},
        {"a NaN", {quarterTurnAboutY().w, std::nanf(""), quarterTurnAboutY().y, 0.0f}},
        {"the identity", geF4q::identity},
        {"the turn once more", turned},
    };
    const geF3v momentum{2.0f, -4.0f, 8.0f};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::array<float, gaRigidBody::kStateCount> state{
            0, 0, 0, c.given.w, c.given.x, c.given.y, c.given.z, 0, 0, 0, momentum.x, momentum.y, momentum.z};
        body.setState(state);
        geF4q unit = c.given;
        gaUnitQuaternion::normaliseInFull(unit);
        geF33m rotation;
        unit.toMatrix33(rotation);
        const geF33m world = gaWorldInertia::computeInFull(rotation, body.inverseBodyInertia);
        // The three products are summed in long double and rounded to float once, as rounding in
        // between could change the last bit. Starting from 0.0L turns a sum of negative zeros into
        // plain zero, a difference the byte comparison would see.
        float omega[3];
        for (int i = 0; i < 3; ++i)
            omega[i] = static_cast<float>(0.0L + static_cast<long double>(world.m[i][0]) * momentum.x +
                                          static_cast<long double>(world.m[i][1]) * momentum.y +
                                          static_cast<long double>(world.m[i][2]) * momentum.z);
        // Bytes are compared because == would call the NaN case unequal to itself and would not
        // tell -0 from +0.
        EXPECT_EQ(0, std::memcmp(&unit, &body.orientation, sizeof unit));
        EXPECT_EQ(0, std::memcmp(rotation.m, body.orientationMatrix.m, sizeof rotation.m));
        EXPECT_EQ(0, std::memcmp(world.m, body.inverseWorldInertia.m, sizeof world.m));
        EXPECT_EQ(0, std::memcmp(omega, &body.angularVelocity, sizeof omega));
    }
}

// Every field setState reads or derives, as bits.
void expectSameDerivation(const gaRigidBody& a, const gaRigidBody& b)
{
    // Compares the raw bytes of two values of the same type, so the sign of a zero counts as a
    // difference and identical NaNs do not.
    const auto same = [](const auto& x, const auto& y) { return std::memcmp(&x, &y, sizeof x) == 0; };
    EXPECT_EQ(stateOf(a), stateOf(b));
    EXPECT_TRUE(same(a.orientation, b.orientation)) << "orientation";
    EXPECT_TRUE(same(a.orientationMatrix.m, b.orientationMatrix.m)) << "orientation matrix";
    EXPECT_TRUE(same(a.inverseWorldInertia.m, b.inverseWorldInertia.m)) << "inverse world inertia";
    EXPECT_TRUE(same(a.velocity, b.velocity)) << "velocity";
    EXPECT_TRUE(same(a.angularVelocity, b.angularVelocity)) << "angular velocity";
    EXPECT_TRUE(same(a.worldXAxis, b.worldXAxis) && same(a.worldYAxis, b.worldYAxis) && same(a.worldZAxis, b.worldZAxis))
        << "axes";
}

// Two bodies are prepared alike and given the same change. One is reinstalled; the other goes
// through getState and setState, which serves as the reference. For example, momentum 8 over mass
// 2 gives a velocity of 4; the case that raises it to 5 must see it return to 4, since velocity is
// derived and not part of the state.
TEST_F(gaRigidBodyTest, ReinstallLeavesTheBodyAsGetStateThenSetStateWould)
{
    // Reinstall may keep what the last derivation gave; whatever was changed
    // since, the body must end as a plain gather and install leaves it.
    const moPrecisionGuard extended; // as the physics runs
    geF4q turned(0.8775826f, 0.2397128f, -0.3995213f, 0.1198564f);
    gaUnitQuaternion::normaliseInFull(turned);
    // Two of the cases change the floating point environment of the whole thread, so the control
    // word and rounding mode are remembered here and restored after each case.
    const std::uint16_t extendedWord = moPrecisionGuard::controlWord();
    const auto rounding = std::fegetround();
    // The changes cover what a derivation reads (momenta, mass, inverse body inertia,
    // orientation), what it produces (velocities, matrix, axes, world inertia) and the precision
    // and rounding it runs under. A shortcut that overlooks one of them would keep a stale result.
    // The lambdas capture nothing, which lets them convert to plain function pointers.
    const struct
    {
        const char* change;
        void (*apply)(gaRigidBody&);
    } cases[] = {
        {"nothing", [](gaRigidBody&) {}},
        {"velocity set apart from the momentum", [](gaRigidBody& b) { b.velocity.x += 1.0f; }},
        {"linear momentum", [](gaRigidBody& b) { b.linearMomentum.y = -b.linearMomentum.y; }},
        {"mass", [](gaRigidBody& b) { b.mass = 3.0f; }},
        {"angular velocity set apart from the momentum", [](gaRigidBody& b) { b.angularVelocity.z = 0.0f; }},
        {"angular momentum", [](gaRigidBody& b) { b.angularMomentum.x += 0.5f; }},
        {"a zero's sign", [](gaRigidBody& b) { b.linearMomentum.z = -b.linearMomentum.z; }},
        {"orientation matrix, as settle leaves it", [](gaRigidBody& b) { b.orientationMatrix = geF33m::identity; }},
        {"one axis", [](gaRigidBody& b) { b.worldYAxis = geF3v::unitY; }},
        {"inverse world inertia", [](gaRigidBody& b) { b.inverseWorldInertia = geF33m::identity; }},
        {"inverse body inertia", [](gaRigidBody& b) { b.inverseBodyInertia.setDiagonal(1.0f, 1.0f, 2.0f); }},
        {"orientation, another unit one", [](gaRigidBody& b) { b.orientation = quarterTurnAboutY(); }},
        {"orientation, drifted from unit", [](gaRigidBody& b) { b.orientation.w *= 1.001f; }},
        {"x87 precision", [](gaRigidBody&) {
             // Replaces just the precision bits and leaves the rest of the control word alone, so
             // precision is the one thing that differs from the first derivation.
             moPrecisionGuard::setControlWord(static_cast<std::uint16_t>(
                 (moPrecisionGuard::controlWord() & ~moPrecisionGuard::kPrecisionMask) | moPrecisionGuard::kPrecisionDouble));
         }},
        {"SSE rounding only", [](gaRigidBody&) {
             // fesetround may change the x87 rounding along with the SSE one, so the x87 word is
             // saved first and written back afterwards. What remains is a change that the x87
             // control word alone does not reveal.
             const std::uint16_t word = moPrecisionGuard::controlWord();
             std::fesetround(FE_UPWARD);
             moPrecisionGuard::setControlWord(word);
         }},
    };
    // The z linear momentum is a zero on purpose: the sign case turns it into -0, which compares
    // equal to the old value but has other bits.
    const std::array<float, gaRigidBody::kStateCount> state{
        1, 2, 3, turned.w, turned.x, turned.y, turned.z, 8, -4, 0.0f, 2, 4, 8};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.change);
        gaRigidBody kept{enName("Kept")};
        gaRigidBody installed{enName("Installed")};
        for (gaRigidBody* body : {&kept, &installed})
        {
            resetBody(*body);
            body->mass = 2.0f;
            body->inverseBodyInertia.setDiagonal(1.0f, 0.5f, 0.25f);
            body->setState(state);
        }
        c.apply(kept);
        c.apply(installed);
        std::array<float, gaRigidBody::kStateCount> gathered{};
        kept.reinstall(gathered);
        // getState refills the buffer from the reference body, so nothing of the kept body's state
        // reaches it.
        installed.getState(gathered);
        installed.setState(gathered);
        expectSameDerivation(kept, installed);
        // Twice: the second finds the first's derivation.
        kept.reinstall(gathered);
        expectSameDerivation(kept, installed);
        // The rounding mode goes first because setting it can touch the x87 word too; writing the
        // saved word last leaves that exactly as it was.
        std::fesetround(rounding);
        moPrecisionGuard::setControlWord(extendedWord);
    }
}

TEST_F(gaRigidBodyTest, SettleClampsOnlyBelowTheSumOfBothThresholds)
{
    // The two speeds are added before they are compared: 0.2 + 0.11 = 0.31 still moves and 0.2 +
    // 0.09 = 0.29 rests. The linear speed is the same in both cases, so the spin decides. Its
    // negative sign in the second case shows that the magnitude counts.
    const struct
    {
        const char* edge;
        geF3v angularVelocity;
        bool clamped;
    } cases[] = {
        {"|v| 0.2 + |w| 0.11 is fast enough to move", {0.0f, 0.11f, 0.0f}, false},
        {"|v| 0.2 + |w| 0.09 rests", {0.0f, 0.0f, -0.09f}, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        gaRigidBody body{enName("Rock")};
        resetBody(body);
        // The saved pose differs from the current one in both position and rotation, so going back
        // to it can be told from staying put.
        body.savedPosition = {1, 2, 3};
        body.savedOrientationMatrix.setRotation(0.5f, geF3v::unitX);
        body.position = {1.1f, 2.0f, 3.0f};
        body.orientation = quarterTurnAboutY();
        body.orientation.toMatrix33(body.orientationMatrix);
        body.velocity = {0.0f, -0.2f, 0.0f};
        body.linearMomentum = {0.0f, -0.2f, 0.0f};
        body.angularVelocity = c.angularVelocity;
        // Starts above zero so that both outcomes show: resting counts on to 6, moving starts
        // again from 0.
        body.restCounter = 5;

        body.settle();
        // Settling moves the pose but leaves velocity, momentum and spin alone, whichever way the
        // decision falls.
        EXPECT_EQ(body.velocity, (geF3v{0.0f, -0.2f, 0.0f}));
        EXPECT_EQ(body.linearMomentum, (geF3v{0.0f, -0.2f, 0.0f}));
        EXPECT_EQ(body.angularVelocity, c.angularVelocity);
        if (c.clamped)
        {
            EXPECT_EQ(body.restCounter, 6);
            EXPECT_EQ(body.position, (geF3v{1, 2, 3}));
            EXPECT_EQ(body.orientationMatrix, body.savedOrientationMatrix);
            // The quaternion must be rebuilt from the saved matrix. Were it left at the quarter
            // turn, the next setState from this body's own state would derive the old rotation
            // again and undo the clamp.
            geF33m fromOrientation;
            body.orientation.toMatrix33(fromOrientation);
            expectNear(body.savedOrientationMatrix, fromOrientation);
            // The axes follow the restored matrix as well: y becomes about (0, 0.878, -0.479),
            // while x stays put because the saved rotation is about x.
            expectNear(geF3v{0.0f, std::cos(0.5f), -std::sin(0.5f)}, body.worldYAxis);
            EXPECT_EQ(body.worldXAxis, geF3v::unitX);
        }
        else
        {
            EXPECT_EQ(body.restCounter, 0);
            EXPECT_EQ(body.position, (geF3v{1.1f, 2.0f, 3.0f}));
            EXPECT_EQ(body.orientation, quarterTurnAboutY());
        }
    }
}

TEST_F(gaRigidBodyTest, WriteBackPublishesTheModelOriginUnderTheEntitysKey)
{
    // The entity has to exist under its name before the body is constructed, since that is when
    // the transform key is looked up.
    auto* crate = new enEntity;
    crate->setName(enName("Crate"));
    gaRigidBody body{enName("Crate")};
    resetBody(body);
    EXPECT_STREQ(body.transformKey.getText(), "Physics/Crate/Transform");
    body.centreOfMassOffset = {0.0f, 0.5f, 0.0f};
    body.position = {1, 2, 3};
    body.writeBack();
    geF44m expected = geF44m::identity;
    // The position is the centre of mass, so the model origin is found by taking the offset away:
    // 2 - 0.5 = 1.5 in y.
    expected.setPosition({1.0f, 1.5f, 3.0f});
    EXPECT_EQ(enBroker::instance().getMatrix(enName("Physics/Crate/Transform")), expected);

    // Turned, the offset turns with the body and the rows are its axes.
    std::array<float, gaRigidBody::kStateCount> state = stateOf(body);
    const geF4q turn = quarterTurnAboutY();
    state[3] = turn.w;
    state[4] = turn.x;
    state[5] = turn.y;
    state[6] = turn.z;
    // The turn goes in through setState so that the matrix and the axes are derived along with the
    // quaternion.
    body.setState(state);
    body.centreOfMassOffset = {1.0f, 0.0f, 0.0f};
    body.writeBack();
    const geF44m& pose = enBroker::instance().getMatrix(enName("Physics/Crate/Transform"));
    expectNear(geF3v{0, 0, -1}, pose.row(0));
    expectNear(geF3v{0, 1, 0}, pose.row(1));
    expectNear(geF3v{1, 0, 0}, pose.row(2));
    // The offset along body x points to world -z after the turn, so taking (0, 0, -1) from (1, 2,
    // 3) gives (1, 2, 4).
    expectNear(geF3v{1, 2, 4}, pose.row(3));
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(pose.m[row][3], 0.0f);
    EXPECT_EQ(pose.m[3][3], 1.0f);
}

TEST_F(gaRigidBodyTest, ABodyWhoseEntityWasMissingAtConstructionWritesUnderTheNullName)
{
    gaRigidBody body{enName("Ghost")};
    auto* late = new enEntity;
    late->setName(enName("Ghost")); // too late: the key was looked up at construction
    resetBody(body);
    // Neither naming the entity later nor resetting the body repairs the key.
    EXPECT_EQ(body.transformKey, enName());
    body.position = {4, 5, 6};
    body.writeBack();
    // The pose still goes out, but under the null name, which bodies in the same situation would
    // share; the late entity's own key stays undefined.
    EXPECT_EQ(enBroker::instance().getMatrix(enName()).position(), (geF3v{4, 5, 6}));
    EXPECT_FALSE(enBroker::instance().isDefined(AISimulateeTransform::physicsTransformKey(*late)));
}

TEST_F(gaRigidBodyTest, CollisionSeesTheBodysOwnPoseAndVelocitiesAfterAStep)
{
    gaRigidBody body{enName("Rock")};
    resetBody(body);
    // A unit cube whose centre of mass is its middle, turned a quarter about
    // y, thrown along x and spinning about y.
    body.centreOfMassOffset = {0.5f, 0.5f, 0.5f};
    // A unit cube of mass 1 has an inertia of 1/6 about each axis through its middle, hence an
    // inverse of 6. Both fields are set because setAngularVelocity uses the inertia and the
    // derivation uses its inverse.
    body.inverseBodyInertia.setDiagonal(6.0f, 6.0f, 6.0f);
    body.bodyInertia.setDiagonal(1.0f / 6.0f, 1.0f / 6.0f, 1.0f / 6.0f);
    std::array<float, gaRigidBody::kStateCount> state = stateOf(body);
    const geF4q turn = quarterTurnAboutY();
    state[0] = 10.0f;
    state[3] = turn.w;
    state[5] = turn.y;
    state[7] = 3.0f;
    body.setState(state);
    // Has to follow setState, which would overwrite the angular momentum with the zeros held in
    // the state array.
    body.setAngularVelocity({0.0f, 1.0f, 0.0f});
    body.createIntegrator(1);
    body.getIntegrator()->integrate(0.0f, kBodyStep, gaIntegrator::kSave);

    const enCollisionBody& seen = body;
    // The addresses are compared as well, since collision must read the live field and not a copy
    // that goes stale with the next step.
    EXPECT_EQ(&seen.bodyPosition(), &body.position);
    EXPECT_EQ(seen.bodyPosition(), body.position);
    EXPECT_EQ(seen.bodyOrientation(), body.orientationMatrix);
    EXPECT_EQ(seen.bodyCentreOfMassOffset(), body.centreOfMassOffset);
    EXPECT_EQ(seen.bodyVelocity(), body.velocity);
    EXPECT_EQ(seen.bodyAngularVelocity(), body.angularVelocity);
    // With mass 1 the momentum of 3 is a speed of 3, so one step moves the body by 3 / 60 = 0.05,
    // to 10.05.
    EXPECT_NEAR(body.position.x, 10.0f + 3.0f * kBodyStep, 1e-5f);
    EXPECT_EQ(seen.worldAxis(0), body.worldXAxis);
    EXPECT_EQ(seen.worldAxis(2), body.worldZAxis);

    // A hull bound to the body lands where the body is: its middle on the
    // centre of mass, its x = 1 face facing the body's x axis.
    std::unique_ptr<moConvexHull> cube = makeUnitCube();
    std::unique_ptr<moConvexHull> hull = moConvexHull::clone(*cube);
    hull->setBody(&body);
    // Binding alone does not place the hull; its world data is brought to the body's pose here,
    // before the centre and faces are read.
    hull->updateWorld();
    expectNear(body.position, hull->centre(), 1e-5f);
    expectNear(body.worldXAxis, hull->face(1)->normal, 1e-5f);
    // The centre of mass lies half an edge behind the face, and inside counts as negative, hence
    // -0.5.
    EXPECT_NEAR(hull->face(3)->signedDistance(body.position), -0.5f, 1e-5f);
}

} // namespace
