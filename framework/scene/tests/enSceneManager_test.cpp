// The scene manager: load requests and the frontend gate, what a served load
// does to the world, the current scene and the listeners, the steps without
// drawing, the scene reset's order, saves with a reload, and the services
// around the entity tick.

#include "framework/scene/enSceneManager.h"

#include "core/files/enASyncFileQueue.h"
#include "core/broker/enBroker.h"
#include "core/services/enFader.h"
#include "core/sim/enRandom.h"
#include "core/services/enServiceSlot.h"
#include "core/sim/enTickCounterList.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/tests/enXmlTestTools.h"
#include "core/tests/fileTestFolder.h"
#include "framework/entities/enActionManager.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enEggListXml.h"
#include "framework/flow/enFlowDataService.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enSceneListener.h"
#include "framework/scene/enSceneListenerList.h"
#include "framework/playback/enSoundManager.h"
#include "framework/scene/enTuningGraphers.h"
#include "framework/scene/tests/enEggTestTools.h"
#include "framework/app/wsGameServices.h"
#include "framework/app/wsMainLoop.h"
#include "platform/win32/PerformanceCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Journal = std::vector<std::string>;

// What the world holds at one moment, as one line for the journal.
std::string worldState()
{
    // Slots are walked by name id, and a slot without a list gives null, so only lists that exist
    // are counted.
    int markerLists = 0;
    for (int i = 0; i < enMarkerManager::instance().getListSlotCount(); ++i)
        markerLists += enMarkerManager::instance().getList(enName::fromId(i)) != nullptr ? 1 : 0;
    // Eggs and entities print 0 or 1 for "is there a first list" and "is there an entity named
    // Old", not a count. The fader prints its raw state number, which is 2 for kRising in the
    // reset test below.
    return "markers " + std::to_string(markerLists) +
           " cameras " + std::to_string(enCameraManager::instance().getCamerasInUse()) +
           " eggs " + std::to_string(enEggListManager::instance().firstList() != nullptr ? 1 : 0) +
           " sounds " + std::to_string(enSoundManager::instance().getOneShots().size()) +
           " fader " + std::to_string(enFader::instance().state) +
           " entities " + std::to_string(enEntityManager::instance().findEntity(enName("Old")) != nullptr ? 1 : 0) +
           " clock " + std::to_string(enTickCounterList::instance().getSceneClock().getCount());
}

// Takes the renderer's place so that the journal shows when the view range is reset and what the
// world still held at that moment. The journal is kept by reference, as in the other recorders
// here, so it has to outlive the recorder.
class RecordingRenderer : public enHardware
{
public:
    explicit RecordingRenderer(Journal& journal) : m_journal(journal) {}
    void resetViewRange() override { m_journal.push_back("viewRange: " + worldState()); }

private:
    Journal& m_journal;
};

// Marks the reset of the geometry query in the journal under the name lineTest.
class RecordingQuery : public enGeometryQuery
{
public:
    explicit RecordingQuery(Journal& journal) : m_journal(journal) {}
    void reset() override { m_journal.push_back("lineTest: " + worldState()); }

private:
    Journal& m_journal;
};

// Marks the reset of the collision registry, so its place between the query's reset and the
// deletion of the entities can be checked.
class RecordingRegistry : public enCollisionRegistry
{
public:
    explicit RecordingRegistry(Journal& journal) : m_journal(journal) {}
    void reset() override { m_journal.push_back("collisions: " + worldState()); }

private:
    Journal& m_journal;
};

// The two getters hand out empty members only because the interface asks for them; the call being
// watched is dropGrids.
class RecordingFlowData : public enFlowDataService
{
public:
    explicit RecordingFlowData(Journal& journal) : m_journal(journal) {}
    const enFlowGrid& getFlowGrid(enName) override { return m_flow; }
    const enFlowDirMap& getDirectionGrid(enName) override { return m_directions; }
    void dropGrids() override { m_journal.push_back("flowGrids: " + worldState()); }

private:
    Journal& m_journal;
    enFlowGrid m_flow;
    enFlowDirMap m_directions;
};

// Journals the world as it is when its entity is deleted.
class WitnessAI : public enAI
{
public:
    explicit WitnessAI(Journal& journal) : enAI(enName("Witness")), m_journal(journal) {}
    // This runs while the entity manager is deleting the entity, so worldState looks up Old in the
    // middle of that deletion and shows which managers were emptied before it.
    ~WitnessAI() override { m_journal.push_back("entity deleted: " + worldState()); }

private:
    Journal& m_journal;
};

