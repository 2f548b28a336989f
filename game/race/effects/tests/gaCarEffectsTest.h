#pragma once
// A car for the effect behaviours' tests: the entity "Car0" with its output
// record in the broker and its four wheel entities "Car0/Wheel0" to
// "/Wheel3" named in it, level at the origin. The surface table has known
// indices and the particle table the effects' types. Every test starts and
// ends with an empty broker and entity manager.

#include "core/broker/enBroker.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/effects/gaSurfaceTypeLookup.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

#include <string>

class gaCarEffectsTest : public testing::Test
{
protected:
    static constexpr std::int32_t kTarmac = 0;
    static constexpr std::int32_t kHardDirt = 1;
    static constexpr std::int32_t kGravel = 2;
    static constexpr std::int32_t kGrass = 3;
    static constexpr std::int32_t kMud = 4;
    static constexpr std::int32_t kWater = 9;
    static constexpr std::int32_t kOther = 12;

    void SetUp() override
    {
        resetWorld();
        gaSurfaceTypes::setGround(gaSurfaceTypes::kTarmac, kTarmac);
        gaSurfaceTypes::setGround(gaSurfaceTypes::kHardDirt, kHardDirt);
        gaSurfaceTypes::setGround(gaSurfaceTypes::kGravel, kGravel);
        gaSurfaceTypes::setGround(gaSurfaceTypes::kGrass, kGrass);
        gaSurfaceTypes::setGround(gaSurfaceTypes::kMud, kMud);
        gaSurfaceTypes::setWater(kWater);
        car = makeEntity("Car0");
        auto record = std::make_unique<gaVehicleOutputData>();
        data = record.get();
        broker.setXmlData(enName("Car0"), std::move(record));
        for (int w = 0; w < gaVehicleOutputData::kWheelCount; ++w)
        {
            const std::string name = "Car0/Wheel" + std::to_string(w);
            wheels[w] = makeEntity(name);
            data->wheels[static_cast<std::size_t>(w)].wheelName = enName(name.c_str());
        }
        data->values.entityName = enName("Car0");
    }
    void TearDown() override { resetWorld(); }

    static void resetWorld()
    {
        enEntityManager::instance().clear();
        enBroker::instance().clear();
        enParticleRecordManager::instance().reset();
        gaSurfaceTypeLookup::forget();
    }

    static enEntity* makeEntity(const std::string& name)
    {
        auto* entity = new enEntity;
        entity->setName(enName(name.c_str()));
        return entity;
    }

    // Every wheel on the surface, touching the ground, at rest.
    void standOn(std::int32_t surface)
    {
        for (gaWheelOutputValues& wheel : data->wheels)
        {
            wheel.surface = surface;
            wheel.compression = 0.05f;
        }
    }
    void setStrength(int wheel, float strength)
    {
        broker.setFloat(enName(("Physics/Car0/Wheel" + std::to_string(wheel) + "/TyreTrackStrength").c_str()),
                        strength);
    }
    float strength(int wheel)
    {
        return broker.getFloat(enName(("Physics/Car0/Wheel" + std::to_string(wheel) + "/TyreTrackStrength").c_str()));
    }

    enBroker& broker = enBroker::instance();
    enEntity* car = nullptr;
    enEntity* wheels[gaVehicleOutputData::kWheelCount] = {};
    gaVehicleOutputData* data = nullptr;
};
