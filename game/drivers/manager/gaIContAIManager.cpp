/*
 * Sets up and steps the computer drivers of a race. Starting reads the player types, builds one
 * look-up for each computer car and hands all cars to avoidance; each update then refreshes
 * avoidance, passes its results to the look-ups and lets the control law drive alternate cars. The
 * data set name must be set before the start, since it is copied into the look-ups there.
 */
#include "game/drivers/manager/gaIContAIManager.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/graphics/enCameraManager.h"
#include "core/services/enServiceSlot.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "framework/flow/enFlowDataService.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"

#include <algorithm>

namespace
{
constexpr float kRaceFieldOfView = 90.0f; // degrees
constexpr std::int32_t kHumanPlayer = 1;
constexpr std::int32_t kComputerPlayer = 2;
} // namespace

gaIContAIManager::gaIContAIManager() : enAI(enName(kClassName)), m_dataSetName(kDefaultDataSet)
{
}

gaIContAIManager::~gaIContAIManager() = default;

std::unique_ptr<enAI> gaIContAIManager::create() const
{
    return std::make_unique<gaIContAIManager>();
}

std::unique_ptr<enXmlElement> gaIContAIManager::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode(element.get()).setString(kDataSetParam, m_dataSetName);
    return element;
}

void gaIContAIManager::readParams(enEntity*, const enXmlElement& params)
{
    enParamNode(&params).getString(kDataSetParam, m_dataSetName);
}

void gaIContAIManager::start(enEntity& entity)
{
    enCameraManager::instance().getCamera(0).fieldOfView = kRaceFieldOfView;
    gaRaceData& race = gaRaceData::instance();
    const std::int32_t cars = race.getNumCars();

    m_humanCar = -1;
    // A separate pass, because a look-up needs the human car's index even when that car comes
    // later in the order. The first human car wins.
    for (std::int32_t i = 0; i < cars; ++i)
    {
        if (race.getCarPlayerType(i) == kHumanPlayer)
        {
            m_humanCar = i;
            break;
        }
    }

    gaBrokerKey key;
    std::vector<enName> others;
    for (std::int32_t i = 0; i < cars; ++i)
    {
        if (race.getCarPlayerType(i) != kComputerPlayer)
        {
            others.push_back(key.make("Car", i));
            continue;
        }
        const enName driverKey = key.make("Race/Car", i, "/DriverID");
        // Without a driver number the car's own index is used, so car 2 gets driver 2. The clamp
        // below turns 12 into 9 and -3 into 0.
        const std::int32_t driver = enBroker::instance().isDefined(driverKey) ? enBroker::instance().getInt(driverKey) : i;
        auto lookUp = std::make_unique<gaIContDriverLookUp>();
        lookUp->selectDriver(i, m_humanCar, m_dataSetName, std::clamp(driver, 0, kDriverCount - 1));
        m_lookUps.push_back(std::move(lookUp));
    }

    if (cars < 1 || m_lookUps.empty())
    {
        entity.kill();
        return;
    }
    m_avoidance.addComputerCars(m_lookUps);
    m_avoidance.addOtherCars(others);
    // Loaded now so that the first driven step does not read the file.
    if (enFlowDataService* loader = enServiceSlot<enFlowDataService>::instance().get())
        loader->getDirectionGrid(m_dataSetName);
}

void gaIContAIManager::update(enEntity&)
{
    m_avoidance.update();
    m_avoidance.distribute(m_lookUps);
    m_half = m_half == 0 ? 1 : 0;
    // The half's cars two at a time, whose look-aheads then overlap.
    const std::size_t cars = m_lookUps.size();
    // Walks every second look-up, in pairs. With five cars, half 0 drives 0 with 2 and then 4
    // alone; half 1 drives 1 with 3.
    std::size_t k = static_cast<std::size_t>(m_half);
    for (; k + 2 < cars; k += 4)
        m_driver.update(*m_lookUps[k], *m_lookUps[k + 2]);
    if (k < cars)
        m_driver.update(*m_lookUps[k]);
}
