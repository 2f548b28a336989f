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

float extrapolated(float newest, float older)
{
    return std::clamp(newest + (newest - older), 0.0f, 1.0f);
}

enController_Car* controllerOf(int car)
{
    char name[kControllerNameSize];
    enController_Car::formatBrokerName(name, sizeof(name), car);
    auto* access = dynamic_cast<ControllerCarBrokerAccess*>(
        enBroker::instance().getXmlData(enName(name), ControllerCarBrokerAccess::kClassName));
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
        blend = std::clamp(blend, 0, kHealthy);
    }
    if (m_push)
    {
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
        body.velocity += (m_pushVelocity - body.velocity) * kPushShare;
        body.linearMomentum = body.velocity * body.mass;
        body.setAngularVelocity(
            body.angularVelocity + (m_pushAngularVelocity - body.angularVelocity) * kPushShare);
    }
}

int gaNetworkRemoteCars::chooseStartDelay(gaNetworkPeer& peer, gaVehicle& vehicle) const
{
    const geF3v& here = vehicle.body().position;
    const int base = baseDelay();
    const float newer = distance(here, peer.at(base - 1).position) * kNewerWeight;
    const float middle = distance(here, peer.at(base).position) * kBaseWeight;
    const float older = distance(here, peer.at(base + 1).position) * kOlderWeight;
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
        last = d;
    }
    if (peer.missCount > 0)
    {
        peer.smoothingSteps = 2 * peer.missCount;
        peer.missCount = 0;
    }
    delay += d - last;
    const int base = baseDelay();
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
        peer.available = 0;
        peer.delay = 0;
        peer.endRead();
        --blend;
        return;
    }
    if (delay == 1 && d > samplesNeeded())
    {
        d = samplesNeeded();
        --blend;
    }
    peer.lastAvailable = d;
    peer.available = d - 1;
    if (!peer.at(delay).valid)
    {
        extrapolate(peer, vehicle);
        --blend;
        peer.delay = delay;
        ++peer.missCount;
        peer.endRead();
        return;
    }
    takeContacts(peer, delay, ownCarIndex);
    show(peer, vehicle, car, delay);
    ++blend;
    peer.delay = delay;
}

void gaNetworkRemoteCars::show(gaNetworkPeer& peer, gaVehicle& vehicle, int car, int delay)
{
    const gaNetworkPeer::Sample sample = peer.at(delay);
    peer.endRead();
    gaRigidBody& body = vehicle.body();
    geF3v position = sample.position;
    geF4q orientation = sample.orientation;
    const int steps = std::min(peer.smoothingSteps, largestSmoothing());
    if (steps > 0)
    {
        const float share = kSmoothingSpan / static_cast<float>(steps + 1);
        position = sample.position + (body.position - sample.position) * share;
        geF4q::slerp(orientation, share, sample.orientation, body.orientation);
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
    if (sample.fresh)
    {
        body.linearMomentum = sample.linearMomentum;
        body.angularMomentum = sample.angularMomentum;
    }
    body.updateDerived(); // the rotation matrix, the axes and the velocities
    auto* simulated = dynamic_cast<gaCar*>(&vehicle);
    if (simulated == nullptr)
        return;
    if (sample.fresh)
    {
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
            simulated->wheel(w).spinRate = sample.wheelSpin[static_cast<std::size_t>(w)];
        gaVehicleEngine& engine = simulated->engine();
        engine.angularVelocity = sample.engineSpeed;
        engine.angularMomentum = sample.engineSpeed * engine.inertia;
    }
    setGear(*simulated, sample.gear);
}

void gaNetworkRemoteCars::extrapolate(gaNetworkPeer& peer, gaVehicle& vehicle) const
{
    auto* simulated = dynamic_cast<gaCar*>(&vehicle);
    if (simulated == nullptr)
        return;
    const gaNetworkPeer::Sample& newest = peer.at(0);
    const gaNetworkPeer::Sample& older = peer.at(1);
    gaVehicleControls& controls = simulated->controls();
    controls.throttle = extrapolated(newest.accelerator, older.accelerator);
    controls.brake = extrapolated(newest.brake, older.brake);
    controls.handbrake = extrapolated(newest.handbrake, older.handbrake);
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
        m_pushVelocity += slot.contactVelocity;
        m_pushAngularVelocity += slot.contactAngularVelocity;
        m_push = true;
        slot.contact = false;
        if (k > 0)
            peer.at(k - 1).valid = false;
        return;
    }
    for (int newer = 1; newer <= static_cast<int>(kNearContactDivisors.size()) && newer <= k; ++newer)
    {
        const gaNetworkPeer::Sample& near = peer.at(k - newer);
        if (!names(near))
            continue;
        const float divisor = kNearContactDivisors[static_cast<std::size_t>(newer - 1)];
        m_pushVelocity += near.contactVelocity / divisor;
        m_pushAngularVelocity += near.contactAngularVelocity / divisor;
        m_push = true;
        return;
    }
}
