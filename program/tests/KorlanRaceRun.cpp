#include "program/tests/KorlanRaceRun.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/files/enASyncFileQueue.h"
#include "core/sim/enRandom.h"
#include "core/sim/enTickCounterList.h"
#include "core/text/enCommandLine.h"
#include "framework/app/wsApplication.h"
#include "framework/app/wsThread.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/enSceneManager.h"
#include "physics/vehicle/gaVehicleModel.h"
#include "program/KorlanDemoData.h"
#include "program/KorlanParts.h"
#include "program/KorlanRaceStage.h"

#include <cstdlib>
#include <filesystem>

namespace
{
// The demo data's own race.
constexpr std::int32_t kStageCars = 4;

// The generator left its values and lists behind: the game starts from its files.
void forgetWhatTheGeneratorMade()
{
    enBroker::instance().clear();
    enEggListManager::instance().clear();
    enMarkerManager::instance().clear();
}

// What the frontend writes before a race with more cars than the demo data's.
void setCarCount(std::int32_t carCount)
{
    if (carCount != kStageCars)
        writeRaceSetup(carCount);
}
} // namespace

bool KorlanRaceRun::begin(const std::string& folder, std::int32_t carCount)
{
    if (m_begun)
        return false;
    m_begun = true;
    // The data folders are found from the working folder on first use.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::current_path(folder, error);
    if (error || !writeDemoData(std::filesystem::current_path().string()))
        return false;
    forgetWhatTheGeneratorMade();
    // The run's settings stay in its folder, not the user's.
    const std::string registry = std::filesystem::current_path().string() + "/registry.txt";
    setenv("KORLAN_REGISTRY", registry.c_str(), 1);

    installKorlanPrototypeMakers();
    installKorlanSubsystems();
    enCommandLine& arguments = enCommandLine::instance();
    arguments.clear();
    arguments.add("-loadscene");
    arguments.add(kStage);
    m_setUp = wsApplication::instance().setup();
    if (!m_setUp)
        return false;
    m_vehicleModel = &gaVehicleModel::instance();
    enCollisionServices& collisions = enCollisionServices::instance();
    m_geometryQuery = &collisions.getGeometryQuery();
    m_registry = &collisions.getRegistry();
    m_debugDraw = &collisions.getDebugDraw();
    // The stage's load is queued: the first step serves it.
    setCarCount(carCount);
    return true;
}

void KorlanRaceRun::restart(std::int32_t carCount)
{
    if (m_vehicleModel != nullptr)
    {
        gaVehicleModel::install(m_vehicleModel);
        enCollisionServices& collisions = enCollisionServices::instance();
        collisions.installGeometryQuery(m_geometryQuery);
        collisions.installRegistry(m_registry);
        collisions.installDebugDraw(m_debugDraw);
    }
    // Back to the game file's values, as the frontend's race set-up starts from them.
    enBroker& broker = enBroker::instance();
    broker.clear();
    broker.setDefaults();
    enGameFileManager::instance().declareSaveGroups();
    enASyncFileQueue::instance().process();
    setCarCount(carCount);
    enRandom::instance().reset();
    enTickCounterList::instance().resetAll();
    enSceneManager::instance().loadScene(enName(kStage), true, true);
    serveFiles();
}

void KorlanRaceRun::end()
{
    if (!m_setUp)
        return;
    m_setUp = false;
    wsApplication::instance().shutdown();
    wsThread::stopAll();
}

void KorlanRaceRun::tick()
{
    wsApplication::instance().tickGame();
}

void KorlanRaceRun::serveFiles()
{
    enASyncFileQueue::instance().process();
}

std::int32_t KorlanRaceRun::stepCount()
{
    return enTickCounterList::instance().getGameClock().getCount();
}

std::string KorlanRaceRun::requestedScene()
{
    const char* text = enSceneManager::instance().getRequestedScene().getText();
    return text != nullptr ? text : "";
}
