/*
 * Does its work in start(): if the frontend settings are active, it asks pickScene() for a HUD
 * scene, loads it when there is one, and kills its entity in either case.
 */
#include "game/race/hud/gaHudLoader.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

namespace
{
constexpr const char* kLocationKey = "HudXml Location / Name";
constexpr const char* kNoLocation = "Null";
constexpr const char* kAttractModeKey = "Race/AttractMode";
constexpr std::int32_t kOnePlayer = 1;
constexpr std::int32_t kTwoPlayers = 2;
constexpr bool kResetWorld = false;
constexpr bool kHatchEggs = true;
}

gaHudLoader::gaHudLoader() : gaHudWidget(enName(kClassName)), m_location(kNoLocation)
{
}

void gaHudLoader::writeOwn(enParamNode& node) const
{
    node.setString(kLocationKey, m_location);
}

void gaHudLoader::readOwn(enEntity*, const enParamNode& node)
{
    node.getString(kLocationKey, m_location);
}

enName gaHudLoader::pickScene()
{
    // Attract mode is tested first, so it wins whatever the number of players.
    if (enBroker::instance().getBool(enName(kAttractModeKey)))
        return enName(kAttractScene);
    switch (gaRaceData::instance().getNumPlayers())
    {
    case kOnePlayer:
        return enName(kOnePlayerScene);
    case kTwoPlayers:
        return enName(kTwoPlayerScene);
    default:
        // The default name stands for no scene; start() compares against it and loads nothing, for
        // instance with 0 or 3 players.
        return enName();
    }
}

void gaHudLoader::start(enEntity& entity)
{
    if (gaFrontendSettings::instance().getActive())
    {
        const enName scene = pickScene();
        if (scene != enName())
            enSceneManager::instance().loadScene(scene, kResetWorld, kHatchEggs);
    }
    entity.kill();
}