// Reads the scene from the listener list and not from the scene manager. The list gives the file
// path, such as DataScene/Track.xml, where the manager gives the bare name Track.
class RecordingListener : public enSceneListener
{
public:
    explicit RecordingListener(Journal& journal) : m_journal(journal) {}
    void onSceneLoaded() override
    {
        m_journal.push_back(std::string("loaded ") + enSceneListenerList::instance().currentScene().getText());
    }
    void onSceneSaved() override
    {
        m_journal.push_back(std::string("saved ") + enSceneListenerList::instance().currentScene().getText());
    }

private:
    Journal& m_journal;
};

// The tests work on process-wide singletons, so the world is cleared both before and after each
// test. The fixture keeps the journal, which the recorders made inside a test body refer to.
class enSceneManagerTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // Jobs left waiting by an earlier test would otherwise be counted by waitingReads or
        // served in the middle of this one.
        fileTest::drainFileQueue();
        clearWorld();
        // Other tests put their own host in the slot; the manager is the program's.
        enServiceSlot<enSceneFileHost>::instance().install(&scenes);
        // Has to follow clearWorld, which empties the behaviour list. Without this prototype the
        // eggs written by writeScene would name a class that nothing can make.
        enAIList::instance().registerPrototype(std::make_unique<MoverAI>());
        // Undefined is a state of its own for the frontend gate: it lets the first frontend load
        // through, while a flag that is false drops it.
        enBroker::instance().clearEntry(enName("BeenInRace"));
        scenes.setNoDrawCount(0);
        enTickCounterList::instance().getSceneClock().reset();
        scenes.setCurrent(false); // "Default", whatever an earlier test loaded
    }

    void TearDown() override
    {
        // A failed read holds back the others: serving once may leave some.
        fileTest::drainFileQueue();
        clearWorld();
        enBroker::instance().clearEntry(enName("BeenInRace"));
        // The recorders were locals of the test body and are gone by now, so the services and
        // slots must stop pointing at them before another test runs.
        enHardwareServices::instance().restoreDefaults();
        enCollisionServices::instance().restoreDefaults();
        enServiceSlot<enFlowDataService>::instance().clear();
        enServiceSlot<enTuningGraphers>::instance().clear();
        TempFolder::TearDown();
    }

    // Empties the managers a scene fills, and with them the behaviour prototypes and the static
    // record of Mover starts. Whoever calls it and then wants a Mover hatched has to register the
    // prototype again, as SetUp does.
    static void clearWorld()
    {
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        enAIList::instance().clear();
        enCameraManager::instance().reset();
        enSoundManager::instance().reset();
        enFader::instance().reset();
        MoverAI::starts().clear();
    }

    // The file queue's processing at the end of a step, and the deletion of
    // its finished jobs in the next.
    void serve()
    {
        // One round only. A job that is queued while this round is processed, such as the reload
        // after a save, waits for the next call.
        queue.process();
        queue.deleteFinished();
    }

    // A scene file with one egg list whose egg hatches a Mover entity.
    static void writeScene(const char* scene, const char* eggName)
    {
        // writeEggLists takes no argument and writes what the live manager holds, so the list is
        // built there. The first clear keeps earlier lists out of the file, and the second makes
        // sure that a list found after a load came from the file. The call therefore wipes
        // whatever egg lists the test had.
        enEggListManager& lists = enEggListManager::instance();
        lists.clear();
        enEgg* egg = enEgg::constructInList(*lists.createList(enName("Cars")));
        egg->name = enName(eggName);
        egg->slots[0].name = enName(MoverAI::kClass);
        auto root = makeElement("Scene");
        root->appendChild(writeEggLists());
        lists.clear();
        fileTest::writeAll(std::string("DataScene/") + scene + ".xml", xmlText(*root));
    }

    // Counts only reads still in the queue, so a request that was dropped or refused shows as a
    // number that did not change.
    std::size_t waitingReads() const { return queue.countJobs(enASyncFileQueue::List::reads); }

    enSceneManager& scenes = enSceneManager::instance();
    enASyncFileQueue& queue = enASyncFileQueue::instance();
    Journal journal;
};
}

