#pragma once
// Dents and dirt: applies a car's collected impacts to its own copy of the
// model's vertices, pushing, darkening and fading the reflection of those
// near each impact. Owned by the renderer interface.

#include "core/text/enName.h"
#include "framework/entities/en3d.h"

#include <cstdint>
#include <vector>

// Positions and ARGB colours of one vertex store, in the same order; a
// store may have fewer colours than positions, or none.
struct wsDxDamageVertices
{
    geF3v* positions = nullptr;
    std::uint32_t* colours = nullptr;
    int count = 0;        // positions
    int colourCount = 0;  // colours, from the first vertex on
};

class wsDxDamage
{
public:
    using Impact = en3d::DamageState::Impact;

    wsDxDamage();

    // What a draw of a damaged part does: fresh settings, the impacts applied
    // when one beats the threshold, then the list emptied either way.
    bool consume(en3d::DamageState& state, const wsDxDamageVertices& undamaged, wsDxDamageVertices& current);
    // Takes each setting the broker defines; the others stay, and so does a
    // float setting whose value is not a finite number (logged once a key).
    void readSettings();
    bool anyImpactAboveThreshold(const std::vector<Impact>& impacts) const;
    // Applies every impact not marked skip to current; false when there is
    // nothing to change. The undamaged store bounds how far a vertex goes.
    // Positions dent whether or not the store has colours; colours darken
    // where it has them.
    bool apply(const wsDxDamageVertices& undamaged, wsDxDamageVertices& current, const std::vector<Impact>& impacts);
    // The greatest influence of the impact on any vertex.
    float applyImpact(geF3v point, const geF3v& direction, float strength, float scale);
    void snapToNearestVertex(geF3v& point) const;

    float thresholdSpeed = 4.0f;
    float radiusOfInfluenceSquared = 0.04f;
    bool moveVerts = true;
    float maxMovePerImpact = 0.2f;
    float maxTotalMoveSquared = 0.16f;
    bool darkenVerts = true;
    float darkenStrength = 0.5f;
    bool removeEnvMap = true;
    float envMapFadeStrength = 8.0f;

private:
    enName m_thresholdSpeedKey;
    enName m_radiusKey;
    enName m_moveVertsKey;
    enName m_maxMoveKey;
    enName m_maxTotalMoveKey;
    enName m_darkenVertsKey;
    enName m_darkenStrengthKey;
    enName m_removeEnvMapKey;
    enName m_envMapFadeKey;

    // Keys whose non-finite value was logged already.
    std::uint32_t m_refusedKeys = 0;

    const wsDxDamageVertices* m_undamaged = nullptr;
    wsDxDamageVertices* m_current = nullptr;
};
