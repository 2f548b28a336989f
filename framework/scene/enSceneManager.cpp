/*
 * Turns scene requests into queued file jobs and answers those jobs when the queue serves them.
 * loadScene and saveScene note the requested name through scenePath and hand a new job to the
 * queue; the job later calls back through enSceneFileHost for the world reset, the current scene
 * and the listeners. m_requested carries the scene's name from the request to setCurrent. Apart
 * from that, three step methods run the shared services before and after the entity tick.
 */
#include "framework/scene/enSceneManager.h"

#include "core/files/enASyncFileQueue.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/collision/enCollisionServices.h"
#include "core/services/enFader.h"
#include "core/files/enFilePath.h"
#include "core/graphics/enHardwareServices.h"
#include "core/sim/enRandom.h"
#include "core/services/enServiceSlot.h"
#include "core/sim/enTickCounterList.h"
#include "framework/entities/enActionManager.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/scene/enEggListManager.h"
#include "framework/entities/enEntityManager.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enSceneASyncFile.h"
#include "framework/scene/enSceneListenerList.h"
#include "framework/playback/enSoundManager.h"
#include "framework/scene/enTuningGraphers.h"

namespace
{
constexpr const char* kBeenInRace = "BeenInRace";

// The frontend loads at start and then only after a race: a race scene sets
// "BeenInRace", and each frontend load clears it again.
bool frontendMayLoad(enName scene)
{
    const char* text = scene.getText();
    if (text == nullptr || !enFilePath::equalsIgnoringCase(text, "frontend"))
        return true;
    enBroker& broker = enBroker::instance();
    const enName beenInRace(kBeenInRace);
    // An undefined entry lets the first load through; that load stores false, so the next one is
    // refused until something stores true.
    if (broker.isDefined(beenInRace) && !broker.getBool(beenInRace))
        return false;
    broker.setBool(beenInRace, false);
    return true;
}
}

enSceneManager& enSceneManager::instance()
{
    static enSceneManager* const manager = new enSceneManager;
    return *manager;
}

enSceneManager::enSceneManager()
{
    enServiceSlot<enSceneFileHost>::instance().install(this);
}

void enSceneManager::loadScene(enName scene, bool reset, bool hatch)
{
    // A refused frontend request ends here silently: m_requested, the draw count and the listeners
    // are left untouched.
    if (!frontendMayLoad(scene))
        return;
    enName path;
    if (!scenePath(scene, path))
    {
        enSceneListenerList::instance().notifyFailed(scene, enSceneListenerList::kBadSceneName);
        return;
    }
    // Set when the load is requested and again in resetScene, so a load without a reset holds
    // drawing back too, and one with a reset starts the count afresh when the world is emptied.
    m_noDrawCount = kNoDrawSteps;
    // The queue owns the job from here and deletes it once served.
    (new enSceneASyncFile)->load(path, reset, hatch);
}

void enSceneManager::loadSceneFresh(enName scene)
{
    loadScene(scene, true, true);
}

void enSceneManager::returnToFrontend()
{
    // Setting the flag first gets the request past frontendMayLoad, which clears it again.
    enBroker::instance().setBool(enName(kBeenInRace), true);
    loadScene(enName(kFrontendScene), true, true);
}

void enSceneManager::saveScene(enName scene, bool reload)
{
    m_reloadAfterSave = reload ? 1 : 0;
    enName path;
    if (!scenePath(scene, path))
        return;
    (new enSceneASyncFile)->save(path);
}

void enSceneManager::reloadIfPending()
{
    // The flag stays set: every later save reloads too until one says otherwise.
    if (m_reloadAfterSave != 0)
        loadScene(m_current, true, true);
}

bool enSceneManager::scenePath(enName scene, enName& path)
{
    // setCurrent(true) takes this name later, so the bare scene name is kept here while the job
    // gets the file path.
    m_requested = scene;
    return enSceneASyncFile::scenePath(scene.getText(), path);
}

void enSceneManager::resetScene()
{
    // Listeners are told first, while the entities, eggs and markers they may point to still
    // exist; after the clears below they could no longer let go of them properly.
    enSceneListenerList::instance().notifyReset();
    enHardware& renderer = enHardwareServices::instance().getRenderer();
    renderer.resetViewRange();
    enCollisionServices& collisions = enCollisionServices::instance();
    collisions.getGeometryQuery().reset();
    collisions.getRegistry().reset();
    enMarkerManager::instance().clear();
    enCameraManager::instance().reset();
    enEggListManager::instance().clear();
    enSoundManager::instance().reset();
    enFader::instance().reset();
    enEntityManager::instance().clear();
    enTickCounterList::instance().getSceneClock().reset();
    renderer.resetViewRange();
    // The slot may be empty, and then there are no grids to drop.
    if (enFlowDataService* flowData = enServiceSlot<enFlowDataService>::instance().get())
        flowData->dropGrids();
    m_noDrawCount = kNoDrawSteps;
}

void enSceneManager::setCurrent(bool success)
{
    m_current = success ? m_requested : enName(kDefaultScene);
}

void enSceneManager::sceneLoaded(enName sceneFile)
{
    enSceneListenerList::instance().notifyLoaded(sceneFile);
}

void enSceneManager::sceneSaved(enName sceneFile)
{
    // A reload is only queued here, so the listeners hear of the save before that load is served.
    reloadIfPending();
    enSceneListenerList::instance().notifySaved(sceneFile);
}

void enSceneManager::stepServices()
{
    enDebugPrimitives::instance().clear();
    enTickCounterList::instance().tick();
    enActionManager::instance().runAll();
    // Runs before the entity tick while updateAll runs after it, so what is saved predates this
    // step's camera update.
    enCameraManager::instance().savePreviousAll();
    // One draw thrown away, so the sequence moves on once per step.
    enRandom::instance().getFloat();
}

void enSceneManager::tickEntities()
{
    enEntityManager::instance().tick();
}

void enSceneManager::postStepServices()
{
    enFader::instance().update();
    enSoundManager::instance().update();
    enCameraManager::instance().updateAll();
    if (enTuningGraphers* graphers = enServiceSlot<enTuningGraphers>::instance().get())
        graphers->updateActive();
    // Frees the jobs that loadScene and saveScene made, once they are finished; this class keeps
    // no pointer to them.
    enASyncFileQueue::instance().deleteFinished();
}