// The flag has three states for the gate. Undefined lets a frontend load through and false drops
// it, while true lets it through again; a load that passes leaves the flag false. The three
// spellings of the name show that the gate does not depend on case.
TEST_F(enSceneManagerTest, FrontendLoadsOnceUntilARaceSetsBeenInRace)
{
    enBroker& broker = enBroker::instance();
    scenes.loadScene(enName("FRONTEND"), false, true);
    EXPECT_TRUE(broker.isDefined(enName("BeenInRace"))) << "a frontend load clears the flag";
    EXPECT_FALSE(broker.getBool(enName("BeenInRace")));
    EXPECT_EQ(scenes.getNoDrawCount(), 3);
    EXPECT_EQ(waitingReads(), 1u);

    // Put back to 0 because the first load left 3: a dropped request that still set the count
    // would otherwise go unnoticed.
    scenes.setNoDrawCount(0);
    scenes.loadScene(enName("Frontend"), false, true);
    EXPECT_EQ(scenes.getNoDrawCount(), 0) << "the dropped request leaves the no-draw count alone";
    EXPECT_EQ(waitingReads(), 1u);
    EXPECT_STREQ(scenes.getRequestedScene().getText(), "FRONTEND");

    // The flag is still false here, so this read shows that the gate holds back the frontend
    // alone.
    scenes.loadScene(enName("Track"), false, true);
    EXPECT_EQ(waitingReads(), 2u) << "other scenes load whatever the flag";

    broker.setBool(enName("BeenInRace"), true); // as the race starter does
    scenes.loadScene(enName("frontend"), true, true);
    EXPECT_EQ(waitingReads(), 3u);
    EXPECT_FALSE(broker.getBool(enName("BeenInRace")));
}

TEST_F(enSceneManagerTest, AServedLoadHatchesMakesTheSceneCurrentAndTellsTheListeners)
{
    writeScene("Track", "Car0");
    RecordingListener listener(journal);
    // The request only queues a read. The file, the entities, the current scene and the listeners
    // are all left until the queue is served.
    scenes.loadScene(enName("Track"), true, true);
    EXPECT_TRUE(journal.empty()) << "nothing is read before the queue runs";
    EXPECT_STRNE(scenes.getCurrentScene().getText(), "Track");

    serve();
    EXPECT_STREQ(scenes.getCurrentScene().getText(), "Track");
    EXPECT_EQ(journal, Journal({"loaded DataScene/Track.xml"}));
    // The entity manager has not ticked in this test, so the start of Car0 was recorded by the
    // load itself.
    EXPECT_EQ(MoverAI::starts(), std::vector<std::string>({"Car0"}));
    EXPECT_NE(enEggListManager::instance().getList(enName("Cars")), nullptr);
}

TEST_F(enSceneManagerTest, ALoadWithoutResetKeepsTheOldEntitiesAndHatchesAgain)
{
    writeScene("Track", "Car0");
    scenes.loadScene(enName("Track"), true, true);
    serve();
    enEntityManager::instance().tick();
    // The second argument asks for the reset. With false the first Car0 stays and the file's egg
    // hatches another, so starts holds the name twice, once for each load.
    scenes.loadScene(enName("Track"), false, true);
    serve();
    enEntityManager::instance().tick();
    EXPECT_EQ(MoverAI::starts(), std::vector<std::string>({"Car0", "Car0"}));
    EXPECT_NE(enEntityManager::instance().findEntity(enName("Car0")), nullptr);
}

TEST_F(enSceneManagerTest, AMissingSceneCallsNoListenerAndKeepsTheCurrentScene)
{
    // Track is loaded first so that there is a current scene and an egg list to lose. The listener
    // and the log capture are made after that load and so hold only what the missing file causes.
    writeScene("Track", "Car0");
    scenes.loadScene(enName("Track"), true, true);
    serve();
    RecordingListener listener(journal);
    enLogCapture log;

    scenes.loadScene(enName("Nowhere"), true, true);
    serve();
    EXPECT_TRUE(journal.empty());
    EXPECT_STREQ(scenes.getCurrentScene().getText(), "Track");
    EXPECT_EQ(log.text(), "enSceneASyncFile: The file 'DataScene/Nowhere.xml' does not exist/can't be created\n");
    EXPECT_EQ(scenes.getNoDrawCount(), 3) << "the request set it all the same";
    EXPECT_NE(enEggListManager::instance().getList(enName("Cars")), nullptr) << "nothing was reset";
}

