#pragma once
// A scripted walk through the game's frontend on a KorlanFrontendRun: from
// the title to the main menu, a quick race against one computer driver set
// up on the quick-race screens, the race driven to the finish by a small
// steering rule of the walk's own, the results, the retry screen and back
// to the main menu. At each of its nine steps it checks what the screens
// and the race put into the broker; a failed check is kept as a line naming
// the step and the value that differed. The quit variant leaves the race
// through the pause menu instead; the computers' variant races three
// opponents with car 0 handed to a computer driver as well.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class KorlanFrontendRun;

struct KorlanFrontendWalkRecord
{
    std::vector<std::string> failures; // "step N: <value> was <got>, wanted <wanted>"
    std::vector<std::string> scenes;   // each load, " (reset)" after those that reset the world
    std::vector<float> carTimes;       // the race's cars, after it
    std::int32_t steps = 0;

    // One line a field, for a record that crosses a process boundary.
    std::string toText() const;
    static KorlanFrontendWalkRecord fromText(const std::string& text);
};

class KorlanFrontendWalk
{
public:
    enum class Ending
    {
        results, // the race finished, Return in its results phase
        quit,    // the pause menu's quit during the race
        // Three opponents, car 0 handed to a computer driver once the race is
        // set up (a test step), every car home before the results phase.
        computers,
    };

    // Called at the end of each of the walk's steps (1 to 9) that passed so far.
    using StepDone = std::function<void(int step)>;
    // Called, between steps of the game, once a screen that the steps pass
    // through has settled: the quick race, its mode select, the race's
    // countdown ("countdown") and the retry.
    using ScreenShown = std::function<void(const std::string& scene)>;

    explicit KorlanFrontendWalk(KorlanFrontendRun& run) : m_run(run) {}

    void setStepDone(StepDone done) { m_stepDone = std::move(done); }
    void setScreenShown(ScreenShown shown) { m_screenShown = std::move(shown); }

    // Runs the walk from the run's first step; the run must have begun.
    KorlanFrontendWalkRecord walk(Ending ending);

    // The scene loads the whole walk makes, in order.
    static const std::vector<std::string>& expectedScenes(Ending ending);

private:
    bool titleAndPrompt();
    bool mainMenu();
    bool quickRace();
    bool modeSelect();
    bool startRace();
    bool loading();
    bool race(Ending ending);
    bool driveToTheFinish();
    bool watchEveryCarHome();
    void handCarZeroToAComputer();
    bool returnInTheResultsPhase();
    bool quitFromThePauseMenu();
    bool results();
    bool retryAndBack();

    // Steering toward the race line's next marker, the accelerator held.
    void steerCarZero();
    void releaseCarKeys();
    void shown(const char* scene);
    // The scene's next load, served already or within the given steps.
    bool waitForScene(const char* scene, std::int32_t most);

    // A step's checks record a failure line each and answer whether they
    // held; the step holds while all of them have.
    void beginStep(int step);
    bool check(bool held, const std::string& what);
    bool checkInt(const char* path, std::int32_t wanted);
    bool checkBool(const char* path, bool wanted);
    bool checkText(const char* path, const char* wanted);
    // The step's hook; whether every check of the step held.
    bool finishStep();

    KorlanFrontendRun& m_run;
    StepDone m_stepDone;
    ScreenShown m_screenShown;
    KorlanFrontendWalkRecord m_record;
    int m_step = 0;
    bool m_held = true;
    std::size_t m_seen = 0; // loads before this one were found by earlier steps
    int m_steerKey = 0; // the cursor key held, 0 for none
    Ending m_ending = Ending::results;
    std::int32_t m_cars = 2; // in the race
};
