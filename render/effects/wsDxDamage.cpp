/*
 * Dents and darkens a model's vertices from a queue of impacts. consume reads the settings from
 * the broker, drops the batch if no impact is fast enough, and otherwise has apply run applyImpact
 * for each impact not marked to be skipped. applyImpact moves the point of impact to the nearest
 * vertex and weakens its effect with distance from there. The undamaged store is only read, as the
 * measure of how far a vertex may stray, while the current store is changed in place, so damage
 * builds up over calls.
 */
#include "render/effects/wsDxDamage.h"

#include "core/broker/enBroker.h"
#include "core/text/enLog.h"

#include <algorithm>
#include <cmath>

namespace
{
// Speed 32 gives a strength of 32 x 0.03125 + 0.365 = 1.365; at speed 0 the base of 0.365 is left.
constexpr float kStrengthPerSpeed = 0.03125f;
constexpr float kBaseStrength = 0.365f;

float squaredDistance(const geF3v& a, const geF3v& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// A value that is not a finite number keeps the setting as it was: NaN
// passes std::clamp and would reach the colour channels' integer casts.
void readFloat(enBroker& broker, enName key, float& value, std::uint32_t& refused, std::uint32_t bit)
{
    if (!broker.isDefined(key))
        return;
    const float read = broker.getFloat(key);
    if (std::isfinite(read))
    {
        value = read;
        return;
    }
    // Each float key needs a bit of its own: it makes a bad value be logged once instead of at
    // every consume.
    if ((refused & bit) == 0)
        logPrintf("wsDxDamage: %s is not a finite number - kept %g\n", key.getText(), static_cast<double>(value));
    refused |= bit;
}

void readBool(enBroker& broker, enName key, bool& value)
{
    if (broker.isDefined(key))
        value = broker.getBool(key);
}

// The share of a channel that stays: 1 - influence x strength within
// [0, 1]; a NaN (no influence times an infinite strength) keeps it whole.
float keptShare(float influence, float strength)
{
    const float share = 1.0f - influence * strength;
    if (std::isnan(share))
        return 1.0f;
    // The upper limit keeps a negative strength from brightening a channel, the lower one keeps a
    // large strength from turning it negative.
    return std::clamp(share, 0.0f, 1.0f);
}

// Each listed channel becomes the integer part of w times it.
std::uint32_t scaleChannels(std::uint32_t argb, float w, const int* shifts, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const std::uint32_t channel = (argb >> shifts[i]) & 0xffu;
        // The cast drops the fraction, so 0.5 x 255 = 127.5 becomes 127. It relies on w being
        // neither negative nor NaN, which keptShare ensures.
        const auto scaled = static_cast<std::uint32_t>(w * static_cast<float>(channel));
        argb = (argb & ~(0xffu << shifts[i])) | (std::min(scaled, 0xffu) << shifts[i]);
    }
    return argb;
}
} // namespace

wsDxDamage::wsDxDamage()
    : m_thresholdSpeedKey("DirectX/Damage/ThresholdSpeed"), m_radiusKey("DirectX/Damage/RadiusOfInfluenceSquared"),
      m_moveVertsKey("DirectX/Damage/MoveVerts"), m_maxMoveKey("DirectX/Damage/MaxMovePerImpact"),
      m_maxTotalMoveKey("DirectX/Damage/MaxTotalMoveSquared"), m_darkenVertsKey("DirectX/Damage/DarkenVerts"),
      m_darkenStrengthKey("DirectX/Damage/DarkenStrength"), m_removeEnvMapKey("DirectX/Damage/RemoveEnvMap"),
      m_envMapFadeKey("DirectX/Damage/EnvMapFadeStrength")
{
}

void wsDxDamage::readSettings()
{
    enBroker& broker = enBroker::instance();
    readFloat(broker, m_thresholdSpeedKey, thresholdSpeed, m_refusedKeys, 1u << 0);
    readFloat(broker, m_radiusKey, radiusOfInfluenceSquared, m_refusedKeys, 1u << 1);
    readBool(broker, m_moveVertsKey, moveVerts);
    readFloat(broker, m_maxMoveKey, maxMovePerImpact, m_refusedKeys, 1u << 2);
    readFloat(broker, m_maxTotalMoveKey, maxTotalMoveSquared, m_refusedKeys, 1u << 3);
    readBool(broker, m_darkenVertsKey, darkenVerts);
    readFloat(broker, m_darkenStrengthKey, darkenStrength, m_refusedKeys, 1u << 4);
    readBool(broker, m_removeEnvMapKey, removeEnvMap);
    readFloat(broker, m_envMapFadeKey, envMapFadeStrength, m_refusedKeys, 1u << 5);
}

