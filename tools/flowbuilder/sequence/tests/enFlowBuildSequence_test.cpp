/*
 * Runs enFlowBuildSequence over a small stage and checks what it reports, logs and leaves on disk.
 * The fixture supplies the landscape, the markers and an installed flow loader; build() runs one
 * request and gives back its log, and sceneFiles() takes a snapshot of the scene data folder as
 * names and bytes. The failure tests start from a good build or an empty folder and compare
 * snapshots, so a stray, lost or altered file shows. Two tests also read the result back through
 * the loader, the way a race gets its directions.
 */
#include "tools/flowbuilder/sequence/enFlowBuildSequence.h"

#include "core/files/enFileUtil.h"
#include "core/services/enServiceSlot.h"
#include "framework/flow/enFlowDirMap.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowMap.h"
#include "framework/flow/tests/flowTestFiles.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerManager.h"
#include "game/drivers/flow/gaFlowLoaderMaker.h"
#include "tools/flowbuilder/flow/enFlowBuilder.h"
#include "tools/flowbuilder/tests/flowStageFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace
{
using namespace flowTest;

// Not in the order of a directory snapshot, which sorts by name.
const std::vector<std::string> kFiles{"DefaultFlow.sf", "DefaultFlowSF.gxi", "DefaultFlow.fl", "DefaultFlowFL.gxi",
                                      "DefaultFlow.sfl"};

// The flat stage with its race line along z = 30.5 from x = 10 to the goal
// at x = 90, one area list and the drivers' flow loader installed.
class BuildSequence : public FlowStage
{
protected:
    // The stage has to exist before markers are placed on it, and the loader is installed last, so
    // that a build finds it in the service slot when it drops the old grids.
    void SetUp() override
    {
        FlowStage::SetUp();
        makeLandscape(flatStage());
        placeMarkers("RaceLine", {{10, 0, 30.5f}, {50, 0, 30.5f}, {90, 0, 30.5f}});
        placeMarkers("OutofBounds", {{0, 0, 0}, {0, 0, 12}, {12, 0, 12}, {12, 0, 0}});
        m_loader = gaFlowLoaderMaker().make();
        enServiceSlot<enFlowDataService>::instance().install(m_loader.get());
    }
    // The slot holds only a raw pointer, so it is cleared before the loader is destroyed; the
    // other order would leave it pointing at a dead object while the stage is taken down.
    void TearDown() override
    {
        enServiceSlot<enFlowDataService>::instance().clear();
        m_loader.reset();
        FlowStage::TearDown();
    }

    using Stages = std::vector<std::pair<std::string, float>>;

    // Runs the build quietly and gives its log.
    std::string build(const enFlowBuildRequest& request, bool& result, Stages* stages = nullptr,
                      enFlowBuildSequence::Save save = {})
    {
        enLogCapture log;
        StandardOutput out;
        // An empty save passes through unchanged and selects the sequence's own safe save. The
        // callback copies the stages pointer, and null means that the stages are not recorded.
        result = enFlowBuildSequence(std::move(save)).run(request, [stages](const char* status, float fraction) {
            if (stages)
                stages->emplace_back(status, fraction);
        });
        return log.text();
    }

    // Comparing two of these maps checks the set of files and every byte in them at once. The
    // folder must exist, since the directory iterator throws on a missing one.
    std::map<std::string, std::string> sceneFiles() const
    {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(m_root / "datascene"))
            files[entry.path().filename().string()] = fileTest::readAll(entry.path());
        return files;
    }

    static int count(const std::string& text, std::string_view what)
    {
        int n = 0;
        // The search moves on by one character after a match, so overlapping matches count too:
        // "aa" is found twice in "aaa".
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    }

    std::unique_ptr<enFlowDataService> m_loader;
};