TEST_F(enSceneManagerTest, ASceneThatDoesNotParseMakesTheDefaultSceneCurrent)
{
    writeScene("Track", "Car0");
    scenes.loadScene(enName("Track"), true, true);
    serve();
    // The file exists and can be read, but its elements are never closed. Unlike a missing file,
    // this one still reaches the listeners, and the current scene falls back to Default instead of
    // staying Track.
    fileTest::writeAll("DataScene/Broken.xml", "<Scene><EggLists_Version4>");
    RecordingListener listener(journal);
    enLogCapture log;

    scenes.loadScene(enName("Broken"), true, true);
    serve();
    EXPECT_STREQ(scenes.getCurrentScene().getText(), "Default");
    EXPECT_EQ(journal, Journal({"loaded DataScene/Broken.xml"}));
    EXPECT_EQ(log.text(), "enSceneASyncFile: Read/Write Error (file 'DataScene/Broken.xml')\n");
}

TEST_F(enSceneManagerTest, ANameThatWouldLeaveTheSceneFolderIsRefused)
{
    enLogCapture log;
    // The name is turned down before anything is queued and before the no-draw count is touched,
    // unlike a missing file, whose request sets the count to 3.
    scenes.loadScene(enName("../Secret"), true, true);
    EXPECT_EQ(waitingReads(), 0u);
    EXPECT_EQ(scenes.getNoDrawCount(), 0);
    EXPECT_NE(log.text().find("../Secret"), std::string::npos);
}

TEST_F(enSceneManagerTest, DrawingIsHeldBackForExactlyThreeStepsAfterALoad)
{
    // The main loop as the program runs it: the game services around the tick
    // and their no-draw count, the file queue served at the end of the step.
    struct Client : wsMainLoop::Client
    {
        bool quitRequested() override { return false; }
        std::int32_t stepCount() override { return count; }
        // Keeps the order of a real step: post-step services run before the queue is processed, so
        // a job finished in this step stays until the next step's postStepServices deletes it. A
        // scene requested between passes is thus loaded at the end of the next step.
        void step() override
        {
            services.stepServices();
            services.tickEntities();
            services.postStepServices();
            enASyncFileQueue::instance().process();
            ++count;
        }
        // The loop reads and writes the count through these two calls, so it works on the count
        // kept by the services and not on a copy of its own.
        std::int32_t noDrawCount() override { return services.noDrawCount(); }
        void setNoDrawCount(std::int32_t value) override { services.setNoDrawCount(value); }
        bool isPaused() override { return false; }
        void drawFrame(float) override { ++frames; }

        wsGameServices services;
        std::int32_t count = 0;
        int frames = 0;
    };
    // At 600 counts a second a step of 1/30 s is exactly 20 counts and half a step exactly 10, so
    // no time in this test needs rounding.
    constexpr std::int64_t kCountsPerSecond = 600;
    constexpr std::int64_t kStep = 20; // 1/30 s

    win32::TestClock clock(kCountsPerSecond);
    // The test clock is a local, so the previous one is kept and put back before the test ends;
    // otherwise the program would go on reading a clock that no longer exists.
    win32::PerformanceClock* const previous = win32::setPerformanceClock(&clock);
    enLogCapture log; // the loop's first step resets real time
    Client client;
    wsMainLoop loop;
    loop.begin();
    // Eight full samples in the smoother, held half a step clear of the step
    // times: one step per pass from here on.
    loop.pass(client);
    clock.advance(kStep / 2);
    loop.pass(client);
    // Eight of these passes already push the half-step sample out of an eight-sample window; ten
    // leave a margin.
    for (int pass = 0; pass < 10; ++pass)
    {
        clock.advance(kStep);
        loop.pass(client);
    }

    writeScene("Track", "Car0");
    scenes.loadScene(enName("Track"), true, true);
    std::vector<bool> drawn;
    // Each pass must run one step, which the expectation inside checks, so drawn can be read as
    // one answer per step: did the frame total grow. The scene itself is loaded at the end of the
    // first of these steps, while drawing is held back.
    for (int pass = 0; pass < 5; ++pass)
    {
        const std::int32_t steps = client.count;
        const int frames = client.frames;
        clock.advance(kStep);
        loop.pass(client);
        EXPECT_EQ(client.count - steps, 1) << "pass " << pass;
        drawn.push_back(client.frames > frames);
    }
    win32::setPerformanceClock(previous);
    EXPECT_EQ(drawn, std::vector<bool>({false, false, false, true, true}));
    EXPECT_NE(enEntityManager::instance().findEntity(enName("Car0")), nullptr) << "the scene was loaded";
}

