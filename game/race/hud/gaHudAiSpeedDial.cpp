/*
 * Works entirely from readOwn(): once the parameters are in, publish() turns them into absolute
 * positions and radians and stores them in gaRaceData under the HUD's number. The speed counter
 * and the needle copy these values in their start() and do not look again, so the dial's
 * parameters have to be read before either starts.
 */
#include "game/race/hud/gaHudAiSpeedDial.h"

#include "core/broker/enParamNode.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

namespace
{
constexpr const char* kNeedleOffsetKey = "Needle Position Offset";
constexpr const char* kMinAngleKey = "Needle Min Angle Offset";
constexpr const char* kMaxAngleKey = "Needle Max Angle Offset";
constexpr const char* kMaxRevsKey = "Needle Max Revs on counter";
constexpr const char* kClockwiseKey = "Needle Travel ClockWise";
constexpr const char* kGearOffsetKey = "Gear Display Position Offset";
constexpr const char* kSpeedOffsetKey = "Speed Display Position Offset";
constexpr const char* kKphKey = "Speed Display in KPH";
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kHudAiSpeedDialFullTurn = 6.2831855f;

geF2v offset(const geF2v& base, const geF2v& by)
{
    return {base.x + by.x, base.y + by.y};
}
}

gaHudAiSpeedDial::gaHudAiSpeedDial() : gaHudWidget(enName(kClassName))
{
}

void gaHudAiSpeedDial::writeOwn(enParamNode& node) const
{
    node.setVector2(kNeedleOffsetKey, m_needleOffset);
    node.setFloat(kMinAngleKey, m_minAngle);
    node.setFloat(kMaxAngleKey, m_maxAngle);
    node.setFloat(kMaxRevsKey, m_maxRevs);
    node.setBool(kClockwiseKey, m_clockwise);
    node.setVector2(kGearOffsetKey, m_gearOffset);
    node.setVector2(kSpeedOffsetKey, m_speedOffset);
    node.setBool(kKphKey, m_kph);
}

void gaHudAiSpeedDial::readOwn(enEntity* entity, const enParamNode& node)
{
    node.getVector2(kNeedleOffsetKey, m_needleOffset);
    node.getFloat(kMinAngleKey, m_minAngle);
    node.getFloat(kMaxAngleKey, m_maxAngle);
    node.getFloat(kMaxRevsKey, m_maxRevs);
    node.getBool(kClockwiseKey, m_clockwise);
    node.getVector2(kGearOffsetKey, m_gearOffset);
    node.getVector2(kSpeedOffsetKey, m_speedOffset);
    node.getBool(kKphKey, m_kph);
    // Without an entity there is no position to measure from, so the parameters are only stored
    // and nothing is published.
    if (entity == nullptr)
        return;
    applyVisibility(*entity);
    if (const en2d* part = entity->get2d())
        publish(*part);
}

// Writes only to the shared race data and changes no member, so reading the parameters again
// simply publishes afresh.
void gaHudAiSpeedDial::publish(const en2d& part) const
{
    // The translation row of the part's matrix is the base for the offsets. With the dial at (500,
    // 100), the default offsets put the gear at (540, 70) and the speed at (520, 40).
    const geF2v dial{part.matrix.m[3][0], part.matrix.m[3][1]};
    float maxAngle = m_maxAngle * kRadiansPerDegree;
    // A full turn leaves the end angle at the same spot on the dial but makes the needle reach it
    // the other way round. With the defaults of -110 and 70 degrees, 70 becomes -290, so the
    // needle runs 180 degrees down instead of 180 up. An end angle of zero or less gets the turn
    // added instead.
    if (m_clockwise)
        maxAngle += maxAngle > 0.0f ? -kHudAiSpeedDialFullTurn : kHudAiSpeedDialFullTurn;
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t hud = getHudNo();
    race.setHudNeedlePosition(hud, offset(dial, m_needleOffset));
    // The needle feeds its angle straight to std::cos and std::sin, so the angles are published in
    // radians.
    race.setHudNeedleMinAngle(hud, m_minAngle * kRadiansPerDegree);
    race.setHudNeedleMaxAngle(hud, maxAngle);
    race.setHudNeedleMaxRevs(hud, m_maxRevs);
    race.setHudGearPosition(hud, offset(dial, m_gearOffset));
    race.setHudSpeedPosition(hud, offset(dial, m_speedOffset));
    // In a race from the menus the player's unit setting holds.
    if (!gaFrontendSettings::instance().getActive())
        race.setHudSpeedMesuerment(hud, m_kph);
}
