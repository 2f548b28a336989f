#pragma once
// The race stage of the demo data, run in this process as the game runs it
// with KORLAN_HEADLESS=1 and "-loadscene RaceTest/Sprint": the demo data
// written into a folder that becomes the working folder, the game set up
// there as the program sets it up, then game steps one at a time, without
// frames (nothing the race decides is drawn first). The game's set-up is once
// per process, so is this run; a race is begun again with the stage's load.

#include <cstdint>
#include <functional>
#include <string>

class enCollisionDebugDraw;
class enCollisionRegistry;
class enGeometryQuery;
class gaCar;
class gaVehicleModel;

class KorlanRaceRun
{
public:
    static constexpr const char* kStage = "RaceTest/Sprint";

    // Writes the demo data under the folder, makes it the working folder and
    // sets the game up there with the stage as its start scene, for the
    // given number of computer cars (the demo data's race has four); false
    // when the data cannot be written or the set-up fails. Only once.
    // Every stage is written whole only when asked: the sprint alone is quick to make.
    bool begin(const std::string& folder, std::int32_t carCount = 4, bool allStages = false);
    // The generator and the race state start over and the stage (the sprint
    // unless another is named) loads again with a world reset, as a race
    // after the frontend does; beforeLoad writes what the frontend would
    // write last (the race set-up's changes, a replay's switches).
    void restart(std::int32_t carCount = 4, const char* stage = kStage, const std::function<void()>& beforeLoad = {});
    // The race left as the game leaves it for the frontend: the world emptied
    // (no entity of the race ticks in whatever the process runs next) and the
    // values back to the game file's.
    void leave();

    // The game's shut-down, as the program ends: the devices stopped and
    // every worker joined.
    void end();

    // A whole run in a fresh folder of the temporary folder named after the
    // prefix and the process: begun, the races run by the caller, ended, the
    // folder removed. False when the data or the set-up failed.
    static bool runInTemporaryFolder(const char* prefix, std::int32_t carCount,
                                     const std::function<void(KorlanRaceRun&)>& races);

    // One game step, as the main loop runs it: input, the scene's services
    // and entity tick, particles, sound, video and the file jobs, which load
    // a requested scene. The tick's results are there to see in between.
    // Kept a call of its own under link-time optimisation: a profile counts
    // the race's steps by this function's name.
    [[gnu::noinline]] void tick();
    void serveFiles();
    void step()
    {
        tick();
        serveFiles();
    }

    // The game clock: steps since the last world reset.
    static std::int32_t stepCount();
    // The scene asked for last.
    static std::string requestedScene();
    // Car 0 as the physics manager holds it (what a reset moves); null
    // before the stage has its cars.
    static gaCar* carZeroBody();

private:
    void reinstallServices();
    static void resetValues();

    bool m_begun = false;
    bool m_setUp = false; // until the end
    // What the game installed at set-up, put back at each restart: other
    // workloads of a benchmark run share the process and install their own.
    gaVehicleModel* m_vehicleModel = nullptr;
    enGeometryQuery* m_geometryQuery = nullptr;
    enCollisionRegistry* m_registry = nullptr;
    enCollisionDebugDraw* m_debugDraw = nullptr;
};