// The settings come first because the threshold is one of them. The queue is emptied whatever the
// outcome, so slow impacts do not wait for a fast one to carry them through later.
bool wsDxDamage::consume(en3d::DamageState& state, const wsDxDamageVertices& undamaged, wsDxDamageVertices& current)
{
    readSettings();
    const bool applied = anyImpactAboveThreshold(state.impacts) && apply(undamaged, current, state.impacts);
    state.impacts.clear();
    return applied;
}

// One impact above the threshold lets the whole batch through, slow ones included. An impact
// marked to be skipped counts here too, and a speed equal to the threshold is not enough.
bool wsDxDamage::anyImpactAboveThreshold(const std::vector<Impact>& impacts) const
{
    if (impacts.empty())
        return false;
    float fastest = impacts.front().speed;
    for (const Impact& impact : impacts)
        fastest = std::max(fastest, impact.speed);
    return fastest > thresholdSpeed;
}

bool wsDxDamage::apply(const wsDxDamageVertices& undamaged, wsDxDamageVertices& current,
                       const std::vector<Impact>& impacts)
{
    // A store that does not match the undamaged one would be read past its end.
    if (current.positions == nullptr || current.count <= 0 || undamaged.positions == nullptr ||
        undamaged.count < current.count)
        return false;
    // Both pointers are set only while the impacts are applied, so no address of the caller's
    // stores is kept; without them applyImpact returns 0 and snapToNearestVertex leaves the point
    // alone.
    m_undamaged = &undamaged;
    m_current = &current;
    for (const Impact& impact : impacts)
        if (impact.skip == 0)
            applyImpact(impact.point, impact.direction, impact.speed * kStrengthPerSpeed + kBaseStrength,
                        impact.scale);
    m_undamaged = nullptr;
    m_current = nullptr;
    return true;
}

// Searches the current positions, so a later impact of a batch sees the dents of earlier ones. Of
// two vertices equally near, the lower index wins.
void wsDxDamage::snapToNearestVertex(geF3v& point) const
{
    if (m_current == nullptr || m_current->count <= 0)
        return;
    int nearest = 0;
    float best = squaredDistance(point, m_current->positions[0]);
    for (int i = 1; i < m_current->count; ++i)
    {
        const float d = squaredDistance(point, m_current->positions[i]);
        if (d < best)
        {
            best = d;
            nearest = i;
        }
    }
    point = m_current->positions[nearest];
}

float wsDxDamage::applyImpact(geF3v point, const geF3v& direction, float strength, float scale)
{
    if (m_current == nullptr || m_undamaged == nullptr)
        return 0.0f;
    static constexpr int kColourShifts[3] = {16, 8, 0};
    static constexpr int kAlphaShift[1] = {24};
    // The point is this call's own copy, so the centre stays put when the loop moves the nearest
    // vertex.
    snapToNearestVertex(point);
    float greatest = 0.0f;
    for (int i = 0; i < m_current->count; ++i)
    {
        geF3v& v = m_current->positions[i];
        // The effect is full at the centre and reaches 0 at the radius: strength 1.365 at half the
        // squared radius gives 0.6825. The cap on the next line also limits the darkening, which
        // uses the same f.
        float f = (1.0f - squaredDistance(v, point) / radiusOfInfluenceSquared) * strength;
        f = f > 0.0f ? std::min(f, maxMovePerImpact) : 0.0f; // NaN, from a zero radius, too
        greatest = std::max(greatest, f);
        const geF3v move{f * direction.x, f * direction.y, f * direction.z};
        if (moveVerts && f > 0.0f)
        {
            const geF3v moved{v.x + move.x, v.y + move.y, v.z + move.z};
            // A move that would reach the limit is dropped whole, not shortened; the colours below
            // still change.
            if (squaredDistance(m_undamaged->positions[i], moved) < maxTotalMoveSquared)
                v = {v.x + move.x * scale, v.y + move.y * scale, v.z + move.z * scale};
        }
        // Mended: a store without colours still dents.
        if (m_current->colours == nullptr || i >= m_current->colourCount)
            continue;
        std::uint32_t& colour = m_current->colours[i];
        if (darkenVerts)
            colour = scaleChannels(colour, keptShare(f, darkenStrength), kColourShifts, 3);
        // Only alpha is scaled here and only red, green and blue above, so the two settings work
        // independently on one colour.
        if (removeEnvMap)
            colour = scaleChannels(colour, keptShare(f, envMapFadeStrength), kAlphaShift, 1);
    }
    return greatest;
}
