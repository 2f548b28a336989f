#pragma once

#include "core/geometry/geF3v.h"

#include <cstdint>

class enCollisionBody;

// Where the pair testers put the contacts they find: the contact list of one
// physics sub-step implements it. Body A penetrates body B; the normal is
// B's outward normal at the point. The testers use no result.
class enContactSink
{
public:
    static constexpr std::int32_t kPointContact = 0;
    static constexpr std::int32_t kEdgeContact = 1;

    virtual ~enContactSink() = default;

    // time: |penetration / relative speed along the normal| (s); depth: the
    // penetration along the normal; restitution the smaller and friction the
    // larger of the two sides'; directions: the two edges of an edge contact,
    // zero vectors otherwise; tags: surface indices, -1 for none.
    virtual void addContact(enCollisionBody* bodyA, enCollisionBody* bodyB, const geF3v& point,
        const geF3v& normal, float time, float depth, float restitution, float friction, std::int32_t kind,
        const geF3v& direction1, const geF3v& direction2, std::int32_t tagA, std::int32_t tagB) = 0;

    // The length of the sub-step the contacts belong to (s): an edge contact
    // is no deeper than its closing speed covers in it.
    float stepTime() const { return m_stepTime; }
    void setStepTime(float step) { m_stepTime = step; }

private:
    float m_stepTime = 0.0f;
};
