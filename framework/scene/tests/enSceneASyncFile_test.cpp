// Scene files: their names and the refusal of names that leave the scene
// folder, the sections read in any order, the unknown section that ends the
// reading, and loads and saves served by the file queue with what they ask
// of the scene manager.

#include "framework/scene/enSceneASyncFile.h"

#include "core/files/enASyncFileQueue.h"
#include "core/services/enServiceSlot.h"
#include "core/files/tests/enFileQueueDrain.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/tests/enXmlTestTools.h"
#include "core/tests/fileTestFolder.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enEggListXml.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enSceneFileHost.h"
#include "framework/scene/enSceneListener.h"
#include "framework/scene/tests/enEggTestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using fileTest::readAll;
using fileTest::writeAll;
namespace fs = std::filesystem;

namespace
{

// Writes each call of the scene file job as one journal line.
class RecordingHost : public enSceneFileHost
{
public:
    // Empties the egg lists besides noting the call, but leaves the marker lists alone; that is
    // why a load with the reset flag still finds "OldMarkers" below.
    void resetScene() override
    {
        journal.push_back("reset");
        enEggListManager::instance().clear();
    }
    // The flag is kept as a word: true becomes "current", false becomes "default", so a journal
    // shows how the read ended.
    void setCurrent(bool success) override { journal.push_back(success ? "current" : "default"); }
    // The name's text is appended as a plain C string, so the name must hold text; a null pointer
    // must not reach the string.
    void sceneLoaded(enName file) override { journal.push_back(std::string("loaded ") + file.getText()); }
    void sceneSaved(enName file) override { journal.push_back(std::string("saved ") + file.getText()); }

    // Lines stand in the order of the calls, and the tests compare the whole vector, so an extra
    // or misplaced call fails as well. A test that serves several jobs clears it in between.
    std::vector<std::string> journal;
};

// The queue, the managers and the host slot are shared by the whole process, so the fixture
// empties them on both sides of a test. A test fills the managers or writes a file, queues a job
// with load() or save(), runs it with serve(), then looks at the managers, the host's journal and
// the log.
class enSceneASyncFileTest : public fileTest::TempFolder
{
protected:
    void SetUp() override
    {
        TempFolder::SetUp();
        // Jobs left in the queue go before the world is cleared and before this test's host is
        // installed, so they can neither refill the lists nor add to its journal.
        fileTest::drainFileQueue();
        clearWorld();
        // Must follow clearWorld(), which empties enAIList. The eggs of addEgg() name this class
        // in their first slot, and the tests see hatching through the starts it records.
        enAIList::instance().registerPrototype(std::make_unique<MoverAI>());
        // The slot is given a pointer to a member of the fixture, so TearDown() has to clear it
        // before the fixture is destroyed.
        enServiceSlot<enSceneFileHost>::instance().install(&host);
    }

    void TearDown() override
    {
        // Comes before the queue is drained, so a job still waiting cannot call a host. One test
        // installs a host that is local to its body and already gone by now, and a drained job
        // would otherwise reach it through a dangling pointer.
        enServiceSlot<enSceneFileHost>::instance().clear();
        fileTest::drainFileQueue();
        clearWorld();
        // The folder goes last, because jobs use relative paths and those drained above must still
        // meet this test's folder.
        TempFolder::TearDown();
    }

    // The egg lists go before the entities hatched from their eggs, and the behaviour prototypes
    // after both. MoverAI's starts are static and would otherwise carry names over from one test
    // to the next.
    static void clearWorld()
    {
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        enAIList::instance().clear();
        MoverAI::starts().clear();
    }

    // Processes the queue as the main loop does at the end of a step.
    void serve()
    {
        // A single pass is enough for the jobs a test has queued, even a load and a save together.
        // Finished jobs are deleted by the queue, which is why the tests create them with new and
        // do not delete them.
        queue.process();
        queue.deleteFinished();
    }

    // Asks for the load without performing it: the file is read when serve() runs, so checks made
    // before that still see the old world.
    static void load(const char* file, bool reset, bool hatch)
    {
        (new enSceneASyncFile)->load(enName(file), reset, hatch);
    }

