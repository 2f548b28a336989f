// The game hook: its answers, its save groups, the start scene from the
// game file and the command line, the debug scenes by number, and its two
// behaviours, the frontend boot and the quick restarter.

#include "framework/scene/gaManager.h"

#include "core/graphics/enCameraManager.h"
#include "core/text/enCommandLine.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/enSceneASyncFile.h"
#include "framework/scene/gaKorlanBootAI.h"
#include "framework/debug/gaQuickRestarterAI.h"
#include "framework/scene/tests/enGameFileTestTools.h"
#include "core/tests/enLogCapture.h"

namespace
{
// A keyboard whose characters are each pressed once when queued.
class ScriptedKeyboard : public enKeyboard
{
public:
    // A press answers true only once: the first matching question takes it out of the queued
    // string, and the next gets false unless the character was queued twice. The match is exact,
    // so a queued 'p' does not answer for 'P'.
    bool isCharPressed(char c) override
    {
        const auto found = m_pressed.find(c);
        if (found == std::string::npos)
            return false;
        // The count of 1 matters: without it, erase would also drop the presses queued behind this
        // one.
        m_pressed.erase(found, 1);
        return true;
    }
    void press(char c) { m_pressed += c; }

private:
    std::string m_pressed;
};

// The hook, the broker, the command line, the input devices and the file queue are all reached
// through instance() and outlive a single test, so each test has to start from a state that the
// fixture puts back. SetUp clears what could steer the choice of a start scene or a restart, and
// waitingScenes lets a test see which scenes were asked for without loading them.
class gaManagerTest : public GameFileTest
{
protected:
    void SetUp() override
    {
        GameFileTest::SetUp();
        enCommandLine::instance().clear();
        enInputDevices::instance().setKeyboard(&keyboard);
        enBroker::instance().clearEntry(enName("BeenInRace"));
    }

    void TearDown() override
    {
        // The keyboard handed over in SetUp is a member of this fixture and is destroyed after
        // TearDown, so the devices are reset while it still exists.
        enInputDevices::instance().reset();
        enCommandLine::instance().clear();
        GameFileTest::TearDown();
    }

    // Replaces the whole command line rather than adding to it, so the cases of a loop do not pile
    // up. The words go in without a program name: the first one listed is the first argument.
    static void arguments(std::initializer_list<const char*> list)
    {
        enCommandLine::instance().clear();
        for (const char* argument : list)
            enCommandLine::instance().add(argument);
    }

    // The scene file jobs waiting for the queue, oldest first.
    static std::vector<std::string> waitingScenes()
    {
        std::vector<std::string> files;
        enASyncFileQueue& queue = enASyncFileQueue::instance();
        // Reading the list also empties it: each job is taken from the queue, described and
        // deleted here without being run. A second call therefore shows only what was queued since
        // the first, which the tests use to count one request at a time.
        while (enASyncFile* job = queue.nextRead())
        {
            auto* scene = dynamic_cast<enSceneASyncFile*>(job);
            // A job of another type makes the cast null and is listed by its file name alone. A
            // scene job that resets and hatches reads "DataScene/Stage1.xml reset hatch".
            files.push_back(text(job->getFileName()) + (scene && scene->getResetFlag() ? " reset" : "") +
                            (scene && scene->getHatchFlag() ? " hatch" : ""));
            delete job;
        }
        return files;
    }

    // These references name shared objects, while the keyboard is new for each test and so starts
    // without presses.
    gaManager& hook = gaManager::instance();
    enBroker& broker = enBroker::instance();
    ScriptedKeyboard keyboard;
};
}

TEST_F(gaManagerTest, AnswersOfTheHook)
{
    EXPECT_STREQ(hook.title(), "Korlan");
    EXPECT_TRUE(hook.startGame());
    EXPECT_FALSE(hook.spareFlagA());
    EXPECT_TRUE(hook.spareFlagB());
    EXPECT_TRUE(hook.wantDebugWindow());
    EXPECT_TRUE(hook.wantMenus());
    // The entry is there to show that neither preReset nor shutdownGame clears the broker.
    broker.setInt(enName("Kept"), 3);
    hook.preReset();
    hook.shutdownGame();
    EXPECT_EQ(broker.getInt(enName("Kept")), 3);
    // Adding or removing a behaviour changes this count, and the next line also fixes which one is
    // last in the table.
    EXPECT_EQ(gaManager::behaviourNames().size(), 147u);
    EXPECT_STREQ(gaManager::behaviourNames().back().name, "quick restarter");
    EXPECT_STREQ(gaManager::paramSetNames()[0].name, "gaIContDriverParams");
    EXPECT_STREQ(gaManager::paramSetNames()[1].name, "gaCameraManagerParams");
}