TEST_F(BuildSequence, ADefaultBuildWritesTheFiveFilesReportsItsStagesAndClearsTheLoader)
{
    // Asking for the grid before any file exists makes the loader hold its fallback grid under
    // this name. Only if the build makes it drop that grid can the later request give the 33
    // columns of the new file.
    const enName dataSet("DefaultFlow");
    {
        enLogCapture quiet;
        EXPECT_EQ(m_loader->getDirectionGrid(dataSet).nx(), flowFiles::kFallbackCells) << "no file yet";
    }
    Stages stages;
    bool result = false;
    build(enFlowBuildRequest{}, result, &stages);
    EXPECT_TRUE(result);
    EXPECT_EQ(stages, (Stages{{"running", 0.0f},
                              {"building SF info", 0.2f},
                              {"saving SF file", 0.4f},
                              {"building Flow info", 0.5f},
                              {"saving Flow file", 0.8f},
                              {"ready", 1.0f}}));
    std::vector<std::string> names;
    for (const auto& [name, bytes] : sceneFiles())
        names.push_back(name);
    // A map walks its keys in byte order, and '.' sorts before 'F', so the three plain names come
    // ahead of the two images.
    EXPECT_EQ(names, (std::vector<std::string>{"DefaultFlow.fl", "DefaultFlow.sf", "DefaultFlow.sfl",
                                               "DefaultFlowFL.gxi", "DefaultFlowSF.gxi"}));

    enFlowMap speeds;
    ASSERT_TRUE(flowReadSfFile(sceneFile("DefaultFlow.sf").string().c_str(), speeds));
    EXPECT_EQ(speeds.cellSize(), 3.0f);
    // 33 columns and 20 rows of 3.0 cover 99 x 60 world units.
    EXPECT_EQ(speeds.nx(), 33);
    EXPECT_EQ(speeds.nz(), 20);

    // This capture opens after the build, so the exact comparison sees just the line the loader
    // writes when it reads the file again.
    enLogCapture log;
    const enFlowDirMap& directions = m_loader->getDirectionGrid(dataSet);
    EXPECT_EQ(log.text(), "Flow Loader : DefaultFlow loaded Succesfully\n") << "the old grid was dropped";
    EXPECT_EQ(directions.nx(), 33);
}

TEST_F(BuildSequence, RaceAndRallyUseTheThreeAreaListsAndSimpleNone)
{
    // Each list there logs its line; a missing one logs nothing.
    placeMarkers("BadArea", {{40, 0, 25}, {40, 0, 28}, {43, 0, 28}, {43, 0, 25}});
    placeMarkers("GoodArea", {{60, 0, 25}, {60, 0, 28}, {63, 0, 28}, {63, 0, 25}});
    // Pairs of build kind and expected log lines. SetUp already placed "OutofBounds", so with the
    // two lists added here kinds 1 and 2 fill three areas, while kind 0 must leave the same lists
    // alone.
    for (const auto& [kind, lists] : {std::pair{0, 0}, {1, 3}, {2, 3}})
    {
        SCOPED_TRACE(kind);
        enFlowBuildRequest request;
        request.kind = kind;
        // Twice the default cell size means about a quarter of the cells, which keeps the three
        // builds short.
        request.delta = 6.0f;
        bool result = false;
        const std::string log = build(request, result);
        EXPECT_TRUE(result);
        EXPECT_EQ(count(log, "Points filled with"), lists) << log;
    }
}

TEST_F(BuildSequence, AFlowNameLeavingTheSceneFolderWritesNothing)
{
    // A step to the parent folder, a path from the root, a drive prefix and an empty name.
    for (const char* name : {"..\\x", "\\x", "c:x", ""})
    {
        SCOPED_TRACE(name);
        enFlowBuildRequest request;
        request.flowName = name;
        Stages stages;
        // Starts true, so that the false below can only come from the build.
        bool result = true;
        const std::string log = build(request, result, &stages);
        EXPECT_FALSE(result);
        EXPECT_EQ(log, std::string("enFlowBuildSequence: refused the flow file name [") + name + "]\n");
        // "running" is reported before the name is checked, and "failed" carries the fraction 0
        // rather than that of a later stage.
        EXPECT_EQ(stages, (Stages{{"running", 0.0f}, {"failed", 0.0f}}));
        EXPECT_TRUE(sceneFiles().empty());
        // Where "..\x" would have landed, one level above the scene folder.
        EXPECT_FALSE(fs::exists(m_root / "x.sf"));
    }
}