TEST_F(enSceneManagerTest, SceneResetRunsItsStepsInOrder)
{
    // The four recorders share one journal, which puts calls made on separate services into a
    // single sequence.
    RecordingRenderer renderer(journal);
    RecordingQuery query(journal);
    RecordingRegistry registry(journal);
    RecordingFlowData flowData(journal);
    enHardwareServices::instance().install(&renderer, nullptr);
    enCollisionServices::instance().installGeometryQuery(&query);
    enCollisionServices::instance().installRegistry(&registry);
    enServiceSlot<enFlowDataService>::instance().install(&flowData);

    // A world with something of each kind in it.
    enMarkerManager::instance().createList(enName("Route"))->append(enMarker());
    enCameraManager::instance().setCamerasInUse(3);
    enEgg::constructInList(*enEggListManager::instance().createList(enName("Cars")));
    enSoundManager::instance().playSound(enName("horn"));
    enFader::instance().state = enFader::kRising;
    // No owner is kept here: a new entity enters the entity manager, where findEntity can find it
    // by name, and the reset deletes it. That deletion destroys the WitnessAI, which writes its
    // line.
    enEntity* old = new enEntity;
    old->setName(enName("Old"));
    old->setAI(0, std::make_unique<WitnessAI>(journal));
    // Four ticks on a disabled clock must leave it at 0, which the state string below confirms.
    enTickCounterList::instance().getSceneClock().enabled = false;
    for (int i = 0; i < 4; ++i)
        enTickCounterList::instance().getSceneClock().tick();
    const std::string before = worldState();
    EXPECT_EQ(before, "markers 1 cameras 3 eggs 1 sounds 1 fader 2 entities 1 clock 0")
        << "a disabled clock does not count";
    // One counted tick gives the clock a value whose clearing can be seen: 1 in the first two
    // states below and 0 in the last.
    enTickCounterList::instance().getSceneClock().enabled = true;
    enTickCounterList::instance().getSceneClock().tick();

    scenes.resetScene();
    // The journal is compared with three states of the world. At the first three calls nothing has
    // gone yet. When the entity is deleted, everything but the clock has been emptied, and the
    // clock is back at 0 before the second view range reset and the dropping of the flow grids.
    const std::string all = "markers 1 cameras 3 eggs 1 sounds 1 fader 2 entities 1 clock 1";
    // The entity has left the name map by the time its behaviours go.
    const std::string emptied = "markers 0 cameras 1 eggs 0 sounds 0 fader 0 entities 0 clock 1";
    const std::string done = "markers 0 cameras 1 eggs 0 sounds 0 fader 0 entities 0 clock 0";
    EXPECT_EQ(journal, Journal({"viewRange: " + all, "lineTest: " + all, "collisions: " + all,
                                "entity deleted: " + emptied, "viewRange: " + done, "flowGrids: " + done}));
    // The reset clears the clock's count but leaves it running.
    EXPECT_TRUE(enTickCounterList::instance().getSceneClock().enabled);
    EXPECT_EQ(scenes.getNoDrawCount(), 3);
}

TEST_F(enSceneManagerTest, SavingWithReloadLoadsTheCurrentSceneAgainAfterTheWrite)
{
    writeScene("Track", "Car0");
    scenes.loadScene(enName("Track"), true, true);
    serve();
    RecordingListener listener(journal);

    // The copy gets another name than the current scene, so the test can tell which of the two is
    // loaded afterwards: it is Track, and Copy never becomes current.
    scenes.saveScene(enName("Copy"), true);
    // The first round writes the file, tells the listeners and queues the reload; the read is done
    // by the second round further down.
    serve();
    EXPECT_EQ(journal, Journal({"saved DataScene/Copy.xml"}));
    EXPECT_TRUE(std::filesystem::exists("DataScene/Copy.xml"));
    EXPECT_STREQ(scenes.getRequestedScene().getText(), "Track") << "the reload asks for the current scene";
    serve();
    EXPECT_EQ(journal, Journal({"saved DataScene/Copy.xml", "loaded DataScene/Track.xml"}));
    EXPECT_EQ(MoverAI::starts(), std::vector<std::string>({"Car0", "Car0"}));

    journal.clear();
    // Without the reload flag two rounds are served all the same, since a reload queued by mistake
    // would only show in the second.
    scenes.saveScene(enName("Plain"), false);
    serve();
    serve();
    EXPECT_EQ(journal, Journal({"saved DataScene/Plain.xml"}));
}