TEST_F(gaManagerTest, SaveGroupsLoadTheGameFullyAndMergeTheOptionsAtOnce)
{
    writeGame("Game", value("Game/Value", "Int", "1"));
    writeGame("options", value("Sound/Volume", "Float", "0.5"));
    // Set before the groups are loaded, to show that the full load of the game file throws away
    // what the broker held.
    broker.setInt(enName("Old"), 1);
    enGameFileManager::instance().declareSaveGroups();
    // No read job is left after the call, so the values checked below were loaded inside it and
    // not put off to the queue.
    EXPECT_EQ(enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::reads), 0u);
    EXPECT_FALSE(broker.isDefined(enName("Old")));
    // Both values being present shows the difference between the two loads: had options been
    // loaded fully after Game, this entry would be gone.
    EXPECT_EQ(broker.getInt(enName("Game/Value")), 1);
    EXPECT_EQ(broker.getFloat(enName("Sound/Volume")), 0.5f);
    // Merging options does not make it the current game.
    EXPECT_EQ(text(enGameFileManager::instance().getCurrentGame()), "Game");
    EXPECT_NE(enAIList::instance().find(enName("quick restarter")), nullptr);
}

TEST_F(gaManagerTest, StartSceneMergesThePlayerStateAndLoadsTheSceneTheCommandLinePicks)
{
    // The initializer lists keep only pointers to arrays that live as long as the cases array,
    // because it is initialised directly with braces. Copying the cases into a vector that
    // outlives them would leave those pointers dangling.
    struct Case
    {
        const char* edge;
        std::initializer_list<const char*> arguments;
        std::vector<std::string> scenes;
    };
    // The first argument decides, and a leading -editor is stepped over so that the one after it
    // decides instead. That is why "-x", "-host" stays with Stage1 while "-editor", "-loadscene",
    // "Demo" gives DataScene/Demo.xml. A backslash in the scene name comes out as a slash, as in
    // Tests\Loop. With "-host", "-name" the first switch has already settled the choice, so the
    // missing value of the second does no harm.
    const Case cases[] = {
        {"no arguments: the game file's scene", {}, {"DataScene/Stage1.xml reset hatch"}},
        {"-host", {"-host"}, {"DataScene/Frontend.xml reset hatch"}},
        {"-client with an address", {"-client", "10.0.0.2"}, {"DataScene/Frontend.xml reset hatch"}},
        {"-name with a name", {"-name", "Ann"}, {"DataScene/Frontend.xml reset hatch"}},
        {"-loadscene with a scene", {"-loadscene", "Tests\\Loop"}, {"DataScene/Tests/Loop.xml reset hatch"}},
        {"-loadscene alone: refused, the game file's scene", {"-loadscene"}, {"DataScene/Stage1.xml reset hatch"}},
        {"-loadscene alone after the editor switch", {"-editor", "-loadscene"}, {"DataScene/Stage1.xml reset hatch"}},
        {"-client alone: refused, the game file's scene", {"-client"}, {"DataScene/Stage1.xml reset hatch"}},
        {"-name alone: refused, the game file's scene", {"-name"}, {"DataScene/Stage1.xml reset hatch"}},
        {"-host before a last -name without its value", {"-host", "-name"}, {"DataScene/Frontend.xml reset hatch"}},
        {"upper case is another argument", {"-HOST"}, {"DataScene/Stage1.xml reset hatch"}},
        {"only the first argument counts", {"-x", "-host"}, {"DataScene/Stage1.xml reset hatch"}},
        {"after the editor switch", {"-editor", "-loadscene", "Demo"}, {"DataScene/Demo.xml reset hatch"}},
        {"the editor switch alone", {"-editor"}, {"DataScene/Stage1.xml reset hatch"}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.edge);
        writeGame("Game", value("Scene/StartScene", "String", "Stage1"));
        writeGame("PlayerState", value("Progress/Races", "Int", "4"));
        // The Game group has to be loaded before startScene, which takes the scene name from the
        // broker entry Scene/StartScene.
        enGameFileManager::instance().addSaveGroup(enName("Game"), true, true);
        // SetUp clears this entry once per test, but this loop starts a scene once per case, so it
        // is cleared again each time.
        broker.clearEntry(enName("BeenInRace"));
        arguments(test.arguments);

        enGameFileManager::instance().startScene();
        EXPECT_EQ(broker.getInt(enName("Progress/Races")), 4);
        // The merged entry remembers the file it came from, so the player's progress stays apart
        // from the entries of Game.
        EXPECT_EQ(text(broker.getSaveFile(enName("Progress/Races"))), "PlayerState");
        // This also empties the queue for the next case.
        EXPECT_EQ(waitingScenes(), test.scenes);
    }
    EXPECT_EQ(text(broker.getString(enName("Scene/StartScene"))), "Stage1");
}

