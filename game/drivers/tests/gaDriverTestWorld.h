#pragma once
// A small race world for the driver tests: cars as entities with box
// models, output records and controllers; a direction grid that points one
// way everywhere (or not installed); flat ground at y = 0 under the entity
// "landscape", with optional walls the landscape query reports as hits.

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/graphics/enGeometryQuery.h"
#include "core/graphics/enHardware.h"
#include "core/graphics/enHardwareServices.h"
#include "core/services/enServiceSlot.h"
#include "core/tests/enLogCapture.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "render/model/wsDxModelBounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace driverTest
{
// Bounds for the entities a test gave a model box.
class BoundsRenderer : public enHardware
{
public:
    const wsDxModelBounds* getModelBounds(en3d* part) override
    {
        const auto found = bounds.find(part);
        return found == bounds.end() ? nullptr : &found->second;
    }
    std::map<const en3d*, wsDxModelBounds> bounds;
};

// One direction everywhere over a square of cells around the origin.
class OneWayFlow : public enFlowDataService
{
public:
    static constexpr int kCells = 200;
    static constexpr float kCellSize = 4.0f;

    OneWayFlow() { pointAlong({0.0f, 0.0f, 1.0f}); }

    void pointAlong(const geF3v& direction)
    {
        const float half = kCells * kCellSize * 0.5f;
        directions.allocate(kCellSize, kCells, kCells, -half, -half);
        for (int i = 0; i < kCells; ++i)
            for (int j = 0; j < kCells; ++j)
                directions.setDirection(i, j, direction);
    }

    const enFlowGrid& getFlowGrid(enName) override { return flow; }
    const enFlowDirMap& getDirectionGrid(enName dataSet) override
    {
        asked.push_back(dataSet);
        return directions;
    }
    void dropGrids() override {}

    enFlowDirMap directions;
    enFlowGrid flow;
    std::vector<enName> asked;
};

// Flat ground at y = 0 for segments against the landscape; a segment whose
// x-z span crosses the wall line z = wallZ (when set) hits it.
class GroundQuery : public enGeometryQuery
{
public:
    const geF3v* hitPosition() const override { return &m_hit; }
    void getHitPosition(geF3v& out) const override { out = m_hit; }
    bool hasHit() const override { return m_hasHit; }
    void reset() override { m_hasHit = false; }
    void testSegment(const geF3v& from, const geF3v& to, enEntity* entity) override
    {
        ++segments;
        if (entity == nullptr || entity->getName() != enName("landscape"))
            return;
        if (hasWall && (from.z - wallZ) * (to.z - wallZ) <= 0.0f && from.z != to.z)
        {
            const float t = (wallZ - from.z) / (to.z - from.z);
            m_hit = from + (to - from) * t;
            m_hasHit = true;
            return;
        }
        if (from.y <= groundY && to.y >= groundY && from.x == to.x && from.z == to.z)
        {
            m_hit = {from.x, groundY, from.z};
            m_hasHit = true;
        }
    }

    float groundY = 0.0f;
    bool hasWall = false;
    float wallZ = 0.0f;
    int segments = 0;

private:
    geF3v m_hit;
    bool m_hasHit = false;
};

// The world; tests make cars in it and step them.
class DriverWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The name table's first use logs its allocation: not in a test's log.
        enName("DriverWorld");
        enBroker::instance().clear();
        enEntityManager::instance().clear();
        enHardwareServices::instance().install(&renderer, nullptr);
        enCollisionServices::instance().installGeometryQuery(&ground);
        enServiceSlot<enFlowDataService>::instance().install(&flow);
    }

    void TearDown() override
    {
        controllers.clear();
        enServiceSlot<enFlowDataService>::instance().clear();
        enCollisionServices::instance().installGeometryQuery(nullptr);
        enHardwareServices::instance().restoreDefaults();
        enEntityManager::instance().clear();
        enBroker::instance().clear();
    }

    static std::string carName(int index) { return "Car" + std::to_string(index); }

    // A car entity at the position facing along the heading (on the ground
    // plane), with a model box of the given extents centred on it.
    enEntity& makeCarEntity(int index, const geF3v& position, const geF3v& heading = {0.0f, 0.0f, 1.0f},
                            const geF3v& extents = {2.0f, 1.5f, 4.0f})
    {
        auto* entity = new enEntity;
        entity->setName(enName(carName(index).c_str()));
        entity->get3d().setModelName(enName("Cars/Box"));
        entity->get3d().transform = frame(position, heading);
        wsDxModelBounds& box = renderer.bounds[&entity->get3d()];
        box.boxMinimum = extents * -0.5f;
        box.boxMaximum = extents * 0.5f;
        return *entity;
    }

    // The car's output record: pose, velocity along the heading, gear.
    gaVehicleOutputData& giveOutput(int index, const geF3v& position, const geF3v& heading = {0.0f, 0.0f, 1.0f},
                                    float forwardSpeed = 0.0f, std::int32_t gear = 2)
    {
        const enName name(carName(index).c_str());
        enBroker::instance().setXmlData(name, std::make_unique<gaVehicleOutputData>());
        auto& output =
            *static_cast<gaVehicleOutputData*>(enBroker::instance().getXmlData(name, gaVehicleOutputData::kClassName));
        output.values.position = position;
        output.values.transform = frame(position, heading);
        output.values.forwardSpeed = forwardSpeed;
        output.values.velocity = normalised(heading) * forwardSpeed;
        output.values.gear = gear;
        output.values.entityName = name;
        return output;
    }

    static gaVehicleOutputData& outputOf(int index)
    {
        return *static_cast<gaVehicleOutputData*>(
            enBroker::instance().getXmlData(enName(carName(index).c_str()), gaVehicleOutputData::kClassName));
    }

    // The car's controller, published under "Controller/Car%d".
    enController_Car& giveController(int index)
    {
        controllers.push_back(std::make_unique<enController_Car>(index, enController_Car::ControlBlock{}));
        return *controllers.back();
    }

    void makeLandscape()
    {
        auto* entity = new enEntity;
        entity->setName(enName("landscape"));
        entity->get3d().setModelName(enName("Stages/Ground"));
    }

    static geF44m frame(const geF3v& position, const geF3v& heading)
    {
        const geF3v z = normalised(heading);
        const geF3v y{0.0f, 1.0f, 0.0f};
        const geF3v x = cross(y, z);
        geF44m m = geF44m::identity;
        m.m[0][0] = x.x;
        m.m[0][1] = x.y;
        m.m[0][2] = x.z;
        m.m[1][0] = y.x;
        m.m[1][1] = y.y;
        m.m[1][2] = y.z;
        m.m[2][0] = z.x;
        m.m[2][1] = z.y;
        m.m[2][2] = z.z;
        m.setPosition(position);
        return m;
    }

    BoundsRenderer renderer;
    OneWayFlow flow;
    GroundQuery ground;
    std::vector<std::unique_ptr<enController_Car>> controllers;
};
} // namespace driverTest