    // Reuses the list if it exists, so adding "Car1" and "Car2" to "Track" gives one list of two
    // eggs. The returned pointer belongs to the list and ends with it.
    static enEgg* addEgg(const char* list, const char* name)
    {
        enEggListManager& lists = enEggListManager::instance();
        enEggList* found = lists.getList(enName(list));
        enEgg* egg = enEgg::constructInList(found != nullptr ? *found : *lists.createList(enName(list)));
        egg->name = enName(name);
        // With a behaviour in slot 0, hatching the egg leaves its name in MoverAI::starts(); an
        // empty vector there then means that nothing was hatched.
        egg->slots[0].name = enName(MoverAI::kClass);
        return egg;
    }

    // Puts one marker at (x, 0, 0). Unlike addEgg() it does not look for an existing list first,
    // but calls createList() each time.
    static void addMarker(const char* list, float x)
    {
        enMarker marker;
        marker.type = enName("grid");
        marker.setPosition(x, 0.0f, 0.0f);
        enMarkerManager::instance().createList(enName(list))->append(marker);
    }

    // A scene document whose sections are the given elements, in order.
    static std::string sceneText(std::vector<std::unique_ptr<enXmlElement>> sections)
    {
        auto root = makeElement("Scene");
        // The root takes over the elements, so callers hand in their vector with std::move. The
        // vector's order becomes the order in the document.
        for (std::unique_ptr<enXmlElement>& section : sections)
            root->appendChild(std::move(section));
        return xmlText(*root);
    }

    // Uses the live egg lists as scratch space so that the section comes from the real writer.
    // Whatever lists a test had before are lost, so sections must be built before the eggs that a
    // test wants to keep.
    static std::unique_ptr<enXmlElement> eggSection(const char* tag, const char* list, const char* egg)
    {
        enEggListManager::instance().clear();
        addEgg(list, egg);
        std::unique_ptr<enXmlElement> section = writeEggLists();
        section->setTag(enName(tag));
        // Without this second clearing, a list found after a read could be the one made here and
        // not one that came from the document.
        enEggListManager::instance().clear();
        return section;
    }

    // Works on the live marker lists as eggSection() does on the egg lists, and empties them
    // before and after. The two helpers do not disturb each other's manager.
    static std::unique_ptr<enXmlElement> markerSection(const char* list)
    {
        enMarkerManager::instance().clear();
        addMarker(list, 5.0f);
        std::unique_ptr<enXmlElement> section = enMarkerManager::instance().writeXml();
        enMarkerManager::instance().clear();
        return section;
    }

    // Gives null when there is no list of that name; the tests use this to tell a list that was
    // read from one that was not.
    static const enEggList* eggList(const char* name) { return enEggListManager::instance().getList(enName(name)); }
    static const enMarkerList* markerList(const char* name) { return enMarkerManager::instance().getList(enName(name)); }

    enASyncFileQueue& queue = enASyncFileQueue::instance();
    RecordingHost host;
};

TEST_F(enSceneASyncFileTest, SceneNamesBecomeFilesInTheSceneFolder)
{
    // Backslashes become slashes, and the folder and ".xml" are put around the name. The dots in
    // "Finland..Night" are part of a longer name and not a step to the parent folder, so that name
    // must pass.
    const struct
    {
        const char* scene;
        const char* file;
    } cases[] = {
        {"Frontend", "DataScene/Frontend.xml"},
        {"FrontendScreens\\MainMenu", "DataScene/FrontendScreens/MainMenu.xml"},
        {"Stages/Finland..Night", "DataScene/Stages/Finland..Night.xml"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.scene);
        enLogCapture log;
        enName path;
        ASSERT_TRUE(enSceneASyncFile::scenePath(c.scene, path));
        EXPECT_STREQ(path.getText(), c.file);
        EXPECT_EQ(log.text(), "");
    }
}

TEST_F(enSceneASyncFileTest, SceneNamesThatLeaveTheSceneFolderAreRefused)
{
    // The names cover parent steps with either slash, at the start, in the middle and alone, as
    // well as rooted paths and drive letters. "Stages/../../etc/passwd" goes down one folder and
    // up two, so it ends above the scene folder although it starts inside it.
    const char* const names[] = {"../DataGame/Game", "..\\DataGame\\Game", "Stages/../../etc/passwd",
                                 "/etc/passwd", "\\Windows\\win", "C:Korlan", "c:\\Korlan\\Game", ".."};
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        enLogCapture log;
        // Starts with a value of its own, so a refused call that still wrote to the path would
        // show.
        enName path(enName("Untouched"));
        EXPECT_FALSE(enSceneASyncFile::scenePath(name, path));
        EXPECT_EQ(path, enName("Untouched"));
        EXPECT_EQ(log.text(), std::string("enSceneASyncFile: Refused scene name '") + name + "' (outside DataScene/)\n");
    }
}

