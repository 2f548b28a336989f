/*
 * Ticks the game one step at a time inside the test's process and records the scene loads that
 * pass through it on their way to the scene manager. begin sets the game up and puts the run into
 * the scene file host slot. Each step then ticks the application and serves the file queue, which
 * calls back here with finished loads. loadedSince and takeLoad search that record. end gives the
 * slot back before the shut-down, and runInChild forks so that a run has a process of its own.
 */
#include "program/tests/menus/KorlanFrontendRun.h"

#include "core/files/enASyncFileQueue.h"
#include "core/services/enServiceSlot.h"
#include "framework/app/wsApplication.h"
#include "framework/scene/enSceneManager.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "program/tests/races/KorlanTestGame.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr const char* kTitleVideoFolder = "DataVideo";
} // namespace

KorlanFrontendRun::KorlanFrontendRun()
    : m_keys([](int key, bool down) { diHeadlessMachine::current().setKey(key, down); })
{
}

KorlanFrontendRun::~KorlanFrontendRun()
{
    // Does nothing when end was already called or the set-up never succeeded, so an explicit end
    // before destruction is fine.
    end();
}

bool KorlanFrontendRun::begin(const std::string& folder, bool keepData)
{
    if (m_begun)
        return false;
    // Set before the set-up is tried, so a failed set-up cannot be tried again on this run either.
    m_begun = true;
    m_setUp = setUpKorlanOnDemoData(
        folder, kStartScene,
        [this] {
            // The walk's title has no videos to wait for: missing ones end at once.
            std::error_code error;
            // The path is relative, so it counts on the data folder being the working folder by
            // now.
            if (!m_keepTitleVideos)
                std::filesystem::remove_all(kTitleVideoFolder, error);
        },
        {}, keepData, m_keepFullStages ? DemoStages::all : DemoStages::sprintOnly);
    if (!m_setUp)
        return false;
    // Between the scene file jobs and the scene manager, to see every load;
    // the start scene's load is queued, the first step serves it.
    enServiceSlot<enSceneFileHost>::instance().install(this);
    return true;
}

void KorlanFrontendRun::end()
{
    if (!m_setUp)
        return;
    m_setUp = false;
    // The slot must not keep pointing at this run, which may be destroyed right after.
    enServiceSlot<enSceneFileHost>::instance().install(&enSceneManager::instance());
    shutDownKorlan();
}

void KorlanFrontendRun::step()
{
    wsApplication::instance().tickGame();
    if (m_beforeFiles)
        m_beforeFiles();
    enASyncFileQueue::instance().process();
    // Counted after the file jobs: a load served in the first step sees m_steps at 0 and is
    // recorded as step 1.
    ++m_steps;
}

bool KorlanFrontendRun::stepUntil(const std::function<bool()>& condition, std::int32_t most)
{
    // The condition is tested only after a step, so one that already holds still costs a step, and
    // a budget of 0 gives false.
    for (std::int32_t k = 0; k < most; ++k)
    {
        step();
        if (condition())
            return true;
    }
    return false;
}

void KorlanFrontendRun::steps(std::int32_t count)
{
    for (std::int32_t k = 0; k < count; ++k)
        step();
}

void KorlanFrontendRun::setKey(int key, bool down)
{
    m_keys(key, down);
}

void KorlanFrontendRun::press(int key)
{
    setKey(key, true);
    step();
    setKey(key, false);
    step();
}

bool KorlanFrontendRun::loadedSince(std::size_t count, const char* scene) const
{
    for (std::size_t k = count; k < m_loads.size(); ++k)
        if (m_loads[k].scene == scene)
            return true;
    return false;
}

bool KorlanFrontendRun::takeLoad(std::size_t& seen, const char* scene) const
{
    for (std::size_t k = seen; k < m_loads.size(); ++k)
    {
        if (m_loads[k].scene == scene)
        {
            // Loads passed over on the way are dropped too: with seen at 2 and the match at 3,
            // seen becomes 4. Without a match seen stays.
            seen = k + 1;
            return true;
        }
    }
    return false;
}

std::string KorlanFrontendRun::requestedScene()
{
    const char* text = enSceneManager::instance().getRequestedScene().getText();
    return text != nullptr ? text : "";
}

void KorlanFrontendRun::resetScene()
{
    // Remembered until the next load arrives, which is then recorded as one with a reset.
    m_resetPending = true;
    enSceneManager::instance().resetScene();
}

void KorlanFrontendRun::setCurrent(bool success)
{
    enSceneManager::instance().setCurrent(success);
}

void KorlanFrontendRun::sceneLoaded(enName sceneFile)
{
    // The record takes the manager's current scene, not the file name handed in.
    const char* current = enSceneManager::instance().getCurrentScene().getText();
    m_loads.push_back({current != nullptr ? current : "", m_resetPending, m_steps + 1});
    m_resetPending = false;
    enSceneManager::instance().sceneLoaded(sceneFile);
}

void KorlanFrontendRun::sceneSaved(enName sceneFile)
{
    enSceneManager::instance().sceneSaved(sceneFile);
}

KorlanFrontendRun::ChildResult KorlanFrontendRun::runInChild(const std::string& folder,
                                                             const std::function<std::string(KorlanFrontendRun&)>& body)
{
    return runInChild(folder, Folder::fresh, body);
}

KorlanFrontendRun::ChildResult KorlanFrontendRun::runInChild(const std::string& folder, Folder use,
                                                             const std::function<std::string(KorlanFrontendRun&)>& body)
{
    const bool keepData = use == Folder::keptAndKept || use == Folder::keptAndRemoved;
    const bool keepAfter = use == Folder::freshAndKept || use == Folder::keptAndKept;
    const std::string answerFile = folder + ".txt";
    std::error_code error;
    if (!keepData)
        std::filesystem::remove_all(folder, error);
    std::filesystem::create_directories(std::filesystem::path(folder).parent_path(), error);
    const pid_t child = ::fork();
    if (child == 0)
    {
        // The inner block destroys the run before std::exit, which does not unwind locals. The
        // status turns 0 only once the body has answered.
        int status = 1;
        {
            KorlanFrontendRun run;
            if (run.begin(folder, keepData))
            {
                std::ofstream(answerFile) << body(run);
                status = 0;
            }
            run.end();
        }
        std::exit(status);
    }
    ChildResult result;
    int status = 0;
    // A failed fork gives -1: nothing is waited for and the result stays unclean.
    if (child > 0 && ::waitpid(child, &status, 0) == child)
        result.exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::ifstream in(answerFile);
    result.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!keepAfter)
        std::filesystem::remove_all(folder, error);
    std::filesystem::remove(answerFile, error);
    return result;
}
