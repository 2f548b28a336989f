/*
 * Turns the hardest contact in a car's physics output into a dent record and, when the hit is hard
 * enough, a broken window. start gives the part its damage state and resets the window switches;
 * update does nothing without that state. Each update empties the impact list, moves a new contact
 * into model space, sorts it into zones that decide the dent's scale and the window, and publishes
 * the running count. The car name taken at start is the key to the physics output.
 */
#include "game/race/effects/gaPhysicsImpact.h"

#include "core/broker/enBroker.h"
#include "core/geometry/geF44m.h"
#include "core/graphics/enModelSwitches.h"
#include "core/text/enLog.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "render/model/wsDxModelBounds.h"

#include <cmath>
#include <string>

namespace
{
constexpr std::array<const char*, gaPhysicsImpact::kWindowCount> kSwitchNames = {
    "screenrear", "screenfront", "screenleft", "screenright"};
constexpr std::array<const char*, gaPhysicsImpact::kWindowCount> kSmashedLines = {
    "Smashed rear window\n", "Smashed front window\n", "Smashed left window\n", "Smashed right window\n"};

constexpr int kIntactState = 1;
constexpr float kEndWeight = 1.0f;    // front or rear band
constexpr float kWindowWeight = 0.1f; // window height
constexpr float kBodyWeight = 0.25f;  // anywhere else

// Both limits are excluded, so a box with no extent along an axis matches no band there.
bool inside(float value, float low, float high)
{
    return value > low && value < high;
}

// The direction turned by the matrix's rotation (and scale) only.
geF3v rotate(const geF44m& m, const geF3v& v)
{
    // The translation is left out, because a direction must not shift with the car's position in
    // the world.
    return m.row(0) * v.x + m.row(1) * v.y + m.row(2) * v.z;
}
}

struct gaPhysicsImpact::Zones
{
    bool known = false; // the model's box is known
    bool front = false;
    bool rear = false;
    bool window = false;
    // False means the right side only when known is set; without bounds it says nothing.
    bool left = false;
};

gaPhysicsImpact::gaPhysicsImpact() : enAI(enName(kClassName))
{
    // An index below 0 marks a window the model has no switch for, and chooseWindow passes over
    // it.
    m_switches.fill(-1);
    m_stateCounts.fill(-1);
}

void gaPhysicsImpact::start(enEntity& entity)
{
    m_carName = entity.getName();
    const char* car = m_carName.getText();
    m_smashedKey = enName(("Race/" + std::string(car != nullptr ? car : "") + "/NumberOfSmashedWindows").c_str());
    en3d& part = entity.get3d();
    part.setDamageState(std::make_unique<en3d::DamageState>());
    if (enModelSwitches* switches = part.getNodeStates())
    {
        for (std::size_t i = 0; i < kSwitchNames.size(); ++i)
        {
            m_switches[i] = switches->findSwitch(enName(kSwitchNames[i]));
            switches->setState(m_switches[i], kIntactState);
            m_stateCounts[i] = switches->getStateCount(m_switches[i]);
        }
    }
    publish();
}

void gaPhysicsImpact::update(enEntity& entity)
{
    en3d& part = entity.get3d();
    en3d::DamageState* damage = part.getDamageState();
    if (damage == nullptr)
        return;
    // Cleared before the contact test, so a tick without contact leaves no old impact in the list.
    damage->impacts.clear();
    const gaVehicleOutputData* data = gaVehicleOutputBroker::find(m_carName);
    if (data == nullptr || !data->values.hadContact)
        return;

    geF44m inverse;
    invertAffineMatrix44(part.transform, inverse);
    en3d::DamageState::Impact impact;
    // a is a position and takes the full inverse transform, while b is a direction and is only
    // turned.
    transformPointMatrix44(inverse, data->values.hardestImpact.a, impact.point);
    impact.direction = rotate(inverse, data->values.hardestImpact.b);
    // The sign is dropped because the break limits compare magnitudes.
    impact.speed = std::fabs(data->values.hardestImpact.value);
    const Zones zones = zonesOf(part, impact.point);
    // An end hit outranks window height: a blow at the rear at window height weighs 1, one at that
    // height between the end bands 0.1, and the rest 0.25.
    impact.scale = zones.front || zones.rear ? kEndWeight : zones.window ? kWindowWeight : kBodyWeight;
    impact.skip = 0;
    damage->impacts.push_back(impact);

    if (enModelSwitches* switches = part.getNodeStates())
    {
        const Window window = chooseWindow(zones, impact.speed);
        if (window != kWindowCount)
            smash(*switches, window);
    }
    publish();
}

// The bands may reach past the box, so contacts slightly outside it still count. With the default
// fractions and a model from z = -2 to 2, the length is 4, the rear band runs from -2.8 to -1 and
// the front band from 1 to 4.
gaPhysicsImpact::Zones gaPhysicsImpact::zonesOf(en3d& part, const geF3v& point) const
{
    Zones zones;
    const wsDxModelBounds* bounds = part.getBounds();
    if (bounds == nullptr)
        return zones; // a model not yet loaded: no band and no side
    const geF3v& low = bounds->boxMinimum;
    const geF3v& high = bounds->boxMaximum;
    const float length = high.z - low.z;
    const float height = high.y - low.y;
    zones.known = true;
    zones.front = inside(point.z, low.z + frontLow * length, low.z + frontHigh * length);
    zones.rear = inside(point.z, low.z + rearLow * length, low.z + rearHigh * length);
    zones.window = inside(point.y, low.y + windowLow * height, low.y + windowHigh * height);
    // The nearer side face wins; a point exactly in the middle counts as right.
    zones.left = std::fabs(point.x - low.x) < std::fabs(point.x - high.x);
    return zones;
}

// The first rule that passes decides, so one hit breaks one window at most. A rule whose switch is
// absent falls through to the next. The limits are strict: with the defaults an impulse of exactly
// 20 breaks nothing.
gaPhysicsImpact::Window gaPhysicsImpact::chooseWindow(const Zones& zones, float impulse) const
{
    if (!zones.known)
        return kWindowCount;
    if (zones.rear && impulse > rearBreak && m_switches[kRear] >= 0)
        return kRear;
    if (zones.window && impulse > otherBreak && m_switches[kFront] >= 0)
        return kFront;
    if (impulse > otherBreak)
    {
        const Window side = zones.left ? kLeft : kRight;
        if (m_switches[side] >= 0)
            return side;
    }
    return kWindowCount;
}

void gaPhysicsImpact::smash(enModelSwitches& switches, Window window)
{
    const int index = m_switches[static_cast<std::size_t>(window)];
    const int state = switches.getState(index) + 1;
    switches.setState(index, state); // past the last state it stays
    // With three states the switch goes from 1 to 2 and 3, and each step counts; a further hit
    // computes 4, which is above the state count and adds nothing. One window can therefore add
    // more than one.
    if (state <= m_stateCounts[static_cast<std::size_t>(window)])
        ++m_smashed;
    logPrintf("%s", kSmashedLines[static_cast<std::size_t>(window)]);
}

void gaPhysicsImpact::publish() const
{
    // start calls this too, so the key holds a number before the first contact.
    enBroker::instance().setInt(m_smashedKey, m_smashed);
}