TEST_F(enSceneASyncFileTest, JobsForFilesOutsideTheSceneFolderAreNeverQueued)
{
    // The job takes a whole path and checks it itself, apart from scenePath(). Beyond the plain
    // cases, "DataScene//etc/passwd" and "DataScene/C:/x.xml" have a rooted rest after the prefix,
    // "DataScene/" has no rest, and "DataSceneX/a.xml" matches the prefix only without its slash.
    const char* const files[] = {"DataGame/Game.xml", "DataScene/../DataGame/Game.xml", "DataScene//etc/passwd",
                                 "DataScene/C:/x.xml", "DataScene/", "DataSceneX/a.xml"};
    // A real file stands at the first refused path, so a load would find it and a save would
    // overwrite it; its text is compared at the end.
    writeAll("DataGame/Game.xml", "<Scene/>");
    for (const char* file : files)
    {
        SCOPED_TRACE(file);
        enLogCapture log;
        load(file, true, true);
        (new enSceneASyncFile)->save(enName(file));
        EXPECT_EQ(queue.countJobs(enASyncFileQueue::List::reads), 0u);
        EXPECT_EQ(queue.countJobs(enASyncFileQueue::List::writes), 0u);
        const std::string line = std::string("enSceneASyncFile: Refused scene file '") + file + "' (outside DataScene/)\n";
        // One line from the refused load and the same line from the refused save.
        EXPECT_EQ(log.text(), line + line);
        // The queue is run although it should be empty: a job that slipped in would then show in
        // the journal or in the file.
        serve();
    }
    EXPECT_EQ(readAll("DataGame/Game.xml"), "<Scene/>");
    EXPECT_TRUE(host.journal.empty());
}

TEST_F(enSceneASyncFileTest, SceneIsWrittenAsEggListsThenMarkerListsAndLoadsBack)
{
    addEgg("Track", "Car1");
    addEgg("Track", "Car2");
    addMarker("RaceLine", 12.5f);
    fs::create_directory("DataScene");

    (new enSceneASyncFile)->save(enName("DataScene/RoundTrip.xml"));
    serve();

    EXPECT_EQ(host.journal, std::vector<std::string>{"saved DataScene/RoundTrip.xml"});
    const std::string text = readAll("DataScene/RoundTrip.xml");
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(text.rfind("<Scene>\r\n  <EggLists_Version4>\r\n", 0), 0u) << text.substr(0, 60);
    // A failed search gives npos, the largest size, which is not below the text's size; the
    // comparison therefore means that the text was found.
    EXPECT_LT(text.find("</EggLists_Version4>\r\n  <MarkerLists>"), text.size());
    // "</Scene>" and its line end are 8 + 2 = 10 characters.
    EXPECT_EQ(text.substr(text.size() - 10), "</Scene>\r\n");

    // Both managers are emptied so that what is found after the load must have come from the file.
    enEggListManager::instance().clear();
    enMarkerManager::instance().clear();
    host.journal.clear();
    load("DataScene/RoundTrip.xml", false, true);
    EXPECT_EQ(eggList("Track"), nullptr) << "nothing is read before the queue runs";
    serve();

    EXPECT_EQ(host.journal, (std::vector<std::string>{"current", "loaded DataScene/RoundTrip.xml"}));
    ASSERT_NE(eggList("Track"), nullptr);
    EXPECT_EQ(eggList("Track")->getCount(), 2);
    ASSERT_NE(markerList("RaceLine"), nullptr);
    // 12.5 has an exact binary form, so the value can be compared for equality after its way
    // through text.
    EXPECT_EQ(markerList("RaceLine")->get(0).getPosition().x, 12.5f);
    EXPECT_EQ(MoverAI::starts(), (std::vector<std::string>{"Car1", "Car2"})) << "hatched";
    EXPECT_NE(eggList("Track")->getEgg(0)->getEntity(), nullptr);
}

