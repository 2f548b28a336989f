#pragma once

#include "framework/entities/enAI.h"
#include "game/drivers/avoidance/gaIContCollisionAvoidance.h"
#include "game/drivers/control/gaIContDriver.h"
#include "game/drivers/lookup/gaIContDriverLookUp.h"

#include <memory>
#include <vector>

// The behaviour that drives every computer car of a race (player type 2):
// at start it gives each one a look-up, registers all cars with avoidance
// and has the direction grid of its data set loaded; each step it runs
// avoidance for all cars and the control law for half of the computer cars,
// the other half on the next step, so each car is driven 15 times a second.
// With no computer car it kills its own entity.
class gaIContAIManager : public enAI
{
public:
    static constexpr const char* kClassName = "gaIContAIManager";
    static constexpr const char* kDataSetParam = "AI DataSet Name";
    static constexpr const char* kDefaultDataSet = "DefaultFlow";
    static constexpr int kDriverCount = 10; // profiles "Drivers/Driver0" to 9

    gaIContAIManager();
    ~gaIContAIManager() override;

    std::unique_ptr<enAI> create() const override;
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    enName getDataSetName() const { return m_dataSetName; }
    const std::vector<std::unique_ptr<gaIContDriverLookUp>>& getLookUps() const { return m_lookUps; }
    const gaIContCollisionAvoidance& getAvoidance() const { return m_avoidance; }
    const gaIContDriver& getDriver() const { return m_driver; }
    // The human car's index at start, -1 for none.
    int getHumanCar() const { return m_humanCar; }

private:
    enName m_dataSetName;
    gaIContCollisionAvoidance m_avoidance;
    std::vector<std::unique_ptr<gaIContDriverLookUp>> m_lookUps; // in car order
    gaIContDriver m_driver;
    int m_half = 0;
    int m_humanCar = -1;
};
