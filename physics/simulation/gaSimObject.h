#pragma once
// Anything an integrator advances: a small block of float state variables
// that it gathers, differentiates and writes back. Derived classes say how
// many variables they carry and how their rates follow from the state.

#include <cstdint>
#include <span>

class gaSimObject
{
public:
    // Runs before every rate evaluation, so forces are computed at the state
    // that the integrator has just installed. Its result is not used.
    using ForceCallback = void (*)(void* userData, gaSimObject& object, float time, float step);
    // Runs in place of the first evaluation of a step, whose rates the
    // integrator replaces: it brings up to date only what the next
    // evaluation reads from an earlier one. Without one that evaluation
    // runs whole.
    using PrimeCallback = void (*)(void* userData, gaSimObject& object, float time, float step);

    gaSimObject() = default;
    virtual ~gaSimObject() = default;
    gaSimObject(const gaSimObject&) = delete;
    gaSimObject& operator=(const gaSimObject&) = delete;

    // The time derivative of each state variable, stateCount of them.
    virtual void computeRates(std::span<float> rates) = 0;
    // The current state variables, stateCount of them.
    virtual void getState(std::span<float> state) const = 0;
    // Installs the state variables and brings every derived value up to date.
    virtual void setState(std::span<const float> state) = 0;
    // getState into state, then setState from it: the first install of a
    // step. An object that can tell its derived values already follow from
    // the very same state may keep them.
    virtual void reinstall(std::span<float> state)
    {
        getState(state);
        setState(state);
    }
    // Awake, unregistered and without state; derived classes add theirs.
    virtual void reset();

    // The force callback, then the rates into rates. The state is already
    // installed by the integrator, so it is not read here.
    // Inline: the integrator calls it for every object at every stage.
    void evaluate(float time, float step, std::span<const float> /*state*/, std::span<float> rates)
    {
        if (forceCallback != nullptr)
            forceCallback(callbackUserData, *this, time, step);
        computeRates(rates);
    }
    // The prime callback, or else the whole evaluation into rates.
    void prime(float time, float step, std::span<const float> state, std::span<float> rates)
    {
        if (primeCallback != nullptr)
            primeCallback(callbackUserData, *this, time, step);
        else
            evaluate(time, step, state, rates);
    }
    void setForceCallback(ForceCallback callback, void* userData, PrimeCallback primeCallback = nullptr);
    // A prime callback for an object whose evaluations depend on no earlier one.
    static void nothingToPrime(void* userData, gaSimObject& object, float time, float step);

    bool disabled = true; // the integrator skips the object entirely
    ForceCallback forceCallback = nullptr;
    PrimeCallback primeCallback = nullptr;
    void* callbackUserData = nullptr;
    std::int32_t integratorIndex = -1; // kept for the owner; the integrator never reads it
    std::int32_t stateCount = -1;      // float state variables
};
