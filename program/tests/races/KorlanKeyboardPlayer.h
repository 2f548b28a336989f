#pragma once
// What the headless keyboard-driving tests share: car 0 given to the only
// player, on the keyboard; the keys a person holds, sent only on a change;
// where a car is along and across a stage's road; and which steering key
// turns a car toward a point.

#include "core/broker/enBroker.h"
#include "framework/entities/enMarkerList.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/dinput/diTypes.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "demo/stages/KorlanStageShape.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace KorlanKeyboardPlayer
{
constexpr std::int32_t kHuman = 1;
constexpr std::int32_t kKeyboard = 4; // the player's device
constexpr std::int32_t kDriver = 30;

inline const gaVehicleOutputData* carZero()
{
    return gaVehicleOutputBroker::find(gaBrokerKey().make("Car", 0));
}

inline std::int32_t carZeroInt(const char* word)
{
    return enBroker::instance().getInt(gaBrokerKey().make("Race/Car", 0, word));
}

// Car 0 is the only player's, on the keyboard.
inline void makeCarZeroThePlayers()
{
    gaRaceData& race = gaRaceData::instance();
    race.setNumPlayers(1);
    race.setCarPlayerType(0, kHuman);
    race.setPlayerDeviceMap(0, kKeyboard);
    enBroker::instance().setInt(gaBrokerKey().make("Race/Car", 0, "/DriverID"), kDriver);
}

// The keys a person holds, sent to the headless keyboard only on a change.
class HeldKeys
{
public:
    void hold(int key, bool down)
    {
        if (m_down[key] != down)
            diHeadlessMachine::current().setKey(key, down);
        m_down[key] = down;
    }

    bool held(int key) const { return m_down[key]; }

    void releaseAll()
    {
        for (int key : {diKey::A, diKey::Z, diKey::Left, diKey::Right})
            hold(key, false);
    }

private:
    bool m_down[256] = {};
};

// Where a car is along and across the road, by the nearest section; follow()
// looks near the last one (a car moves a few metres a step), find() at all.
class RoadPlace
{
public:
    explicit RoadPlace(const KorlanStageShape& shape) : m_shape(shape) {}

    void follow(const geF3v& position)
    {
        constexpr std::size_t kWindow = 12;
        const std::size_t from = m_index > kWindow ? m_index - kWindow : 0;
        place(position, from, std::min(m_shape.sections().size(), m_index + kWindow));
    }

    void find(const geF3v& position) { place(position, 0, m_shape.sections().size()); }

    float along() const { return m_along; }
    float across() const { return m_across; }
    float height() const { return m_height; } // m, the position over the road's height there

private:
    void place(const geF3v& position, std::size_t from, std::size_t to)
    {
        const std::vector<StageSection>& all = m_shape.sections();
        float best = 1e30f;
        for (std::size_t k = from; k < to; ++k)
        {
            const float dx = position.x - all[k].centre.x, dz = position.z - all[k].centre.z;
            if (dx * dx + dz * dz < best)
            {
                best = dx * dx + dz * dz;
                m_index = k;
            }
        }
        const StageSection& s = all[m_index];
        const geF3v forward(-s.across.z, 0.0f, s.across.x);
        m_along = s.along + dot(position - s.centre, forward);
        m_across = dot(position - s.centre, s.across);
        m_height = position.y - m_shape.sectionAt(m_along).centre.y;
    }

    const KorlanStageShape& m_shape;
    std::size_t m_index = 0;
    float m_along = 0.0f;
    float m_across = 0.0f;
    float m_height = 0.0f;
};

// The marker of the race line nearest the point over the ground, and its
// distance there; marker -1 and a vast distance for an empty line.
struct LineMarker
{
    std::int32_t index = -1;
    float distance = 1e30f;
};

inline LineMarker nearestLineMarker(const enMarkerList& line, const geF3v& point)
{
    LineMarker nearest;
    for (std::int32_t k = 0; k < line.getCount(); ++k)
    {
        const geF3v d = line.get(k).getPosition() - point;
        const float distance = std::hypot(d.x, d.z);
        if (distance < nearest.distance)
            nearest = {k, distance};
    }
    return nearest;
}

// Which steering key turns the car toward the point (0: none, within the
// dead band, the sine of the angle to it).
inline int keyToward(const gaVehicleOutputData& car, const geF3v& target, float deadBand)
{
    const geF3v heading = car.values.transform.row(2);
    const float dx = target.x - car.values.position.x, dz = target.z - car.values.position.z;
    const float length = std::hypot(dx, dz), headingLength = std::hypot(heading.x, heading.z);
    if (length <= 0.0f || headingLength <= 0.0f)
        return 0;
    // Positive: the point lies on the side the Right key turns to (from +z towards -x).
    const float side = (heading.x * dz - heading.z * dx) / (length * headingLength);
    return side > deadBand ? diKey::Right : side < -deadBand ? diKey::Left : 0;
}
} // namespace KorlanKeyboardPlayer
