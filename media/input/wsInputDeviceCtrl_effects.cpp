/*
 * Creates the four force-feedback effects, turns float strengths into DirectInput's integer units
 * and sends them when they change. Each setter compares its argument with a cached value, stores
 * it, fills in the type-specific parameters and hands them to sendEffect. The device's poll calls
 * createEffects first, then startEffects or stopEffects when the setting changes. The setters do
 * not look at that setting, so the caches go on following the caller while the effects are
 * stopped.
 */
#include "media/input/wsInputDeviceCtrl.h"

#include <cmath>
#include <limits>

namespace
{
// 1.0 becomes 10000, DirectInput's nominal full force, and 0.25 becomes 2500.
constexpr float kEffectScale = 10000.0f;
constexpr std::uint32_t kFullGain = 10000;
constexpr std::uint32_t kFullSaturation = 10000;
constexpr std::uint32_t kInitialPeriod = 1000000; // microseconds
constexpr float kMicrosecondsPerSecond = 1000000.0f;
// A value no caller sends: the cache holds it while an effect is started,
// so that the last real value is sent again.
constexpr float kResendMarker = 1234.0f;

// Truncated towards zero; out-of-range values saturate and NaN is 0, as a
// float outside the integer's range has no integer value.
template <class Int>
Int truncateTo(float value)
{
    // NaN fails both range comparisons below, so it must leave before the cast.
    if (std::isnan(value))
        return 0;
    // A double holds both 32-bit limits exactly; as a float, 2147483647 would round up to
    // 2147483648.
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::lowest());
    constexpr double highest = static_cast<double>(std::numeric_limits<Int>::max());
    const double v = std::trunc(static_cast<double>(value));
    // For an unsigned target -3.7 truncates to -3 and saturates to 0; for a signed 32-bit one 3e9
    // becomes 2147483647.
    if (v <= lowest)
        return std::numeric_limits<Int>::lowest();
    if (v >= highest)
        return std::numeric_limits<Int>::max();
    return static_cast<Int>(v);
}

diEffectParams commonParams()
{
    diEffectParams params;
    params.flags = diEffectFlag::Cartesian | diEffectFlag::ObjectOffsets;
    // An effect runs until it is stopped, so the setters only have to change its strength.
    params.duration = diEffectFlag::Infinite;
    params.gain = kFullGain;
    params.direction = 1;
    params.triggerButton = diEffectFlag::NoTrigger;
    params.startDelay = 0;
    params.envelope = false;
    return params;
}

void setCondition(diEffectParams& params, float coefficient)
{
    params.offset = 0;
    // Both sides of the centre get the same coefficient: 0.5 gives 5000 each way.
    params.positiveCoefficient = truncateTo<std::int32_t>(coefficient * kEffectScale);
    params.negativeCoefficient = params.positiveCoefficient;
    params.positiveSaturation = kFullSaturation;
    params.negativeSaturation = kFullSaturation;
    params.deadBand = 0;
}

// Indexed by the Effect enum, so the order here must follow the order there.
constexpr diEffectType kEffectTypes[] = {diEffectType::sine, diEffectType::friction, diEffectType::constantForce,
                                         diEffectType::spring};
} // namespace

void wsInputDeviceCtrl::createEffects()
{
    for (int effect = 0; effect < kEffectCount; ++effect)
        createEffect(static_cast<Effect>(effect));
}

void wsInputDeviceCtrl::createEffect(Effect effect)
{
    // Each effect is made at zero strength, whatever the caches hold; resendEffect brings the
    // cached values in when the effects start.
    diEffectParams params = commonParams();
    switch (effect)
    {
    case kVibration:
        params.magnitude = 0;
        params.offset = 0;
        params.phase = 0;
        params.period = kInitialPeriod;
        break;
    case kFriction:
    case kSpring:
        setCondition(params, 0.0f);
        break;
    case kConstantForce:
        params.force = 0;
        break;
    case kEffectCount:
        return;
    }
    auto& slot = m_effects[static_cast<std::size_t>(effect)];
    const diResult result = m_device->createEffect(kEffectTypes[effect], params, slot);
    m_slots[slotOf(effect)].report(result);
    // An empty slot marks an effect the device could not make. The setters, startEffects and
    // stopEffects skip it.
    if (diFailed(result))
        slot.reset();
}