// A switch without its value never leaves the player before a black window:
// it is refused in the log and the game file's start scene loads.
TEST_F(gaManagerTest, ASwitchWithoutItsValueIsRefusedWithALogLine)
{
    writeGame("Game", value("Scene/StartScene", "String", "Stage1"));
    enGameFileManager::instance().addSaveGroup(enName("Game"), true, true);
    broker.clearEntry(enName("BeenInRace"));
    arguments({"-loadscene"});
    // The capture begins after the game file is loaded, and the check below searches the text, so
    // other lines logged by startScene do not matter.
    enLogCapture log;
    hook.startScene();
    EXPECT_NE(log.text().find("gaManager: -loadscene needs a value after it; it is ignored\n"), std::string::npos)
        << log.text();
    EXPECT_EQ(text(broker.getString(enName("Scene/StartScene"))), "Stage1");
    EXPECT_EQ(waitingScenes(), std::vector<std::string>{"DataScene/Stage1.xml reset hatch"});
}

TEST_F(gaManagerTest, AStartSceneThatIsNoTextLoadsNothing)
{
    // The entry exists but holds an Int. With no arguments on the command line nothing else can
    // name a scene, and no default takes its place.
    writeGame("Game", value("Scene/StartScene", "Int", "3"));
    enGameFileManager::instance().addSaveGroup(enName("Game"), true, true);
    hook.startScene();
    EXPECT_TRUE(waitingScenes().empty());
}

TEST_F(gaManagerTest, BodgeNumbers)
{
    enLogCapture log;
    hook.bodge(7);
    EXPECT_EQ(log.text(), "*** Error: unknown bodge number in gaManager:bodge\n");

    log.clear();
    broker.setInt(enName("Kept"), 1);
    // These numbers are accepted without a log line, unlike 7, and leave the world alone, so the
    // entry set above is still there.
    for (int number : {5, 6, 8, 100})
        hook.bodge(number);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(broker.getInt(enName("Kept")), 1) << "no world reset";

    hook.bodge(2);
    EXPECT_FALSE(broker.isDefined(enName("Kept"))) << "the debug scene resets the world";
    EXPECT_EQ(enCameraManager::instance().getCamera(0).fieldOfView, 70.0f);
    enEntityManager::instance().tick();
    const enEntity* car = enEntityManager::instance().findEntity(enName("Car0"));
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->get3d().transform.m[3][0], 19.0f);
    EXPECT_EQ(car->get3d().transform.m[3][1], 36.5f);
    EXPECT_EQ(car->getDrawPriority(), 1);
    ASSERT_NE(enEntityManager::instance().findEntity(enName("Track")), nullptr);
    EXPECT_EQ(enEntityManager::instance().findEntity(enName("Track"))->getDrawPriority(), 0);
    // The title: three words in three colours, at (50, 400) and (50, 300).
    const en2d* title = nullptr;
    for (int priority = 0; priority < enEntityManager::kTickPriorityCount; ++priority)
    {
        const enEntityLink& list = enEntityManager::instance().getTickList(priority);
        for (const enEntityLink* link = list.getNext(); link != &list; link = link->getNext())
            title = link->getOwner()->get2d() != nullptr ? link->getOwner()->get2d() : title;
    }
    ASSERT_NE(title, nullptr);
    const std::vector<en2dRun>& runs = title->getRuns();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].position, geF3v(50, 400, 0));
    EXPECT_EQ(runs[1].position, geF3v(50, 300, 0));
    EXPECT_FALSE(runs[0].colour == runs[1].colour);
    EXPECT_FALSE(runs[1].colour == runs[2].colour);
    EXPECT_FALSE(runs[2].codes.empty());

    // Each debug scene replaces the one before, so Car0 is gone here. The pointers car and title
    // belong to the earlier scene and must not be used from this line on.
    hook.bodge(3);
    const enEntity* fish = enEntityManager::instance().findEntity(enName("fish0"));
    ASSERT_NE(fish, nullptr);
    EXPECT_EQ(text(fish->get3d().getModelName()), "AnimTest/fish_swim");
    EXPECT_EQ(enEntityManager::instance().findEntity(enName("Car0")), nullptr);

    hook.bodge(4);
    EXPECT_EQ(enCameraManager::instance().getCamera(0).current.m[3][0], -345.0f);
    EXPECT_NE(enEntityManager::instance().findEntity(enName("Car0")), nullptr);
}

