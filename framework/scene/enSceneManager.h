#pragma once

#include "core/text/enName.h"
#include "framework/scene/enSceneFileHost.h"

#include <cstdint>

// Loads and saves scene files through the file queue, clears the world
// before a load, keeps the current scene's name and holds drawing back for
// the first steps of a new scene. It also runs the services of every fixed
// step around the entity tick. A request only queues a file job: the queue's
// next processing does the work. Main thread only.
class enSceneManager : public enSceneFileHost
{
public:
    static constexpr const char* kDefaultScene = "Default";
    static constexpr const char* kFrontendScene = "Frontend";
    // Strings: the file of the last scene asked for and why it could not be
    // loaded, when the game went back to the frontend for it; the frontend
    // tells the player and empties them.
    static constexpr const char* kLoadFailurePath = "Scene/LoadFailure";
    static constexpr const char* kLoadFailureReasonPath = "Scene/LoadFailureReason";
    static constexpr std::int32_t kNoDrawSteps = 3;

    // Made on first use with the current scene "Default", and installed as
    // the scene file jobs' host; never destroyed.
    static enSceneManager& instance();

    // Requests a load of the scene; reset clears the whole world first, else
    // only the egg lists are emptied; hatch makes the eggs' entities after.
    // The frontend scene loads only once until a race sets "BeenInRace".
    void loadScene(enName scene, bool reset, bool hatch);
    // With reset and hatching.
    void loadSceneFresh(enName scene);
    // The frontend with reset and hatching, whether or not a race ran since
    // it last loaded (a race scene that could not be loaded goes back).
    void returnToFrontend();
    // Requests a write of the current egg and marker lists as the scene;
    // reload asks for the current scene to be loaded again once written.
    void saveScene(enName scene, bool reload);
    // When the last save asked for it: the current scene, with reset and hatching.
    void reloadIfPending();
    // Sets the requested scene and gives its file, "DataScene/<scene>.xml";
    // false, with a log line, for a name that would leave the scene folder.
    bool scenePath(enName scene, enName& path);

    // The world emptied: view range, collisions, markers, cameras, egg lists,
    // sounds, fader, entities, scene clock, flow grids; drawing held back.
    void resetScene() override;
    // Success: the requested scene becomes current; failure: "Default".
    void setCurrent(bool success) override;
    void sceneLoaded(enName sceneFile) override;
    void sceneSaved(enName sceneFile) override;

    // The main loop's step, in this order: before the entity tick, the tick,
    // after it.
    void stepServices();
    void tickEntities();
    void postStepServices();

    std::int32_t getNoDrawCount() const { return m_noDrawCount; }
    void setNoDrawCount(std::int32_t count) { m_noDrawCount = count; }

    enName getCurrentScene() const { return m_current; }
    // A scene saved under a new name goes on as that scene.
    void setCurrentScene(enName scene) { m_current = scene; }
    enName getRequestedScene() const { return m_requested; }

private:
    enSceneManager();

    enName m_current{kDefaultScene};
    enName m_requested;
    std::uint8_t m_reloadAfterSave = 0;
    std::int32_t m_noDrawCount = 0; // steps whose frame is not drawn
};
