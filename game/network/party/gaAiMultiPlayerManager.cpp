/*
 * Sets the party mode up in three stages. Construction fills in missing broker values, start
 * either kills the entity or arms the setup, and update waits for the physics manager and then
 * creates one rotator entity per car, once. The rocks depend on this setup: they find a rotator by
 * the entity name built from the car's index and expect it in AI slot 0.
 */
#include "game/network/party/gaAiMultiPlayerManager.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"
#include "game/network/party/gaAiRockRotator.h"
#include "game/network/party/gaPartyPhysics.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaVehicle.h"

#include <string>

namespace
{
constexpr const char* kActiveKey = "MultiPlayer/active";
constexpr const char* kTypeKey = "MultiPlayer/type";
constexpr const char* kButcherTimeKey = "MultiPlayer/tagButcherTime";
constexpr const char* kConfirmedKey = "MultiPlayer/tagConfirmed";
constexpr const char* kNewTagKey = "MultiPlayer/newTag";
constexpr const char* kDefaultType = "Tag";
constexpr std::int32_t kDefaultButcherTime = 90; // steps
constexpr std::int32_t kNoTag = -1;
constexpr std::int8_t kTickPriority = 5;
} // namespace

gaAiMultiPlayerManager::gaAiMultiPlayerManager() : enAI(enName(kClassName))
{
    // Each value is tested first, so one that was set before the manager is built keeps its
    // setting.
    enBroker& broker = enBroker::instance();
    if (!broker.isDefined(enName(kActiveKey)))
        broker.setBool(enName(kActiveKey), true);
    if (!broker.isDefined(enName(kTypeKey)))
        broker.setStringText(kTypeKey, kDefaultType);
    if (!broker.isDefined(enName(kButcherTimeKey)))
        broker.setInt(enName(kButcherTimeKey), kDefaultButcherTime);
    if (!broker.isDefined(enName(kConfirmedKey)))
        broker.setBool(enName(kConfirmedKey), true);
    if (!broker.isDefined(enName(kNewTagKey)))
        broker.setInt(enName(kNewTagKey), kNoTag);
}

void gaAiMultiPlayerManager::start(enEntity& entity)
{
    if (!enBroker::instance().getBool(enName(kActiveKey)))
    {
        entity.kill();
        return;
    }
    entity.setTickPriority(kTickPriority);
    m_setupPending = true;
    m_mode = kRocksMode;
}

void gaAiMultiPlayerManager::update(enEntity&)
{
    // While there is no physics manager the setup stays pending and is tried again at the next
    // update.
    gaPhysicsManager* physics = gaPartyPhysics::find();
    if (physics == nullptr || m_mode != kRocksMode || !m_setupPending)
        return;
    // Cleared before the loop, so the setup runs once; a car added to the physics later gets no
    // rotator.
    m_setupPending = false;
    const auto& vehicles = physics->vehicles();
    for (std::size_t i = 0; i < vehicles.size(); ++i)
    {
        auto* holder = new enEntity;
        // The index must be the car's place in vehicles(), because a rock that hits car 2 looks up
        // the name made from 2.
        holder->setName(enName(gaAiRockRotator::entityName(static_cast<int>(i)).c_str()));
        holder->setAI(0, std::make_unique<gaAiRockRotator>(*vehicles[i], static_cast<std::int32_t>(i)));
    }
}