// A place that is not a finite number (as a scene saved from a field that
// took "nan" holds it) is skipped with a line naming the egg: the egg
// loads where it was made, its list and the other eggs as written.
TEST_F(enSceneASyncFileTest, AnEggsNonFinitePlaceIsSkippedWithALogLine)
{
    addEgg("Track", "Car1")->matrix3d.setPosition(geF3v(1.0f, 2.0f, 3.0f));
    const float notFinite[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()};
    // x is not a number and y is infinite, but z is a plain 10. A reader that dropped just the bad
    // elements would leave 10 there, which the check for 0 below would catch.
    addEgg("Track", "Car2")->matrix3d.setPosition(geF3v(notFinite[0], notFinite[1], 10.0f));
    fs::create_directory("DataScene");
    (new enSceneASyncFile)->save(enName("DataScene/NotFinite.xml"));
    serve();
    const std::string text = readAll("DataScene/NotFinite.xml");
    // Stops the test here if the writer did not put the bad value into the file, since the rest
    // would then prove nothing.
    ASSERT_NE(text.find("nan"), std::string::npos) << "the file holds the place as it was";

    enEggListManager::instance().clear();
    enLogCapture log;
    load("DataScene/NotFinite.xml", false, false);
    serve();
    ASSERT_NE(eggList("Track"), nullptr);
    ASSERT_EQ(eggList("Track")->getCount(), 2);
    const enEgg& kept = *eggList("Track")->getEgg(0);
    const enEgg& skipped = *eggList("Track")->getEgg(1);
    EXPECT_EQ(kept.matrix3d.position().x, 1.0f);
    EXPECT_EQ(skipped.name, enName("Car2"));
    for (const auto& row : skipped.matrix3d.m)
        for (float element : row)
            EXPECT_TRUE(std::isfinite(element));
    EXPECT_EQ(skipped.matrix3d.position().z, 0.0f) << "the place was skipped whole";
    EXPECT_NE(log.text().find("enEggListXml: Egg 'Car2' skipped its 'en3d Matrix' (not a finite number)\n"),
              std::string::npos)
        << log.text();
    EXPECT_EQ(log.text().find("'Car1'"), std::string::npos) << log.text();
}

// The scene becomes current before its eggs hatch, and the listeners hear
// of it after: a behaviour that asks for another scene as it starts must
// not make that other scene current in its place.
TEST_F(enSceneASyncFileTest, TheSceneBecomesCurrentBeforeItsEggsHatch)
{
    addEgg("Track", "Car1");
    fs::create_directory("DataScene");
    (new enSceneASyncFile)->save(enName("DataScene/Hatching.xml"));
    serve();
    enEggListManager::instance().clear();
    // Hatching leaves no line in the journal, so the order of calls alone cannot show when it
    // happened. This host also counts the behaviours started so far at both calls.
    struct HatchOrderHost : RecordingHost
    {
        void setCurrent(bool success) override
        {
            RecordingHost::setCurrent(success);
            startsAtCurrent = MoverAI::starts().size();
        }
        void sceneLoaded(enName file) override
        {
            RecordingHost::sceneLoaded(file);
            startsAtLoaded = MoverAI::starts().size();
        }
        // 99 is neither of the expected counts, so a call that did not come is not mistaken for
        // one that saw 0 or 1 starts.
        std::size_t startsAtCurrent = 99;
        std::size_t startsAtLoaded = 99;
    } order;
    enServiceSlot<enSceneFileHost>::instance().install(&order);

    load("DataScene/Hatching.xml", false, true);
    serve();

    EXPECT_EQ(order.journal, (std::vector<std::string>{"current", "loaded DataScene/Hatching.xml"}));
    // No behaviour had started when the scene became current, and the one of "Car1" had started
    // when the load was reported, so hatching lies between the two calls.
    EXPECT_EQ(order.startsAtCurrent, 0u);
    EXPECT_EQ(order.startsAtLoaded, 1u);
}

