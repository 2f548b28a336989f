#include "physics/simulation/gaIntegrator.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cstddef>

namespace
{
constexpr float kHalf = 0.5f;
constexpr float kSixth = 0.16666667f;
}

gaIntegrator::gaIntegrator(std::int32_t capacity)
{
    const auto room = static_cast<std::size_t>(std::max(capacity, 0));
    m_objects.reserve(room);
    m_blockSizes.reserve(room);
    for (Array* array : {&m_y, &m_k1, &m_k2, &m_k3, &m_k4, &m_t1, &m_t2, &m_saved})
        array->reserve(room);
}

void gaIntegrator::setMethod(std::int32_t method)
{
    m_method = method == kEuler ? kEuler : kRungeKutta;
}

std::int32_t gaIntegrator::addObject(gaSimObject* object, gaSimObject::ForceCallback callback, void* userData,
                                     gaSimObject::PrimeCallback primer)
{
    // A negative count would shrink every array under the other objects.
    if (object == nullptr || object->stateCount < 0)
    {
        logPrintf("gaIntegrator: object without a state count not added\n");
        return -1;
    }
    object->setForceCallback(callback, userData, primer);
    m_objects.push_back(object);
    m_blockSizes.push_back(object->stateCount);
    ++m_objectCount;
    m_stateSize += object->stateCount;
    resizeArrays();
    return m_objectCount - 1;
}

void gaIntegrator::removeObject(const gaSimObject* object)
{
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    const auto index = static_cast<std::size_t>(found - m_objects.begin());
    std::int32_t start = 0;
    for (std::size_t i = 0; i < index; ++i)
        start += m_blockSizes[i];
    const std::int32_t size = m_blockSizes[index];
    // The later blocks move down with their contents, so the saved states
    // still belong to their objects when a step restarts from them.
    for (Array* array : {&m_y, &m_k1, &m_k2, &m_k3, &m_k4, &m_t1, &m_t2, &m_saved})
        array->erase(array->begin() + start, array->begin() + start + size);
    m_stateSize -= size;
    m_blockSizes.erase(m_blockSizes.begin() + static_cast<std::ptrdiff_t>(index));
    m_objects.erase(found);
    --m_objectCount;
}

void gaIntegrator::resizeArrays()
{
    const auto size = static_cast<std::size_t>(m_stateSize);
    for (Array* array : {&m_y, &m_k1, &m_k2, &m_k3, &m_k4, &m_t1, &m_t2, &m_saved})
        array->resize(size, 0.0f);
}

// visit(object, first index of its block, block size) for every object that
// is not disabled, in registration order.
template <typename Visit> void gaIntegrator::forEachAwake(Visit visit)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < m_objects.size(); ++i)
    {
        const auto size = static_cast<std::size_t>(m_blockSizes[i]);
        if (!m_objects[i]->disabled)
            visit(*m_objects[i], start, size);
        start += size;
    }
}

void gaIntegrator::saveOrRestore(std::int32_t saveFlag)
{
    if (saveFlag == kSave)
        getAll(m_saved);
    else if (saveFlag == kRestoreSaved)
        setAll(m_saved);
}

void gaIntegrator::evaluateAll(float time, float h, const Array& state, Array& rates)
{
    forEachAwake([&](gaSimObject& object, std::size_t start, std::size_t size) {
        object.evaluate(time, h, std::span<const float>(state).subspan(start, size),
            std::span<float>(rates).subspan(start, size));
    });
}

void gaIntegrator::primeAll(float time, float h, const Array& state, Array& rates)
{
    forEachAwake([&](gaSimObject& object, std::size_t start, std::size_t size) {
        object.prime(time, h, std::span<const float>(state).subspan(start, size),
            std::span<float>(rates).subspan(start, size));
    });
}

void gaIntegrator::getAll(Array& into)
{
    forEachAwake([&](gaSimObject& object, std::size_t start, std::size_t size) {
        object.getState(std::span<float>(into).subspan(start, size));
    });
}

void gaIntegrator::setAll(const Array& from)
{
    forEachAwake([&](gaSimObject& object, std::size_t start, std::size_t size) {
        object.setState(std::span<const float>(from).subspan(start, size));
    });
}

void gaIntegrator::gatherAndInstall()
{
    forEachAwake([&](gaSimObject& object, std::size_t start, std::size_t size) {
        object.reinstall(std::span<float>(m_y).subspan(start, size));
    });
}

void gaIntegrator::advance(const Array& rates, float h, float scale, Array& out)
{
    // rates · h is exact at extended precision (two 24-bit significands) and
    // scale is 1 or ½, so rates · (h · scale) is the same product.
    const long double step = static_cast<long double>(h) * scale;
    forEachAwake([&](gaSimObject& object, std::size_t start, std::size_t size) {
        for (std::size_t i = start; i < start + size; ++i)
        {
            const long double change = rates[i] * step;
            out[i] = static_cast<float>(change + m_y[i]);
        }
        // An object's setState reads only its own block.
        object.setState(std::span<const float>(out).subspan(start, size));
    });
}

void gaIntegrator::advanceTime(float h)
{
    m_time = static_cast<float>(static_cast<long double>(m_time) + h);
}

void gaIntegrator::integrate(float t, float h, std::int32_t saveFlag)
{
    m_time = t;
    m_step = h;
    // Every loop of a step passes over disabled objects, so with none awake
    // (a resting body with its own integrator) only the clock moves.
    if (!anyAwake())
    {
        if (m_method != kEuler)
            advanceTime(h);
        return;
    }
    saveOrRestore(saveFlag);
    if (m_method == kEuler)
        stepEuler(t, h);
    else
        stepRungeKutta(t, h);
}

void gaIntegrator::stepRungeKutta(float t, float h)
{
    // The first evaluation's rates are replaced below, but its force
    // callbacks (or the primers that stand for them) run at the state the
    // objects already hold.
    primeAll(t, h, m_y, m_k1);
    gatherAndInstall();
    evaluateAll(t, h, m_y, m_k1);

    const auto halfTime = static_cast<float>(t + static_cast<long double>(h) * kHalf);
    advance(m_k1, h, kHalf, m_t1);
    evaluateAll(halfTime, h, m_t1, m_k2);

    advance(m_k2, h, kHalf, m_t2);
    evaluateAll(halfTime, h, m_t2, m_k3);

    advance(m_k3, h, 1.0f, m_t1);
    evaluateAll(static_cast<float>(static_cast<long double>(t) + h), h, m_t1, m_k4);

    forEachAwake([&](gaSimObject& object, std::size_t start, std::size_t size) {
        for (std::size_t i = start; i < start + size; ++i)
        {
            const long double sum = (static_cast<long double>(m_k2[i]) + m_k3[i]) * 2 + m_k1[i] + m_k4[i];
            m_y[i] = static_cast<float>(sum * h * kSixth + m_y[i]);
        }
        object.setState(std::span<const float>(m_y).subspan(start, size));
    });
    advanceTime(h);
}

void gaIntegrator::stepEuler(float t, float h)
{
    primeAll(t, h, m_y, m_k1);
    getAll(m_y);
    evaluateAll(t, h, m_y, m_k1);
    advance(m_k1, h, 1.0f, m_t1);
}
