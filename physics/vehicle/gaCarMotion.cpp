/*
 * Presents the body, four wheels and engine to the integrator as one flat run of state variables.
 * forEachAwakePart() holds the layout and the skipping of disabled parts, and the passes differ
 * only in what they do with the block it hands them. The car calls followParts() before
 * integrating so that the object's own disabled flag agrees with its parts. The static callbacks
 * find the body through userData and pass it on to the body's own callbacks.
 */
#include "physics/vehicle/gaCarMotion.h"

#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaVehicleEngine.h"
#include "physics/vehicle/gaVehicleWheel.h"

#include <cstddef>

namespace
{
constexpr std::size_t kBodyStart = 0;
constexpr std::size_t kWheelStart = gaCarMotion::kBodyStates;
// The body takes 0 to 12, the wheels start at 13, 15, 17 and 19, and the engine takes 21 and 22:
// 23 values in all.
constexpr std::size_t kEngineStart = kWheelStart + gaCarMotion::kWheels * gaCarMotion::kWheelStates;

// The header states these counts without seeing the part classes; a mismatch stops the build
// instead of giving a part a block of the wrong size.
static_assert(gaCarMotion::kBodyStates == gaRigidBody::kStateCount);
static_assert(gaCarMotion::kWheelStates == gaVehicleWheel::kStateCount);
static_assert(gaCarMotion::kEngineStates == gaRotor::kStateCount);

std::size_t wheelStart(std::size_t w)
{
    return kWheelStart + w * gaCarMotion::kWheelStates;
}

// A part's own class's functions, by a qualified call rather than through the
// virtual table: each part is of that very class (the car makes them).
template <typename Part> void partRates(Part& part, std::span<float> rates)
{
    part.Part::computeRates(rates);
}

template <typename Part> void partState(const Part& part, std::span<float> state)
{
    part.Part::getState(state);
}

template <typename Part> void installPart(Part& part, std::span<const float> state)
{
    part.Part::setState(state);
}

template <typename Part> void reinstallPart(Part& part, std::span<float> state)
{
    // The state is gathered first because the caller's span is an output here: it ends up holding
    // the values that are then installed.
    partState(part, state);
    installPart(part, std::span<const float>(state));
}

// The body knows when its derived values already follow from its state.
void reinstallPart(gaRigidBody& body, std::span<float> state)
{
    body.gaRigidBody::reinstall(state);
}
} // namespace

gaCarMotion::gaCarMotion(gaRigidBody& body, std::array<gaVehicleWheel, kWheels>& wheels, gaVehicleEngine& engine)
    : m_body(body), m_wheels(wheels), m_engine(engine)
{
    stateCount = kStateCount;
}

template <typename Visit> void gaCarMotion::forEachAwakePart(Visit visit) const
{
    if (!m_body.disabled)
        visit(m_body, kBodyStart, kBodyStates);
    for (std::size_t w = 0; w < m_wheels.size(); ++w)
    {
        // A disabled wheel's block is left untouched but still counted, so the later blocks don't
        // move.
        if (!m_wheels[w].disabled)
            visit(m_wheels[w], wheelStart(w), kWheelStates);
    }
    if (!m_engine.disabled)
        visit(m_engine, kEngineStart, kEngineStates);
}

void gaCarMotion::computeRates(std::span<float> rates)
{
    forEachAwakePart([rates](auto& part, std::size_t start, std::size_t count) {
        partRates(part, rates.subspan(start, count));
    });
}

void gaCarMotion::getState(std::span<float> state) const
{
    forEachAwakePart([state](auto& part, std::size_t start, std::size_t count) {
        partState(part, state.subspan(start, count));
    });
}

void gaCarMotion::setState(std::span<const float> state)
{
    forEachAwakePart([state](auto& part, std::size_t start, std::size_t count) {
        installPart(part, state.subspan(start, count));
    });
}

void gaCarMotion::reinstall(std::span<float> state)
{
    forEachAwakePart([state](auto& part, std::size_t start, std::size_t count) {
        reinstallPart(part, state.subspan(start, count));
    });
}

void gaCarMotion::followParts()
{
    // One awake part is enough to keep the whole object running, such as an engine beside a held
    // body.
    bool all = m_body.disabled && m_engine.disabled;
    for (const gaVehicleWheel& wheel : m_wheels)
        all = all && wheel.disabled;
    disabled = all;
}

void gaCarMotion::bodyForce(void* userData, gaSimObject&, float time, float step)
{
    gaRigidBody& body = static_cast<gaCarMotion*>(userData)->m_body;
    // The callback gets the body, not the gaCarMotion that was registered as userData.
    if (!body.disabled && body.forceCallback != nullptr)
        body.forceCallback(body.callbackUserData, body, time, step);
}

void gaCarMotion::bodyPrime(void* userData, gaSimObject&, float time, float step)
{
    gaRigidBody& body = static_cast<gaCarMotion*>(userData)->m_body;
    if (body.disabled)
        return;
    if (body.primeCallback != nullptr)
        body.primeCallback(body.callbackUserData, body, time, step);
    else if (body.forceCallback != nullptr)
        body.forceCallback(body.callbackUserData, body, time, step);
}