TEST_F(enSceneASyncFileTest, SceneWithoutEggListsHoldsOnlyMarkerLists)
{
    addMarker("Cameras", 1.0f);
    std::unique_ptr<enXmlElement> scene = enSceneASyncFile::buildScene();
    ASSERT_EQ(scene->countChildren(), 1);
    EXPECT_EQ(scene->getFirstChild()->getTag(), enName("MarkerLists"));
    EXPECT_EQ(scene->getAttributeCount(), 0);

    // With the markers gone too, not even an empty section is written: the root stands alone.
    enMarkerManager::instance().clear();
    scene = enSceneASyncFile::buildScene();
    EXPECT_EQ(describeXml(scene.get()), "Scene");
}

TEST_F(enSceneASyncFileTest, SectionsAreReadInAnyOrder)
{
    std::vector<std::unique_ptr<enXmlElement>> sections;
    // Markers before eggs is the reverse of the order in which a scene is written.
    sections.push_back(markerSection("Path"));
    sections.push_back(eggSection("EggLists_Version4", "Props", "Tree"));
    std::unique_ptr<enXmlElement> root = parseXml(sceneText(std::move(sections)));
    ASSERT_NE(root, nullptr);

    EXPECT_TRUE(enSceneASyncFile::readScene(*root));
    EXPECT_NE(markerList("Path"), nullptr);
    ASSERT_NE(eggList("Props"), nullptr);
    EXPECT_EQ(eggList("Props")->getEgg(0)->name, enName("Tree"));
}

TEST_F(enSceneASyncFileTest, LaterSectionWinsForAListOfTheSameName)
{
    auto older = eggSection("EggLists_Version4", "Shared", "FromOlder");
    // Turn the written version 4 section into a version 1 one: V1 reads other value names.
    auto v1 = makeElement("EggLists");
    enXmlElement* list = v1->appendChild(makeElement("List"));
    list->addAttribute(enName("Name"), enName("Shared"));
    enXmlElement* egg = list->appendChild(makeElement("Egg"));
    egg->addAttribute(enName("Name"), enName("FromOlder"));
    enParamNode node(egg);
    node.setString("Model Name", enName("old"));
    node.setMatrix("Matrix", geF44m::identity);
    node.setFloat("Draw Priority", 3.0f);
    node.setFloat("Tick Priority", 3.0f);
    for (const char* flag : {"Draw 2D", "Freezable", "Interpolated", "Visible", "ZBuffered", "Hitable"})
        node.setBool(flag, true);
    // Goes from the written section to its list, to the egg, to the egg's last child. It is cloned
    // because the original still belongs to the older section.
    egg->appendChild(older->getFirstChild()->getFirstChild()->getLastChild()->clone());

    std::vector<std::unique_ptr<enXmlElement>> sections;
    sections.push_back(std::move(v1));
    sections.push_back(eggSection("EggLists_Version4", "Shared", "FromLater"));
    std::unique_ptr<enXmlElement> root = parseXml(sceneText(std::move(sections)));
    ASSERT_NE(root, nullptr);

    EXPECT_TRUE(enSceneASyncFile::readScene(*root));
    ASSERT_NE(eggList("Shared"), nullptr);
    // Exactly one egg shows that the later list replaced the earlier one; merging the two would
    // give 2.
    ASSERT_EQ(eggList("Shared")->getCount(), 1);
    EXPECT_EQ(eggList("Shared")->getEgg(0)->name, enName("FromLater"));
}

