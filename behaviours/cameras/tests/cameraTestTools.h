#pragma once

#include "behaviours/cameras/aiCamera.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enCamera.h"
#include "core/graphics/enCameraManager.h"
#include "core/collision/enCollisionServices.h"
#include "core/graphics/enHardwareServices.h"
#include "core/services/enInputDevices.h"
#include "core/collision/enSegmentProbe.h"
#include "core/sim/enTickCounterList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/tests/enMarkerTestTools.h"
#include "framework/tests/enEntityTestTools.h"
#include "core/services/tests/enTestKeyboard.h"
#include "render/model/wsDxModelBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

// For camera tests: cars placed by position and heading, the camera set and
// the broker's editor count reset around every test, a renderer that knows
// one model box, and flat ground as scenery for the collision services.

constexpr float kDegree = std::numbers::pi_v<float> / 180.0f;

// A frame at the position whose heading (row 2) is turned by yaw about the
// vertical axis from +z toward +x, level.
inline geF44m carFrame(const geF3v& position, float yawRadians)
{
    geF44m frame = geF44m::identity;
    const float s = std::sin(yawRadians);
    const float c = std::cos(yawRadians);
    frame.setRow(0, {c, 0.0f, -s});
    frame.setRow(1, {0.0f, 1.0f, 0.0f});
    frame.setRow(2, {s, 0.0f, c});
    frame.setPosition(position);
    return frame;
}

// The flat angle of a direction, from +z toward +x.
inline float yawOf(const geF3v& direction)
{
    return std::atan2(direction.x, direction.z);
}

inline void expectNear(const geF3v& actual, const geF3v& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Answers one model box for every part.
class BoxRenderer : public enHardware
{
public:
    const wsDxModelBounds* getModelBounds(en3d*) override { return &bounds; }
    wsDxModelBounds bounds;
};

// Solid ground below the height, with the normal straight up: the nearest
// crossing of a segment going down through it, for single tests and probes.
class FlatGround : public enGeometryQuery, public enCollisionRegistry
{
public:
    explicit FlatGround(float groundHeight = 0.0f) : height(groundHeight) {}

    void reset() override { m_hit = false; }
    bool hasHit() const override { return m_hit; }
    void getHitPosition(geF3v& out) const override { out = m_point; }
    void getHitNormal(geF3v& out) const override { out = geF3v::unitY; }
    void testSegment(const geF3v& from, const geF3v& to, enEntity* entity) override
    {
        tested.push_back(entity);
        geF3v point;
        if (!m_hit && cross(from, to, point))
        {
            m_hit = true;
            m_point = point;
        }
    }
    // A sphere wholly on one side of the ground holds no crossing.
    bool isClearAround(const geF3v& centre, float radius, enEntity*) override
    {
        return std::fabs(centre.y - height) > radius;
    }
    void querySegments(std::vector<enSegmentProbe>& probes, enEntity* entity) override
    {
        ++batches;
        batchSizes.push_back(probes.size());
        tested.push_back(entity);
        for (enSegmentProbe& probe : probes)
        {
            probe.hit = cross(probe.start, probe.end, probe.hitPoint);
            if (probe.hit)
                probe.hitNormal = geF3v::unitY;
        }
    }

    float height;
    int batches = 0;
    std::vector<std::size_t> batchSizes;
    std::vector<enEntity*> tested;

private:
    // A segment that starts above (or on) the ground and ends below it.
    bool cross(const geF3v& from, const geF3v& to, geF3v& point) const
    {
        if (!(from.y >= height && to.y < height))
            return false;
        const float t = (from.y - height) / (from.y - to.y);
        point = from + (to - from) * t;
        point.y = height;
        return true;
    }

    bool m_hit = false;
    geF3v m_point;
};

class CameraTest : public EntityTest
{
protected:
    void SetUp() override
    {
        EntityTest::SetUp();
        resetCameraWorld();
    }
    void TearDown() override
    {
        resetCameraWorld();
        EntityTest::TearDown();
    }

    static void resetCameraWorld()
    {
        enBroker::instance().clearEntry(enName(aiCamera::kEditorsOpenKey));
        enMarkerManager::instance().clear();
        enTickCounterList::instance().resetAll();
    }

    static void setEditorsOpen(int count) { enBroker::instance().setInt(enName(aiCamera::kEditorsOpenKey), count); }
    static enCamera& record(int index) { return enCameraManager::instance().getCamera(index); }

    enEntity* makeCar(const geF3v& position, float yawRadians = 0.0f)
    {
        enEntity* car = new enEntity;
        car->get3d().transform = carFrame(position, yawRadians);
        return car;
    }

    // Puts the behaviour into slot 0 (which starts it) and hands it back.
    template <class Behaviour>
    Behaviour* attach(enEntity* entity, std::unique_ptr<Behaviour> behaviour)
    {
        Behaviour* attached = behaviour.get();
        entity->setAI(0, std::move(behaviour));
        return attached;
    }

    // A marker list of positions under the name.
    static void makeMarkers(const char* name, const std::vector<geF3v>& positions)
    {
        markerTest::place(name, positions);
    }
};

// A camera test whose keyboard the test plays.
class KeyboardCameraTest : public CameraTest
{
protected:
    void SetUp() override
    {
        CameraTest::SetUp();
        enInputDevices::instance().setKeyboard(&keys);
    }
    void TearDown() override
    {
        enInputDevices::instance().reset();
        CameraTest::TearDown();
    }
    enTestKeyboard keys;
};
