#pragma once
// Default-set cars on a flat floor under a physics manager: the scene the
// drive tests and the benchmark share. The five ground surfaces carry a tyre
// set for each tyre type; car i stands level at x = 4i with its centre of
// mass at the height; its entity and its four wheel entities exist before
// the manager starts on an entity of its own (held by the scene, or, for
// code that finds the manager as game code does, in the entity's first
// behaviour slot; such a scene's entities are cleared before it dies).
// Built on an empty broker and entity manager with a fresh tyre table;
// needs no test framework.

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "framework/entities/enEntity.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaCarModel.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicledata/gaTyreParamBroker.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"
#include "physics/vehicle/tests/gaFlatFloorRegistry.h"

#include <memory>
#include <string>

class gaCarScene
{
public:
    static constexpr float kCarSpacing = 4.0f;  // m, side by side
    static constexpr float kRestHeight = 0.63f; // m, the default set on its springs
    static constexpr int kLocalPlayer = 1;
    static constexpr int kComputer = 2;

    // Every tyre type on every surface is the given set.
    explicit gaCarScene(int carCount, float height = kRestHeight, int tyreTypes = 1, int playerType = kLocalPlayer,
        const gaTyreParams& tyre = gaTyreParams::makeDefault(), bool managerInSlot = false)
    {
        enCollisionServices::instance().installRegistry(&floor);
        gaVehicleModel::install(&gaCarModel::instance());
        registerSurfaces(tyreTypes, tyre);

        enBroker& broker = enBroker::instance();
        broker.setInt(enName("Race/NumCars"), carCount);
        makeEntity("landscape");
        for (int i = 0; i < carCount; ++i)
        {
            const std::string car = "Car" + std::to_string(i);
            broker.setInt(enName(("Race/" + car + "/PlayerType").c_str()), playerType);
            gaVehicleParamBroker().writeCar(i, gaVehicleDescription::makeDefault("car"));
            geF44m start = geF44m::identity;
            start.setPosition({kCarSpacing * static_cast<float>(i), height, 0.0f});
            broker.setMatrix(enName(("Race/" + car + "/Transform").c_str()), start);
            makeEntity(car);
            for (int w = 0; w < gaVehicle::kWheelCount; ++w)
                makeEntity(car + "/Wheel" + std::to_string(w));
        }
        m_host = makeEntity(gaPhysicsManager::kClassName);
        if (managerInSlot)
        {
            m_host->setAI(0, std::make_unique<gaPhysicsManager>());
            m_slotManager = static_cast<gaPhysicsManager*>(m_host->getAI(0));
            return;
        }
        m_manager = std::make_unique<gaPhysicsManager>();
        m_manager->start(*m_host);
    }
    ~gaCarScene()
    {
        m_manager.reset();
        gaVehicleModel::install(nullptr);
        enCollisionServices::instance().restoreDefaults();
    }
    gaCarScene(const gaCarScene&) = delete;
    gaCarScene& operator=(const gaCarScene&) = delete;

    // One game step: every sub-step of every car.
    void update() { manager().update(*m_host); }

    gaPhysicsManager& manager() { return m_slotManager != nullptr ? *m_slotManager : *m_manager; }
    int carCount() const { return static_cast<int>(held().vehicles().size()); }
    // Null when the car was not built.
    gaCar* car(int index) const
    {
        if (index < 0 || index >= carCount())
            return nullptr;
        return dynamic_cast<gaCar*>(held().vehicles()[static_cast<std::size_t>(index)].get());
    }

    static enEntity* makeEntity(const std::string& name)
    {
        auto* entity = new enEntity;
        entity->setName(enName(name.c_str()));
        return entity;
    }

    gaFlatFloorRegistry floor;

private:
    const gaPhysicsManager& held() const { return m_slotManager != nullptr ? *m_slotManager : *m_manager; }

    // "tarmac0" ... "mud0", "tarmac1" ...: the default tyre on every surface.
    static void registerSurfaces(int tyreTypes, const gaTyreParams& tyre)
    {
        auto parser = std::make_unique<enSurfaceTypeParser>();
        int index = 0;
        for (const char* surface : {"tarmac", "grass", "gravel", "harddirt", "mud"})
        {
            const std::string tag = std::string("$surfacetype(") + surface + ")";
            parser->setSurface(index++, enName(tag.c_str()), 1, 1, 0.2f, enName(), true);
            for (int type = 0; type < tyreTypes; ++type)
                gaTyreParamBroker().write((surface + std::to_string(type)).c_str(), tyre);
        }
        enBroker::instance().setXmlData(enName(enSurfaceTypeParser::kBrokerPath), std::move(parser));
    }

    enEntity* m_host = nullptr;
    std::unique_ptr<gaPhysicsManager> m_manager;
    gaPhysicsManager* m_slotManager = nullptr; // the host entity's
};