TEST_F(enSceneASyncFileTest, UnknownSectionEndsTheReadingAndTheSceneBecomesDefault)
{
    std::vector<std::unique_ptr<enXmlElement>> sections;
    sections.push_back(eggSection("EggLists_Version4", "Before", "Egg"));
    sections.push_back(markerSection("BeforeToo"));
    // A tag the reader does not know, placed so that sections stand on both sides of it.
    sections.push_back(makeElement("Lighting"));
    sections.push_back(eggSection("EggLists_Version4", "After", "Egg"));
    writeAll("DataScene/Odd.xml", sceneText(std::move(sections)));

    enLogCapture log;
    load("DataScene/Odd.xml", false, true);
    serve();

    EXPECT_NE(eggList("Before"), nullptr);
    EXPECT_NE(markerList("BeforeToo"), nullptr);
    EXPECT_EQ(eggList("After"), nullptr);
    EXPECT_EQ(MoverAI::starts(), std::vector<std::string>{"Egg"}) << "what was read is hatched all the same";
    // A failed read still ends with the loaded call; what sets it apart is "default" in place of
    // "current".
    EXPECT_EQ(host.journal, (std::vector<std::string>{"default", "loaded DataScene/Odd.xml"}));
    EXPECT_EQ(log.text(), "enSceneASyncFile: Read/Write Error (file 'DataScene/Odd.xml')\n");
}

TEST_F(enSceneASyncFileTest, TextThatDoesNotParseHatchesNothing)
{
    addEgg("Old", "Survivor");
    // Neither element is closed, so the text ends in the middle of the document.
    writeAll("DataScene/Broken.xml", "<Scene>\r\n  <MarkerLists>\r\n");
    enLogCapture log;
    load("DataScene/Broken.xml", false, true);
    serve();

    EXPECT_EQ(eggList("Old"), nullptr) << "the egg lists were emptied before the parse";
    EXPECT_TRUE(MoverAI::starts().empty());
    EXPECT_EQ(host.journal, (std::vector<std::string>{"default", "loaded DataScene/Broken.xml"}));
    EXPECT_EQ(log.text(), "enSceneASyncFile: Read/Write Error (file 'DataScene/Broken.xml')\n");
}

TEST_F(enSceneASyncFileTest, WrongRootIsAReadError)
{
    // Sound XML with another root. Called directly, the reader returns false; through the queue
    // this gives the same log line and journal as text that does not parse.
    EXPECT_FALSE(enSceneASyncFile::readScene(*makeElement("Game")));
    writeAll("DataScene/Game.xml", "<Game/>");
    enLogCapture log;
    load("DataScene/Game.xml", false, false);
    serve();
    EXPECT_EQ(host.journal, (std::vector<std::string>{"default", "loaded DataScene/Game.xml"}));
    EXPECT_EQ(log.text(), "enSceneASyncFile: Read/Write Error (file 'DataScene/Game.xml')\n");
}

TEST_F(enSceneASyncFileTest, MissingFileChangesNothing)
{
    addEgg("Old", "Survivor");
    enLogCapture log;
    // Both flags are set, yet the old eggs stay and no reset is asked for: a missing file is
    // noticed before anything is emptied, unlike a file whose text is damaged.
    load("DataScene/Nowhere.xml", true, true);
    serve();

    EXPECT_NE(eggList("Old"), nullptr);
    EXPECT_TRUE(host.journal.empty());
    EXPECT_EQ(log.text(), "enSceneASyncFile: The file 'DataScene/Nowhere.xml' does not exist/can't be created\n");
}

