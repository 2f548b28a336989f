/*
 * Holds one game set-up and runs races on it one after another. begin() sets the game up and keeps
 * pointers to four installed services; restart() puts those back, resets values, random numbers
 * and clocks, then requests the stage and serves the file queue so that it loads. Callers then
 * advance with tick() and serveFiles(), while leave() empties the world without ending the game.
 * The broker, scene manager and counters are process-wide singletons, so the order of the resets
 * matters.
 */
#include "program/tests/races/KorlanRaceRun.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/files/enASyncFileQueue.h"
#include "core/sim/enRandom.h"
#include "core/sim/enTickCounterList.h"
#include "framework/app/wsApplication.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/enSceneManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaVehicleModel.h"
#include "demo/stages/KorlanRaceStage.h"
#include "program/tests/races/KorlanTestGame.h"

#include <filesystem>
#include <string>

#include <unistd.h>


namespace
{
// The demo data's own race.
constexpr std::int32_t kStageCars = 4;

// What the frontend writes before a race with more cars than the demo data's.
void setCarCount(std::int32_t carCount)
{
    // A count of 4 writes nothing and relies on the values already in place, so restart() must
    // reset them first: after a race with 8 cars, the 8 would otherwise remain.
    if (carCount != kStageCars)
        writeRaceSetup(carCount);
}
} // namespace

bool KorlanRaceRun::begin(const std::string& folder, std::int32_t carCount, bool allStages)
{
    if (m_begun)
        return false;
    // Marked before the set-up is tried, so a failed attempt also uses up the one allowed; m_setUp
    // alone tells whether there is a game to leave or end.
    m_begun = true;
    m_setUp = setUpKorlanOnDemoData(folder, kStage, {}, {}, false, allStages ? DemoStages::all : DemoStages::sprintOnly);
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

void KorlanRaceRun::restart(std::int32_t carCount, const char* stage, const std::function<void()>& beforeLoad)
{
    reinstallServices();
    // Back to the game file's values, as the frontend's race set-up starts from them.
    resetValues();
    // Must follow resetValues(), which clears the broker and would wipe the count; beforeLoad
    // comes later still, so its values win over both.
    setCarCount(carCount);
    enRandom::instance().reset();
    enTickCounterList::instance().resetAll();
    if (beforeLoad)
        beforeLoad();
    enSceneManager::instance().loadScene(enName(stage), true, true);
    serveFiles();
}

void KorlanRaceRun::leave()
{
    if (!m_setUp)
        return;
    // The race's own collision world is the one emptied, whatever ran since.
    reinstallServices();
    enSceneManager::instance().resetScene();
    resetValues();
}

void KorlanRaceRun::reinstallServices()
{
    // Null until begin() has succeeded, when there is nothing to put back.
    if (m_vehicleModel == nullptr)
        return;
    gaVehicleModel::install(m_vehicleModel);
    enCollisionServices& collisions = enCollisionServices::instance();
    collisions.installGeometryQuery(m_geometryQuery);
    collisions.installRegistry(m_registry);
    collisions.installDebugDraw(m_debugDraw);
}

void KorlanRaceRun::resetValues()
{
    enBroker& broker = enBroker::instance();
    broker.clear();
    broker.setDefaults();
    enGameFileManager::instance().declareSaveGroups();
    enASyncFileQueue::instance().process();
}

bool KorlanRaceRun::runInTemporaryFolder(const char* prefix, std::int32_t carCount,
                                        const std::function<void(KorlanRaceRun&)>& races)
{
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / (std::string(prefix) + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    // One object for the whole process, so a second call here gets false from begin(); a forked
    // child has its own copy.
    static KorlanRaceRun run;
    if (!run.begin(folder.string(), carCount))
        return false;
    races(run);
    run.end();
    std::error_code error;
    // The working folder is inside the tree to be removed, so the process steps out first. The
    // error code keeps a failed clean-up from throwing after the races have run.
    std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
    std::filesystem::remove_all(folder, error);
    return true;
}

void KorlanRaceRun::end()
{
    if (!m_setUp)
        return;
    // Cleared first, so a repeated end() or a later leave() does nothing.
    m_setUp = false;
    shutDownKorlan();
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
    // A std::string must not be built from a null pointer, so no text becomes an empty string.
    const char* text = enSceneManager::instance().getRequestedScene().getText();
    return text != nullptr ? text : "";
}

gaCar* KorlanRaceRun::carZeroBody()
{
    enEntity* host = enEntityManager::instance().findEntity(enName(gaPhysicsManager::kClassName));
    auto* physics = host != nullptr ? dynamic_cast<gaPhysicsManager*>(host->getAI(0)) : nullptr;
    if (physics == nullptr || physics->vehicles().empty())
        return nullptr;
    return dynamic_cast<gaCar*>(physics->vehicles().front().get());
}