// A stage without its goal or its ground builds a flow that leads nowhere:
// the build ends "failed" and the scene's flow files stay as they were.
TEST_F(BuildSequence, AStageWithoutRaceLineOrLandscapeFailsAndWritesNothing)
{
    bool result = false;
    build(enFlowBuildRequest{}, result);
    ASSERT_TRUE(result);
    // A good build comes first, so there are real files that a failing build could damage.
    const std::map<std::string, std::string> good = sceneFiles();
    const std::vector<geF3v> raceLine{{10, 0, 30.5f}, {50, 0, 30.5f}, {90, 0, 30.5f}};
    // The ground is looked up by name, so renaming the entity hides it without destroying it, and
    // renaming it back mends the stage.
    const auto landscapeNamed = [](const char* from, const char* to) {
        if (enEntity* ground = enEntityManager::instance().findEntity(enName(from)))
            ground->setName(enName(to));
    };
    struct Case
    {
        const char* name;
        std::function<void()> spoil;
        std::function<void()> mend;
        const char* missing;
    };
    // A list that exists but has no markers must fail with the same message as a missing list.
    const Case cases[] = {
        {"no race line", [] { enMarkerManager::instance().deleteList(enName("RaceLine")); },
         [&] { placeMarkers("RaceLine", raceLine); }, "race line"},
        {"an empty race line", [] { enMarkerManager::instance().createList(enName("RaceLine")); },
         [&] { placeMarkers("RaceLine", raceLine); }, "race line"},
        {"no landscape", [&] { landscapeNamed("landscape", "hidden"); }, [&] { landscapeNamed("hidden", "landscape"); },
         "landscape"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        c.spoil();
        for (int kind : {enFlowBuilder::kSimple, enFlowBuilder::kRace, enFlowBuilder::kRally})
        {
            enFlowBuildRequest request;
            request.kind = kind;
            // A name of its own, so that any file written by a failing build adds an entry to the
            // snapshot.
            request.flowName = "Spoilt";
            Stages stages;
            const std::string log = build(request, result, &stages);
            EXPECT_FALSE(result);
            // back() on an empty vector is undefined, so the test stops here if no stage was
            // reported.
            ASSERT_FALSE(stages.empty());
            EXPECT_EQ(stages.back().first, "failed");
            EXPECT_NE(log.find(std::string("enFlowBuildSequence: no ") + c.missing), std::string::npos) << log;
            EXPECT_EQ(sceneFiles(), good) << "nothing written, nothing replaced";
        }
        // Mended before the next case, so that each case fails for its own reason only.
        c.mend();
    }
    build(enFlowBuildRequest{}, result);
    EXPECT_TRUE(result) << "the mended stage builds again";
}

TEST_F(BuildSequence, AFailedWriteGivesFalseAndLeavesThePreviousFile)
{
    bool result = false;
    build(enFlowBuildRequest{}, result);
    ASSERT_TRUE(result);
    const std::map<std::string, std::string> before = sceneFiles();

    // The flow file's second write fails like a full disk.
    const auto failFlowFile = [](const char* path, const std::function<bool(enFile&)>& contents) {
        // The dot matters: "DefaultFlow.sfl" ends in "sfl", not ".fl", and so is written normally.
        const bool flowFile = std::string_view(path).ends_with(".fl");
        return writeFileSafely(path, nullptr, [&](enFile& file) {
            if (!flowFile)
                return contents(file);
            flowTest::FailingFile failing(file, 1);
            return contents(failing);
        });
    };
    enFlowBuildRequest request;
    // Another cell size than the first build's 3.0. With the same size both builds would write
    // equal bytes, and the check that the .sfl file was replaced could not hold.
    request.delta = 4.0f;
    build(request, result, nullptr, failFlowFile);
    EXPECT_FALSE(result);
    const std::map<std::string, std::string> after = sceneFiles();
    ASSERT_EQ(after.size(), before.size()) << "no temporary file stays";
    EXPECT_EQ(after.at("DefaultFlow.fl"), before.at("DefaultFlow.fl"));
    EXPECT_NE(after.at("DefaultFlow.sfl"), before.at("DefaultFlow.sfl")) << "the other files are the new build's";
}

TEST_F(BuildSequence, TheDirectionsLeadAlongTheRaceLineToTheGoal)
{
    enFlowBuildRequest request;
    request.kind = enFlowBuilder::kRace;
    bool result = false;
    build(request, result);
    ASSERT_TRUE(result);

    enFlowMap speeds;
    ASSERT_TRUE(flowReadSfFile(sceneFile("DefaultFlow.sf").string().c_str(), speeds));
    enLogCapture quiet;
    const enFlowDirMap& directions = m_loader->getDirectionGrid(enName("DefaultFlow"));
    ASSERT_GT(directions.nx(), 0);
    int checked = 0;
    // Points up to 3.0 off the line at z = 30.5. With cells of 3.0 the race corridor is at full
    // speed within 1.5 x 3.0 = 4.5, so all of them lie on open ground.
    for (float x = 20.0f; x <= 80.0f; x += 3.0f)
        for (const float z : {27.5f, 30.5f, 33.5f})
        {
            const geF3v at{x, 0, z};
            ASSERT_GT(speeds.valueAt(at), enFlowMap::kBlocked) << "on the corridor";
            const geF3v heading = directions.directionAt(at);
            // For a heading of length 1 this allows about 37 degrees to either side of the +x
            // direction, in which the goal lies.
            EXPECT_GT(heading.x, 0.8f) << x << ", " << z;
            ++checked;
        }
    // x takes 20, 23 .. 80, which is 21 values and exact in float; the count shows that the loops
    // really ran.
    EXPECT_EQ(checked, 21 * 3);
}

TEST_F(BuildSequence, TwoBuildsWriteTheSameBytes)
{
    enFlowBuildRequest request;
    request.kind = enFlowBuilder::kRally;
    request.delta = 5.0f;
    bool result = false;
    build(request, result);
    ASSERT_TRUE(result);
    // Copied before the second build, which writes over the same names.
    const std::map<std::string, std::string> first = sceneFiles();
    build(request, result);
    ASSERT_TRUE(result);
    EXPECT_EQ(sceneFiles(), first);
}

TEST_F(BuildSequence, ALoadedSpeedFileIsBuiltOnAndPicturedBesideItself)
{
    enFlowMap speeds;
    speeds.allocate(2.0f, 40, 25);
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 25; ++j)
            speeds.setValue(i, j, enFlowMap::kOpen);
    fs::create_directories(m_root / "track");
    ASSERT_TRUE(flowWriteSfFile("track/track.sf", speeds));
    // The goal within the file's 80 x 50: one outside its grid ends the build "failed".
    placeMarkers("RaceLine", {{10, 0, 20.5f}, {40, 0, 20.5f}, {70, 0, 20.5f}});

    enFlowBuildRequest request;
    request.speedFile = "track/track.sf";
    Stages stages;
    bool result = false;
    build(request, result, &stages);
    EXPECT_TRUE(result);
    EXPECT_EQ(stages.at(1), (std::pair<std::string, float>{"loading SF file", 0.2f}));
    // The six stages of a full build less "saving SF file".
    EXPECT_EQ(stages.size(), 5u) << "nothing to save before the flow";
    // The image is written twice, beside the speed file and under the flow's name in the scene
    // folder, but the speed grid itself is not copied there.
    EXPECT_TRUE(fs::exists(m_root / "track" / "trackSF.gxi"));
    const std::map<std::string, std::string> files = sceneFiles();
    EXPECT_EQ(files.count("DefaultFlow.sf"), 0u);
    EXPECT_EQ(files.count("DefaultFlowSF.gxi"), 1u);
    EXPECT_EQ(files.count("DefaultFlow.sfl"), 1u);
}