TEST_F(enSceneASyncFileTest, ResetFlagAsksForTheSceneResetElseOnlyTheEggListsGo)
{
    std::vector<std::unique_ptr<enXmlElement>> sections;
    // Built before the loop because eggSection() empties the egg lists and would take "Old" with
    // it.
    sections.push_back(eggSection("EggLists_Version4", "New", "Egg"));
    writeAll("DataScene/Next.xml", sceneText(std::move(sections)));

    for (bool reset : {false, true})
    {
        SCOPED_TRACE(reset ? "reset" : "no reset");
        // The same host serves both passes, so the lines of the first must go before the second is
        // compared.
        host.journal.clear();
        addEgg("Old", "Survivor");
        addMarker("OldMarkers", 1.0f);
        load("DataScene/Next.xml", reset, false);
        serve();

        EXPECT_EQ(eggList("Old"), nullptr);
        EXPECT_NE(eggList("New"), nullptr);
        EXPECT_NE(markerList("OldMarkers"), nullptr) << "markers belong to the scene reset, not to the job";
        EXPECT_TRUE(MoverAI::starts().empty()) << "the hatch flag was clear";
        const std::vector<std::string> expected =
            reset ? std::vector<std::string>{"reset", "current", "loaded DataScene/Next.xml"}
                  : std::vector<std::string>{"current", "loaded DataScene/Next.xml"};
        EXPECT_EQ(host.journal, expected);
    }
}

TEST_F(enSceneASyncFileTest, FailedWriteLogsAndTellsNoOne)
{
    addEgg("Track", "Car");
    fs::create_directories("DataScene/Folder.xml"); // a folder where the file should go
    enLogCapture log;
    (new enSceneASyncFile)->save(enName("DataScene/Folder.xml"));
    serve();

    // No "saved" line: the host hears of a save only when the write succeeded.
    EXPECT_TRUE(host.journal.empty());
    EXPECT_EQ(log.text(), "enSceneASyncFile: Read/Write Error (file 'DataScene/Folder.xml')\n");
    EXPECT_TRUE(fs::is_directory("DataScene/Folder.xml"));
}

} // namespace

namespace
{
// Keeps what the scene listeners are told of loads that fail.
struct SceneLoadFailureListener : enSceneListener
{
    void onLoadFailed(enName file, const char* reason) override
    {
        // textOrEmpty() is used so that a name without text does not hand a null pointer to the
        // string.
        failures.push_back(std::string(file.textOrEmpty()) + ": " + reason);
    }
    std::vector<std::string> failures;
};
} // namespace

TEST_F(enSceneASyncFileTest, ALoadThatFailsTellsTheListenersWhichFileAndWhy)
{
    writeAll("DataScene/Cut.xml", "<Scene>\r\n  <MarkerLists>\r\n");
    writeAll("DataScene/Game.xml", "<Game/>");
    // The log has one and the same line for damaged text and for a wrong root; the reason given to
    // the listeners tells them apart.
    const struct
    {
        const char* file;
        const char* told;
    } cases[] = {
        {"DataScene/Nowhere.xml", "DataScene/Nowhere.xml: the file does not exist"},
        {"DataScene/Cut.xml", "DataScene/Cut.xml: its text is cut short or damaged"},
        {"DataScene/Game.xml", "DataScene/Game.xml: it does not hold a scene"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        // Being constructed is enough for the listener to be told, with no call to register it. A
        // new one for each case holds that case's failure alone.
        SceneLoadFailureListener listener;
        enLogCapture log;
        load(c.file, true, true);
        serve();
        EXPECT_EQ(listener.failures, std::vector<std::string>{c.told});
    }
}

TEST_F(enSceneASyncFileTest, AGoodLoadAndAFailedWriteTellNoFailure)
{
    std::vector<std::unique_ptr<enXmlElement>> sections;
    sections.push_back(eggSection("EggLists_Version4", "New", "Egg"));
    writeAll("DataScene/Next.xml", sceneText(std::move(sections)));
    fs::create_directories("DataScene/Folder.xml");
    SceneLoadFailureListener listener;
    enLogCapture log;
    // The load and the save wait in the queue together and one serve() runs both. The save fails
    // on the folder in its place, but onLoadFailed() is for loads, so the listener must stay
    // empty.
    load("DataScene/Next.xml", true, true);
    (new enSceneASyncFile)->save(enName("DataScene/Folder.xml"));
    serve();
    EXPECT_TRUE(listener.failures.empty());
}
