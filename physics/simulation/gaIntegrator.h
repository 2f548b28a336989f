#pragma once
// Advances a group of simulation objects through one step as one system of
// equations: explicit Euler or classical fourth-order Runge-Kutta over the
// gathered state. Objects are not owned. Arrays are sized when objects are
// added, so a step allocates nothing; a disabled object keeps its block but
// is skipped by every loop.

#include "physics/simulation/gaSimObject.h"

#include <cstdint>
#include <vector>

class gaIntegrator
{
public:
    static constexpr std::int32_t kEuler = 0;
    static constexpr std::int32_t kRungeKutta = 1;

    // What integrate does before the step with the objects' states.
    static constexpr std::int32_t kRestoreSaved = 0; // start again from the saved states
    static constexpr std::int32_t kSave = 1;         // save the current states first
    static constexpr std::int32_t kNeither = 2;      // step from the states as they are, save nothing

    // Reserves room for that many state variables and objects.
    explicit gaIntegrator(std::int32_t capacity = 0);

    // 0 selects Euler; any other value Runge-Kutta.
    void setMethod(std::int32_t method);
    // Registers the object, whose state count must be final, with its force
    // callback and, when it has one, its prime callback; returns its index.
    // A negative state count is refused (-1).
    std::int32_t addObject(gaSimObject* object, gaSimObject::ForceCallback callback, void* userData,
                           gaSimObject::PrimeCallback primer = nullptr);
    // Later objects keep their order and their saved states; an
    // unregistered object is ignored.
    void removeObject(const gaSimObject* object);
    // One step of h from time t; saveFlag is kSave, kRestoreSaved, or
    // kNeither (any other value) for neither.
    void integrate(float t, float h, std::int32_t saveFlag);

    std::int32_t objectCount() const { return m_objectCount; }
    std::int32_t stateSize() const { return m_stateSize; }
    std::int32_t method() const { return m_method; }
    float time() const { return m_time; }
    float step() const { return m_step; }
    const std::vector<gaSimObject*>& objects() const { return m_objects; }

private:
    // One array of the integrator, sized to the state size.
    using Array = std::vector<float>;

    void resizeArrays();
    // A plain loop, inline: most integrators hold one resting body, and
    // integrate asks this for each of them at every sub-step.
    bool anyAwake() const
    {
        for (const gaSimObject* object : m_objects)
        {
            if (!object->disabled)
                return true;
        }
        return false;
    }
    // The clock after a Runge-Kutta step of h.
    void advanceTime(float h);
    template <typename Visit> void forEachAwake(Visit visit);
    void saveOrRestore(std::int32_t saveFlag);
    void evaluateAll(float time, float h, const Array& state, Array& rates);
    // The step's first evaluation, whose rates the second one replaces.
    void primeAll(float time, float h, const Array& state, Array& rates);
    void getAll(Array& into);
    void setAll(const Array& from);
    // Y from every awake object's state, installed again at once (reinstall
    // reads only the object's own block).
    void gatherAndInstall();
    // out = rates · h · scale + Y on every awake block, at extended precision,
    // installed in the block's object.
    void advance(const Array& rates, float h, float scale, Array& out);
    void stepRungeKutta(float t, float h);
    void stepEuler(float t, float h);

    std::int32_t m_objectCount = 0;
    std::int32_t m_stateSize = 0;
    float m_time = 0.0f;
    float m_step = 0.0f;
    std::vector<gaSimObject*> m_objects;
    std::vector<std::int32_t> m_blockSizes; // each object's state count when registered
    std::int32_t m_method = kRungeKutta;
    Array m_y;
    Array m_k1;
    Array m_k2;
    Array m_k3;
    Array m_k4;
    Array m_t1;
    Array m_t2;
    Array m_saved;
};