void wsInputDeviceCtrl::sendEffect(Effect effect, const diEffectParams& params)
{
    // Only the type-specific part is sent, so the gain, duration and other common fields that the
    // setters leave unset are not applied. The effect pointer is not checked here; the setters
    // have done that.
    const diResult result =
        m_effects[static_cast<std::size_t>(effect)]->setParameters(params, diEffectPart::TypeSpecific);
    m_slots[slotOf(effect)].report(result);
}

void wsInputDeviceCtrl::setVibration(float strength, float frequency)
{
    if (!m_effects[kVibration])
        return;
    if (strength == m_vibrationStrength && frequency == m_vibrationFrequency)
        return;
    m_vibrationStrength = strength;
    m_vibrationFrequency = frequency;
    diEffectParams params;
    // No frequency, no vibration: the period has no value then and stays.
    if (frequency > 0.0f)
    {
        // At 50 Hz the period is 1000000 / 50 = 20000 microseconds, and a strength of 0.5 gives a
        // magnitude of 5000. For a tiny frequency truncateTo caps the period.
        m_vibrationPeriod = truncateTo<std::uint32_t>(kMicrosecondsPerSecond / frequency);
        params.magnitude = truncateTo<std::uint32_t>(strength * kEffectScale);
    }
    params.offset = 0;
    params.phase = 0;
    params.period = m_vibrationPeriod;
    sendEffect(kVibration, params);
}

void wsInputDeviceCtrl::setFriction(float coefficient)
{
    if (!m_effects[kFriction] || coefficient == m_friction)
        return;
    m_friction = coefficient;
    diEffectParams params;
    setCondition(params, coefficient);
    sendEffect(kFriction, params);
}

void wsInputDeviceCtrl::setConstantForce(float magnitude)
{
    if (!m_effects[kConstantForce] || magnitude == m_constantForce)
        return;
    m_constantForce = magnitude;
    diEffectParams params;
    // The signed type keeps the direction: -0.5 becomes -5000.
    params.force = truncateTo<std::int32_t>(magnitude * kEffectScale);
    sendEffect(kConstantForce, params);
}

void wsInputDeviceCtrl::setSpring(float coefficient)
{
    if (!m_effects[kSpring] || coefficient == m_spring)
        return;
    m_spring = coefficient;
    diEffectParams params;
    setCondition(params, coefficient);
    sendEffect(kSpring, params);
}

void wsInputDeviceCtrl::startEffects()
{
    for (int effect = 0; effect < kEffectCount; ++effect)
    {
        if (!m_effects[static_cast<std::size_t>(effect)])
            continue;
        // One iteration is enough, as the duration is infinite.
        m_effects[static_cast<std::size_t>(effect)]->start(1);
        resendEffect(static_cast<Effect>(effect));
    }
}

void wsInputDeviceCtrl::resendEffect(Effect effect)
{
    float* cache = nullptr;
    switch (effect)
    {
    case kVibration:
        cache = &m_vibrationStrength;
        break;
    case kFriction:
        cache = &m_friction;
        break;
    case kConstantForce:
        cache = &m_constantForce;
        break;
    case kSpring:
        cache = &m_spring;
        break;
    case kEffectCount:
        return;
    }
    // The value is copied out before the marker overwrites it. With friction cached at 0.5, the
    // cache becomes 1234, setFriction(0.5) sees a difference, stores 0.5 again and sends 5000.
    const float value = *cache;
    *cache = kResendMarker;
    switch (effect)
    {
    case kVibration:
        // Marking the strength alone is enough, since setVibration sends when either of its values
        // differs.
        setVibration(value, m_vibrationFrequency);
        break;
    case kFriction:
        setFriction(value);
        break;
    case kConstantForce:
        setConstantForce(value);
        break;
    case kSpring:
        setSpring(value);
        break;
    case kEffectCount:
        break;
    }
}

void wsInputDeviceCtrl::stopEffects()
{
    // The caches are left as they are, so a later startEffects restores the latest strengths.
    for (auto& effect : m_effects)
    {
        if (effect)
            effect->stop();
    }
}
