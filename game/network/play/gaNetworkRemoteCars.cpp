/*
 * Drives the cars of other machines from the car states their peers have buffered. For each remote
 * car, drive looks for the peer that sends it, and driveCar picks one ring slot, normally some
 * places behind the newest, so that late or bunched packets do not stop the car. The slot goes to
 * takeContacts and then to show; without a usable slot, extrapolate sets only the controls.
 * Contacts with this machine's car are summed over the remote cars and applied once at the end.
 * m_blend rises with good updates and falls with bad ones, between 0 and kHealthy.
 */
#include "game/network/play/gaNetworkRemoteCars.h"

#include "core/broker/enBroker.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "game/network/play/gaNetworkPeer.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaVehicle.h"

#include <algorithm>
#include <cmath>

namespace
{
// The start delay is the nearest of three ring positions, each distance weighed.
constexpr float kNewerWeight = 1.3f;
constexpr float kBaseWeight = 1.0f;
constexpr float kOlderWeight = 0.9f;
// Two samples closer than this: the car stands, a sample may be skipped or repeated.
constexpr float kStandingDistance = 0.005f;
constexpr float kSmoothingSpan = 1.5f;
// A contact in a newer slot counts less the newer it is.
constexpr std::array<float, 3> kNearContactDivisors{2.5f, 4.5f, 6.0f};
constexpr std::size_t kControllerNameSize = 32;

float distance(const geF3v& a, const geF3v& b)
{
    return (a - b).length();
}

bool finite(const geF3v& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The vector shortened to the limit when longer (its length computed wide,
// so a huge finite vector does not overflow it).
geF3v capped(const geF3v& v, float limit)
{
    const double length = std::sqrt(static_cast<double>(v.x) * v.x + static_cast<double>(v.y) * v.y +
                                    static_cast<double>(v.z) * v.z);
    // An infinite or NaN component has no direction worth keeping, so the result is the zero
    // vector.
    if (!std::isfinite(length))
        return {};
    if (length <= limit)
        return v;
    const double scale = limit / length;
    return {static_cast<float>(v.x * scale), static_cast<float>(v.y * scale), static_cast<float>(v.z * scale)};
}

bool within(const geF3v& v, float limit)
{
    // A finite vector too long for its square to fit a float gives infinity there and fails the
    // test as well.
    return finite(v) && v.lengthSquared() <= limit * limit;
}

// Near unit length: a rotation and nothing else.
bool turnsOnly(const geF4q& q)
{
    constexpr float kUnitTolerance = 0.01f;
    // The tolerance applies to the squared length, so lengths from about 0.995 to 1.005 pass.
    const float length2 = q.dot(q);
    return std::isfinite(length2) && std::fabs(length2 - 1.0f) <= kUnitTolerance;
}

float extrapolated(float newest, float older)
{
    // Continues the last change by one step: 0.5 then 0.6 gives 0.7, while 0.6 then 0.9 would give
    // 1.2 and is cut to 1.
    return std::clamp(newest + (newest - older), 0.0f, 1.0f);
}

enController_Car* controllerOf(int car)
{
    char name[kControllerNameSize];
    enController_Car::formatBrokerName(name, sizeof(name), car);
    auto* access = dynamic_cast<ControllerCarBrokerAccess*>(
        enBroker::instance().getXmlData(enName(name), ControllerCarBrokerAccess::kClassName));
    // Null when the broker has no entry of that name or one of another type; the caller must
    // check.
    return access != nullptr ? access->controller : nullptr;
}

void setGear(gaCar& car, std::int32_t gear)
{
    car.engine().gear = gear;
    car.engine().targetGear = gear;
}
} // namespace

gaNetworkRemoteCars::gaNetworkRemoteCars()
{
    reset();
}

void gaNetworkRemoteCars::reset()
{
    m_blend.fill(kHealthy);
}

void gaNetworkRemoteCars::drive(std::vector<std::unique_ptr<gaNetworkPeer>>& peers,
    const std::vector<std::unique_ptr<gaVehicle>>& vehicles, std::int32_t gameToken,
    std::int32_t publicAddress, std::int32_t ownCarIndex)
{
    if (peers.empty())
        return;
    m_push = false;
    m_pushVelocity = {};
    m_pushAngularVelocity = {};
    const int carCount = std::min(static_cast<int>(vehicles.size()), kCarCount);
    for (int car = 0; car < carCount; ++car)
    {
        gaVehicle& vehicle = *vehicles[static_cast<std::size_t>(car)];
        if (vehicle.playerType != kRemotePlayer)
            continue;
        gaNetworkPeer* source = nullptr;
        for (auto& peer : peers)
        {
            // A peer may know this game by the machine's public address instead of its token, so
            // either matches. If several peers claim the car, the last in the list drives it.
            if (peer->carIndex == car && (peer->gameToken == gameToken || peer->gameToken == publicAddress))
                source = peer.get();
        }
        std::int32_t& blend = m_blend[static_cast<std::size_t>(car)];
        if (source == nullptr)
            --blend; // nobody sends this car: it stays as it is and counts as silent
        else
        {
            source->vehicle = &vehicle;
            driveCar(*source, vehicle, car, ownCarIndex);
        }
        // driveCar can take off more than one point in an update, so the range is restored here,
        // after it.
        blend = std::clamp(blend, 0, kHealthy);
    }
    if (m_push)
    {
        // Runs after the loop so that contacts reported by several peers act as one summed push.
        // Every blend then goes back to kHealthy.
        pushLocalCars(vehicles);
        reset();
    }
}

void gaNetworkRemoteCars::pushLocalCars(const std::vector<std::unique_ptr<gaVehicle>>& vehicles) const
{
    for (const auto& vehicle : vehicles)
    {
        if (vehicle->playerType != kLocalPlayer)
            continue;
        gaRigidBody& body = vehicle->body();
        const geF3v velocity = body.velocity + (m_pushVelocity - body.velocity) * kPushShare;
        const geF3v spin = body.angularVelocity + (m_pushAngularVelocity - body.angularVelocity) * kPushShare;
        // The momentum is tested too, since a finite velocity times the mass can still overflow. A
        // body that fails is left wholly unchanged.
        if (!finite(velocity) || !finite(spin) || !finite(velocity * body.mass))
            continue;
        body.velocity = velocity;
        body.linearMomentum = body.velocity * body.mass;
        body.setAngularVelocity(spin);
    }
}

int gaNetworkRemoteCars::chooseStartDelay(gaNetworkPeer& peer, gaVehicle& vehicle) const
{
    const geF3v& here = vehicle.body().position;
    const int base = baseDelay();
    const float newer = distance(here, peer.at(base - 1).position) * kNewerWeight;
    const float middle = distance(here, peer.at(base).position) * kBaseWeight;
    const float older = distance(here, peer.at(base + 1).position) * kOlderWeight;
    // Ties go to the base delay, then to the newer one. With the car equally far, say 1.0, from
    // all three samples, the weighed distances are 1.3, 1.0 and 0.9, so the older wins.
    if (middle <= newer && middle <= older)
        return base;
    return newer <= older ? base - 1 : base + 1;
}

void gaNetworkRemoteCars::driveCar(gaNetworkPeer& peer, gaVehicle& vehicle, int car, std::int32_t ownCarIndex)
{
    std::int32_t& blend = m_blend[static_cast<std::size_t>(car)];
    peer.beginRead();
    int last = peer.lastAvailable;
    int delay = peer.delay;
    if (delay == -1)
    {
        // A delay of -1 marks a peer not driven yet: its count starts again from nothing, and 0
        // means that play has not begun.
        peer.available = 0;
        delay = 0;
    }
    int d = peer.available;
    const auto noData = [&] {
        extrapolate(peer, vehicle);
        ++peer.missCount;
        peer.delay = 0;
        peer.endRead();
        --blend;
    };
    if (d < samplesNeeded() && delay == 0)
    {
        noData();
        return;
    }
    if (delay == 0)
    {
        delay = chooseStartDelay(peer, vehicle);
        // Makes the difference added below zero, so the delay just chosen stands.
        last = d;
    }
    if (peer.missCount > 0)
    {
        // Each missed update earns two smoothing steps: after 3 misses, the next 6 shown samples
        // are eased in.
        peer.smoothingSteps = 2 * peer.missCount;
        peer.missCount = 0;
    }
    // Keeps play moving one sample per update. The last update left available one below
    // lastAvailable, say 5 and 6. One packet since then makes it 6 and the delay stays; none
    // lowers the delay by one; two raise it by one. Each case lands on the next sample in order.
    delay += d - last;
    const int base = baseDelay();
    // The delay is brought back towards the base only where the neighbouring samples nearly
    // coincide, so the car does not visibly jump.
    if (delay > base && delay - 1 >= 0 && delay < gaNetworkPeer::kRingSize &&
        distance(peer.at(delay).position, peer.at(delay - 1).position) < kStandingDistance)
        --delay;
    else if (delay < base && delay >= 0 &&
        distance(peer.at(delay).position, peer.at(delay + 1).position) < kStandingDistance)
        ++delay;
    if (delay > d + 1)
    {
        delay = d;
        --blend;
    }
    if (delay < 0 || delay > largestDelay())
    {
        extrapolate(peer, vehicle);
        ++peer.missCount;
        // Play ran out of samples or fell too far behind. Clearing the count and the delay makes
        // the next updates gather samplesNeeded() samples before starting again.
        peer.available = 0;
        peer.delay = 0;
        peer.endRead();
        --blend;
        return;
    }
    if (delay == 1 && d > samplesNeeded())
    {
        // Both counts stored below come from the trimmed value, so the next update's difference is
        // not disturbed.
        d = samplesNeeded();
        --blend;
    }
    peer.lastAvailable = d;
    peer.available = d - 1;
    if (!peer.at(delay).valid)
    {
        extrapolate(peer, vehicle);
        --blend;
        // This slot's packet never came, but the delay is kept, so the next update goes on to the
        // sample after it.
        peer.delay = delay;
        ++peer.missCount;
        peer.endRead();
        return;
    }
    // Must come before show, which ends the read: a deferred publish may then move the read head,
    // and the same offset would name another slot.
    takeContacts(peer, delay, ownCarIndex);
    show(peer, vehicle, car, delay);
    ++blend;
    peer.delay = delay;
}

void gaNetworkRemoteCars::show(gaNetworkPeer& peer, gaVehicle& vehicle, int car, int delay)
{
    // Copied, not referenced, because endRead on the next line may shift the ring's offsets.
    const gaNetworkPeer::Sample sample = peer.at(delay);
    peer.endRead();
    gaRigidBody& body = vehicle.body();
    // A place beyond the world or a rotation that is no unit quaternion is
    // not shown: the car keeps its own.
    const bool placed = within(sample.position, kWorldReach) && turnsOnly(sample.orientation);
    const geF3v target = placed ? sample.position : body.position;
    const geF4q turn = placed ? sample.orientation : body.orientation;
    geF3v position = target;
    geF4q orientation = turn;
    const int steps = std::min(peer.smoothingSteps, largestSmoothing());
    if (steps > 0)
    {
        // The share is the part of the gap to the car's present place that remains: with steps at
        // 2 it is 1.5 / 3 = 0.5, halfway.
        const float share = kSmoothingSpan / static_cast<float>(steps + 1);
        position = target + (body.position - target) * share;
        geF4q::slerp(orientation, share, turn, body.orientation);
        --peer.smoothingSteps;
    }
    if (enController_Car* controller = controllerOf(car))
    {
        controller->fire = sample.fire;
        controller->accelerator = sample.accelerator;
        controller->steering = sample.steering;
        controller->brake = sample.brake;
        controller->handbrake = sample.handbrake;
    }
    body.position = position;
    body.orientation = orientation;
    // Kept for going back: the speeds can be tested only after updateDerived has worked them out
    // from the new momenta.
    const geF3v ownLinear = body.linearMomentum;
    const geF3v ownAngular = body.angularMomentum;
    if (sample.fresh)
    {
        body.linearMomentum = sample.linearMomentum;
        body.angularMomentum = sample.angularMomentum;
    }
    body.updateDerived(); // the rotation matrix, the axes and the velocities
    bool fresh = sample.fresh;
    if (fresh && (!within(body.velocity, kMaxRemoteSpeed) || !within(body.angularVelocity, kMaxRemoteSpin)))
    {
        // Refusing the momenta also withholds the wheel spins and engine speed below; the place,
        // the controls and the gear are still taken.
        fresh = false;
        body.linearMomentum = ownLinear;
        body.angularMomentum = ownAngular;
        body.updateDerived();
    }
    auto* simulated = dynamic_cast<gaCar*>(&vehicle);
    if (simulated == nullptr)
        return;
    if (fresh)
    {
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            simulated->wheel(w).spinRate =
                std::clamp(sample.wheelSpin[static_cast<std::size_t>(w)], -kMaxRemoteWheelSpin, kMaxRemoteWheelSpin);
        gaVehicleEngine& engine = simulated->engine();
        engine.angularVelocity = std::clamp(sample.engineSpeed, -kMaxRemoteEngineSpeed, kMaxRemoteEngineSpeed);
        // Recomputed from the clamped speed so that the two agree.
        engine.angularMomentum = engine.angularVelocity * engine.inertia;
    }
    setGear(*simulated, sample.gear);
}

void gaNetworkRemoteCars::extrapolate(gaNetworkPeer& peer, gaVehicle& vehicle) const
{
    auto* simulated = dynamic_cast<gaCar*>(&vehicle);
    if (simulated == nullptr)
        return;
    // The two newest published slots, whatever the play delay is. The body's place and momenta are
    // not touched here.
    const gaNetworkPeer::Sample& newest = peer.at(0);
    const gaNetworkPeer::Sample& older = peer.at(1);
    gaVehicleControls& controls = simulated->controls();
    controls.throttle = extrapolated(newest.accelerator, older.accelerator);
    controls.brake = extrapolated(newest.brake, older.brake);
    controls.handbrake = extrapolated(newest.handbrake, older.handbrake);
    // Taken over as it is: extrapolated clips to 0..1 and would lose a negative value.
    controls.steering = newest.steering;
    setGear(*simulated, newest.gear);
}

void gaNetworkRemoteCars::takeContacts(gaNetworkPeer& peer, int k, std::int32_t ownCarIndex)
{
    const auto names = [&](const gaNetworkPeer::Sample& slot) {
        return slot.contact && slot.contactCar == ownCarIndex;
    };
    gaNetworkPeer::Sample& slot = peer.at(k);
    if (names(slot))
    {
        m_pushVelocity += capped(slot.contactVelocity, kMaxContactSpeed);
        m_pushAngularVelocity += capped(slot.contactAngularVelocity, kMaxContactSpin);
        m_push = true;
        // Cleared so that a slot played twice does not push twice.
        slot.contact = false;
        if (k > 0)
            peer.at(k - 1).valid = false;
        return;
    }
    // Looks ahead up to three slots, nearest first, and takes one contact at most. A contact two
    // slots newer with speed 9 adds 9 / 4.5 = 2. Its flag stays set, so it counts again, more
    // strongly, as play comes nearer.
    for (int newer = 1; newer <= static_cast<int>(kNearContactDivisors.size()) && newer <= k; ++newer)
    {
        const gaNetworkPeer::Sample& near = peer.at(k - newer);
        if (!names(near))
            continue;
        const float divisor = kNearContactDivisors[static_cast<std::size_t>(newer - 1)];
        m_pushVelocity += capped(near.contactVelocity, kMaxContactSpeed) / divisor;
        m_pushAngularVelocity += capped(near.contactAngularVelocity, kMaxContactSpin) / divisor;
        m_push = true;
        return;
    }
}
