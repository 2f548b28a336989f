#pragma once
// The game from its frontend, run in this process as the program runs it:
// the demo data written into a folder that becomes the working folder, the
// game set up there with "Frontend" as its start scene, then whole fixed
// steps one at a time on the game clock, each scene load recorded with
// whether it reset the world. Keys reach the game through a key source: the
// headless keyboard of `platform/dinput` unless a test gives its own (a
// display's key events). The game's set-up is once per process, so is this
// run.

#include "core/text/enName.h"
#include "framework/scene/enSceneFileHost.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KorlanFrontendRun : private enSceneFileHost
{
public:
    static constexpr const char* kStartScene = "Frontend";

    struct SceneLoad
    {
        std::string scene;
        bool reset = false;
        std::int32_t step = 0; // the run's step that served it
    };

    // A key by its `platform/dinput` code, down or up.
    using KeySource = std::function<void(int key, bool down)>;
    // A test's own work within a step.
    using StepHook = std::function<void()>;

    KorlanFrontendRun();
    ~KorlanFrontendRun() override;
    KorlanFrontendRun(const KorlanFrontendRun&) = delete;
    KorlanFrontendRun& operator=(const KorlanFrontendRun&) = delete;

    // Before begin: the keys.
    void setKeySource(KeySource keys) { m_keys = std::move(keys); }
    // Called after each step's tick, before its file jobs serve a load: a
    // test's own change to what the tick wrote, before a scene hatches.
    void setBeforeFilesHook(StepHook hook) { m_beforeFiles = std::move(hook); }
    // Before begin: keep the demo's title videos (by default they are removed,
    // so the title reaches its prompt at once).
    void keepTitleVideos() { m_keepTitleVideos = true; }
    // Writes every stage whole, not the short sprint in their place.
    void keepFullStages() { m_keepFullStages = true; }

    // Writes the demo data under the folder, makes it the working folder and
    // sets the game up there with the frontend as its start scene; false
    // when the data cannot be written or the set-up fails. Only once. With
    // keepData the folder holds the data an earlier run left, saves and all.
    bool begin(const std::string& folder, bool keepData = false);
    // The game's shut-down, as the program ends.
    void end();

    // One whole game step: input, the entity tick and the rest, then the
    // file jobs, which serve a requested scene load.
    void step();
    // Steps until the condition holds after a step, at most the given
    // number; true when it held.
    bool stepUntil(const std::function<bool()>& condition, std::int32_t most);
    void steps(std::int32_t count);

    void setKey(int key, bool down);
    // The key down for one step, then up for one: the menus' keyboard
    // producer takes a key only after a step with none held.
    void press(int key);

    std::int32_t stepCount() const { return m_steps; }
    const std::vector<SceneLoad>& loads() const { return m_loads; }
    // True when the scene has loaded since the given count of loads.
    bool loadedSince(std::size_t count, const char* scene) const;
    // Whether the scene was loaded at or after `seen`; if so, `seen` moves past that load.
    bool takeLoad(std::size_t& seen, const char* scene) const;
    static std::string requestedScene();

    struct ChildResult
    {
        bool exitedCleanly = false; // the run began and the child ended with status 0
        std::string text;           // what the body answered
    };
    // The game is set up once a process: the body runs on a run begun in the
    // folder (removed first and after) in a child process of its own, and
    // its answer comes back through a file beside the folder.
    static ChildResult runInChild(const std::string& folder,
                                  const std::function<std::string(KorlanFrontendRun&)>& body);
    // Whether a child's run writes fresh data into its folder, and whether
    // the folder is kept for the next child (a restart of the game).
    enum class Folder
    {
        fresh,         // written afresh, removed after
        freshAndKept,  // written afresh, kept after
        keptAndKept,   // as the last child left it, kept after
        keptAndRemoved // as the last child left it, removed after
    };
    static ChildResult runInChild(const std::string& folder, Folder use,
                                  const std::function<std::string(KorlanFrontendRun&)>& body);

private:
    void resetScene() override;
    void setCurrent(bool success) override;
    void sceneLoaded(enName sceneFile) override;
    void sceneSaved(enName sceneFile) override;

    KeySource m_keys;
    StepHook m_beforeFiles;
    std::vector<SceneLoad> m_loads;
    bool m_resetPending = false;
    bool m_begun = false;
    bool m_keepTitleVideos = false;
    bool m_keepFullStages = false;
    bool m_setUp = false;
    std::int32_t m_steps = 0;
};