// A speed file that is missing or damaged stops the build at "failed": the
// scene's good flow files stay as they were.
TEST_F(BuildSequence, AnUnreadableSpeedFileFailsAndWritesNothing)
{
    bool result = false;
    build(enFlowBuildRequest{}, result);
    ASSERT_TRUE(result);
    const std::map<std::string, std::string> good = sceneFiles();
    fs::create_directories(m_root / "track");
    // The file opens but holds no grid, so this covers a failure in reading, where the missing
    // file covers one in opening.
    fileTest::writeAll(m_root / "track" / "damaged.sf", "not a speed grid");
    for (const char* speedFile : {"track/missing.sf", "track/damaged.sf"})
    {
        SCOPED_TRACE(speedFile);
        enFlowBuildRequest request;
        request.speedFile = speedFile;
        Stages stages;
        const std::string log = build(request, result, &stages);
        EXPECT_FALSE(result);
        ASSERT_FALSE(stages.empty());
        EXPECT_EQ(stages.back().first, "failed");
        EXPECT_NE(log.find(std::string("enFlowBuildSequence: can't read the speed file [") + speedFile + "]\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(sceneFiles(), good);
        EXPECT_FALSE(fs::exists(m_root / "track" / "missingSF.gxi"));
    }
}
} // namespace