TEST_F(gaManagerTest, TheBootBehaviourAsksForTheFrontendWithoutAReset)
{
    auto boot = gaKorlanBootAI().create();
    EXPECT_STREQ(boot->getClassName().getText(), "gaKorlanBootAI");
    EXPECT_EQ(boot->writeParams(), nullptr);
    enEntity* holder = new enEntity;
    holder->setAI(0, std::move(boot));
    // The request is made as soon as the behaviour is attached, before any update. It hatches but
    // does not reset, so it differs from a scene chosen by startScene.
    EXPECT_EQ(waitingScenes(), std::vector<std::string>({"DataScene/Frontend.xml hatch"}));
    // The list was emptied by the check above, so a repeated request from update would show here.
    holder->getAI(0)->update(*holder);
    EXPECT_TRUE(waitingScenes().empty());
}

TEST_F(gaManagerTest, TheQuickRestarterSeedsItsSwitchesOnceAndRestartsOnPAndT)
{
    const enName record("Race/RecordReplay"), playback("Race/PlaybackReplay");
    broker.clearEntry(record);
    broker.clearEntry(playback);
    enSceneManager::instance().setCurrent(false); // current scene "Default"
    auto restarter = gaQuickRestarterAI().create();
    EXPECT_STREQ(restarter->getClassName().getText(), "quick restarter");
    enEntity* holder = new enEntity;
    holder->setAI(0, std::move(restarter));
    // Attaching the behaviour fills in the two missing entries: recording on, playback off.
    EXPECT_TRUE(broker.getBool(record));
    EXPECT_FALSE(broker.getBool(playback));

    // Recording is turned off by hand first, because a second restarter that seeded without
    // looking would turn it on again.
    broker.setBool(record, false);
    holder->setAI(1, std::make_unique<gaQuickRestarterAI>());
    EXPECT_FALSE(broker.getBool(record)) << "seeded only while there is no entry";

    enAI& quick = *holder->getAI(0);
    quick.update(*holder);
    EXPECT_TRUE(waitingScenes().empty()) << "no key, no restart";

    // One press of p changes both switches together, here from false and false to true and true,
    // and asks for the current scene again with a reset. The press is used up by this update, so
    // the next restart needs a new one.
    keyboard.press('p');
    quick.update(*holder);
    EXPECT_TRUE(broker.getBool(record));
    EXPECT_TRUE(broker.getBool(playback));
    EXPECT_EQ(waitingScenes(), std::vector<std::string>({"DataScene/Default.xml reset hatch"}));

    // The second press takes both switches back to false, and the restart is asked for just the
    // same.
    keyboard.press('p');
    quick.update(*holder);
    EXPECT_FALSE(broker.getBool(record));
    EXPECT_FALSE(broker.getBool(playback));
    EXPECT_EQ(waitingScenes(), std::vector<std::string>({"DataScene/Default.xml reset hatch"}));

    // The t key restarts the same scene but leaves both switches as they are.
    keyboard.press('t');
    quick.update(*holder);
    EXPECT_FALSE(broker.getBool(record));
    EXPECT_FALSE(broker.getBool(playback));
    EXPECT_EQ(waitingScenes(), std::vector<std::string>({"DataScene/Default.xml reset hatch"}));
}