TEST_F(enSceneManagerTest, StepServicesClearDrawingsCountTicksRunActionsKeepCamerasThenDrawOneRandomNumber)
{
    enDebugPrimitives::instance().addPoint2d({1, 1}, geF4v());
    enCamera& camera = enCameraManager::instance().getCamera(0);
    // The current matrix gets 5 while the previous one still holds 0, so the witness can tell
    // whether the camera has already copied one to the other.
    camera.current.m[3][0] = 5.0f;
    const std::int32_t clock = enTickCounterList::instance().getGameClock().getCount();
    const std::int32_t randomBefore = enRandom::instance().getState();
    // A copy of the generator, advanced once, predicts the state after exactly one draw. Drawing
    // from the copy leaves the shared generator as it was.
    enRandom expected = enRandom::instance();
    expected.getFloat();

    // The pending actions run with the drawings gone and the clocks counted,
    // before the cameras keep their matrices and the random number is drawn.
    struct Witness : enAction
    {
        explicit Witness(std::string& seen) : m_seen(seen) {}
        // Takes its picture in the middle of stepServices, the only moment at which the order of
        // the steps around the actions can be seen.
        void run() override
        {
            m_seen = "drawings " + std::to_string(enDebugPrimitives::instance().getCount()) + " clock " +
                     std::to_string(enTickCounterList::instance().getGameClock().getCount()) + " previous " +
                     std::to_string(enCameraManager::instance().getCamera(0).previous.m[3][0]) + " random " +
                     std::to_string(enRandom::instance().getState());
        }
        std::string& m_seen;
    };
    std::string seen;
    enActionManager::instance().add(std::make_unique<Witness>(seen));

    scenes.stepServices();
    // Clock plus one shows that the clocks were already counted; the 0 and the old random state
    // show that the cameras and the random draw were still to come.
    EXPECT_EQ(seen, "drawings 0 clock " + std::to_string(clock + 1) + " previous 0.000000 random " +
                        std::to_string(randomBefore));
    // The action ran once and was removed from the manager.
    EXPECT_EQ(enActionManager::instance().getCount(), 0);
    EXPECT_EQ(camera.previous.m[3][0], 5.0f);
    EXPECT_EQ(enRandom::instance().getState(), expected.getState());
}

TEST_F(enSceneManagerTest, PostStepServicesRunFaderSoundsCamerasGraphersThenDeleteFinishedJobs)
{
    // The graphers see the fader and the cameras already updated and the
    // finished file job not yet deleted.
    struct Graphers : enTuningGraphers
    {
        // Called from within postStepServices. A firstUpdate of 0 means the camera has already
        // been updated, and an idle job still there means the deletion comes later.
        void updateActive() override
        {
            seen = "fader level " + std::to_string(enFader::instance().level) + " first update " +
                   std::to_string(enCameraManager::instance().getCamera(0).firstUpdate) + " idle jobs " +
                   std::to_string(enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::idle));
        }
        std::string seen;
    } graphers;
    enServiceSlot<enTuningGraphers>::instance().install(&graphers);
    enFader& fader = enFader::instance();
    fader.reset();
    fader.state = enFader::kRising;
    fader.level = 0.0f;
    // A rise of 3 a second over a step of 1/30 s gives 0.1, which the graphers then read as
    // 0.100000.
    fader.riseSpeed = 3.0f; // 0.1 per step
    enSoundManager::instance().playSound(enName("horn"));
    // No pointer is kept because the job enters the queue's idle list by itself, and
    // postStepServices deletes it.
    new enASyncFile; // an idle job, as a served one is

    scenes.postStepServices();
    EXPECT_EQ(graphers.seen, "fader level 0.100000 first update 0 idle jobs 1");
    EXPECT_EQ(queue.countJobs(enASyncFileQueue::List::idle), 0u);
    fader.reset();
}
