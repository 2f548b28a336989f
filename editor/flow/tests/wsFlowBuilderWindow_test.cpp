/*
 * Drives the flow builder window through its commands without a real screen or a user. The fixture
 * sets up a stage a build can work on, and the window is constructed with a save function that
 * records the request instead of writing. A test opens the window, runs a command and then
 * compares the recorded saves, the status text, the bar and the log. File dialogs are answered
 * from a queue that has to be filled before the command runs.
 */
#include "editor/flow/wsFlowBuilderWindow.h"

#include "core/tests/enLogCapture.h"
#include "core/tests/fileTestFolder.h"
#include "editor/host/wsEditor.h"
#include "editor/tests/wsEditorTestTools.h"
#include "tools/flowbuilder/tests/flowStageFixture.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/flow/enFlowFiles.h"
#include "framework/flow/enFlowGrid.h"
#include "framework/flow/enFlowMap.h"
#include "platform/win32/Controls.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/Message.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// One save the build asked for: the file, and the status and bar it showed then.
struct FlowWindowSave
{
    std::string path;
    std::string status;
    int position;
};

// Cuts at the last separator of either kind, so "C:\x\track.sf" gives "track.sf"; a path without
// one comes back whole.
std::string flowWindowFileName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// On the flat stage with its landscape and race line: what a build needs.
class wsFlowBuilderWindowTest : public flowTest::FlowStage
{
protected:
    void SetUp() override
    {
        FlowStage::SetUp();
        // The former backend is kept because TearDown has to put it back: display is a member and
        // dies with the fixture.
        m_previous = win32::setDisplayBackend(&display);
        win32::setCursorPos({0, 0});
        makeLandscape(flatStage());
        // Three markers in a row along x; a build without this list fails, as a test below shows.
        placeMarkers("RaceLine", {{10, 0, 30.5f}, {50, 0, 30.5f}, {90, 0, 30.5f}});
        ASSERT_TRUE(parent.create(&parentHandler, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The builder closes before the window it was opened on is destroyed, and the pump then
        // handles messages still waiting while the headless display is in place.
        builder.close();
        parent.destroy();
        win32::pumpPending();
        win32::setFocus(win32::WindowHandle::None);
        win32::setDisplayBackend(m_previous);
        FlowStage::TearDown();
    }

    win32::HeadlessDisplay display;
    win32::MessageBoxRecorder boxes;
    win32::DisplayBackend* m_previous = nullptr;

    // A fatal assertion in here leaves this helper but not the test that called it.
    void openBuilder() { ASSERT_TRUE(builder.open(parent)); }
    std::string status() { return win32::getWindowText(builder.statusText()->handle()); }
    int position() { return win32::progressPosition(builder.progressBar()->handle()); }
    std::vector<std::string> savedNames() const
    {
        std::vector<std::string> names;
        for (const FlowWindowSave& save : saves)
            names.push_back(flowWindowFileName(save.path));
        return names;
    }
    // Runs any command, the conversion included, and returns what was logged meanwhile. The
    // capture lives for this one call, so a text found in it belongs to this command and not to an
    // earlier one.
    std::string build(int command)
    {
        enLogCapture log;
        builder.runCommand(command);
        return log.text();
    }

    // Declared before the builder, whose save function uses them, so they outlive it when the
    // fixture is destroyed.
    std::vector<FlowWindowSave> saves;
    bool savesSucceed = true;
    // Stands in for the file writer. The second argument, which would produce the content, is
    // ignored, so no file appears. Status and bar are read inside the call because the build moves
    // them on afterwards. The result is what the build takes for success or failure of the write.
    wsFlowBuilderWindow builder{[this](const char* path, const std::function<bool(enFile&)>&) {
        saves.push_back({path, win32::getWindowText(builder.statusText()->handle()),
                         win32::progressPosition(builder.progressBar()->handle())});
        return savesSucceed;
    }};
    wsWindow parent;
    struct NoHandler : wsMessageHandler
    {
        void handleMessage(win32::WindowHandle, win32::MessageId, win32::WParam, win32::LParam) override {}
    } parentHandler;
};

TEST_F(wsFlowBuilderWindowTest, OpensWithTheDefaultsAndTheDeltaPairShown)
{
    openBuilder();
    EXPECT_EQ(win32::getWindowText(builder.window().handle()), "Flow Builder");
    EXPECT_EQ(win32::getWindowText(builder.flowName()->handle()), "DefaultFlow");
    EXPECT_EQ(status(), "ready");
    EXPECT_EQ(position(), 0);
    // The selected entry is checked by its text, so the test holds the value the user sees and not
    // a position in the list.
    EXPECT_EQ(builder.deltaList()->getCount(), 25);
    int selected = -1;
    ASSERT_TRUE(builder.deltaList()->getSelection(selected));
    char text[16] = {};
    ASSERT_TRUE(builder.deltaList()->getItemText(selected, text, sizeof text));
    EXPECT_STREQ(text, "3.0");
    EXPECT_TRUE(win32::isVisible(builder.deltaList()->handle()));
    EXPECT_TRUE(win32::isVisible(builder.deltaLabel()->handle()));
    // The delta list and the speed matrix file share the window in turn: one pair of label and
    // control is shown while the other is hidden.
    EXPECT_FALSE(win32::isVisible(builder.speedMatrixLabel()->handle()));
    EXPECT_FALSE(win32::isVisible(builder.speedMatrixFile()->handle()));
    EXPECT_EQ(win32::findChildById(builder.window().handle(), wsFlowBuilderWindow::kDeltaListId),
              builder.deltaList()->handle());

    const win32::WindowHandle first = builder.window().handle();
    // The same handle shows that no second window was made.
    ASSERT_TRUE(builder.open(parent));
    EXPECT_EQ(builder.window().handle(), first) << "a second open only raises it";
}

TEST_F(wsFlowBuilderWindowTest, DefaultBuildWritesEveryFileAtItsStage)
{
    openBuilder();
    build(wsFlowBuilderWindow::kBuildSimple);
    // The "SF" picture is asked for twice, once while the SF file is saved and again in the flow
    // stage. That is why the loop below starts at 2: saves 0 and 1 belong to the first stage, 2 to
    // 5 to the second.
    const std::vector<std::string> expected{"DefaultFlow.sf",  "DefaultFlowSF.gxi", "DefaultFlowSF.gxi",
                                            "DefaultFlow.fl",  "DefaultFlowFL.gxi", "DefaultFlow.sfl"};
    EXPECT_EQ(savedNames(), expected);
    ASSERT_EQ(saves.size(), expected.size());
    EXPECT_EQ(saves[0].status, "saving SF file");
    EXPECT_EQ(saves[0].position, 40);
    EXPECT_EQ(saves[1].status, "saving SF file");
    for (std::size_t i = 2; i < saves.size(); ++i)
    {
        EXPECT_EQ(saves[i].status, "saving Flow file") << saves[i].path;
        EXPECT_EQ(saves[i].position, 80) << saves[i].path;
    }
    EXPECT_EQ(status(), "ready");
    // The bar stays full after a successful build although the status is back to "ready".
    EXPECT_EQ(position(), 100);
}

TEST_F(wsFlowBuilderWindowTest, EditedNamePrefixesEveryFile)
{
    openBuilder();
    win32::setWindowText(builder.flowName()->handle(), "Track2");
    build(wsFlowBuilderWindow::kBuildRace);
    ASSERT_EQ(saves.size(), 6u);
    // Searching backwards from position 0 can match at the very start alone, so a result of 0
    // means the name begins with "Track2".
    for (const std::string& name : savedNames())
        EXPECT_EQ(name.rfind("Track2", 0), 0u) << name;
}

TEST_F(wsFlowBuilderWindowTest, LoadedSpeedMatrixIsReadNotWritten)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("korlan-flowwindow-sf-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    enFlowMap speeds;
    // Cells of 2.0, 8 by 6 of them, cover 16 x 12; the markers placed below, up to x 14 and z 5.5,
    // lie inside.
    speeds.allocate(2.0f, 8, 6);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 6; ++j)
            speeds.setValue(i, j, enFlowMap::kOpen);
    const std::string track = (folder / "track.sf").string();
    ASSERT_TRUE(flowWriteSfFile(track.c_str(), speeds));
    placeMarkers("RaceLine", {{2, 0, 5.5f}, {8, 0, 5.5f}, {14, 0, 5.5f}}); // the goal inside the file's 16 x 12
    openBuilder();
    win32::FileDialogRecorder dialogs;
    // Queued before the command, since the dialog is answered during runCommand.
    dialogs.queueChoice(track);
    builder.runCommand(wsFlowBuilderWindow::kLoadSpeedMatrix);
    ASSERT_EQ(dialogs.requests().size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].title, "Load SpeedFunction");
    ASSERT_EQ(dialogs.requests()[0].filters.size(), 1u);
    EXPECT_EQ(dialogs.requests()[0].filters[0].second, "*.sf");
    EXPECT_TRUE(builder.speedMatrixLoaded());
    EXPECT_EQ(win32::getWindowText(builder.speedMatrixFile()->handle()), track);
    EXPECT_TRUE(win32::isVisible(builder.speedMatrixFile()->handle()));
    EXPECT_FALSE(win32::isVisible(builder.deltaList()->handle()));

    build(wsFlowBuilderWindow::kBuildRace);
    // One save fewer than in a default build: the ".sf" is the input now and is not written. The
    // first picture goes beside the loaded file under its name, the second takes the flow's name.
    ASSERT_EQ(saves.size(), 5u);
    EXPECT_EQ(saves[0].path, (folder / "trackSF.gxi").string());
    EXPECT_EQ(flowWindowFileName(saves[1].path), "DefaultFlowSF.gxi");
    EXPECT_NE(saves[1].path, saves[0].path);
    for (const FlowWindowSave& save : saves)
        EXPECT_EQ(save.path.find(".sf\0", 0, 4), std::string::npos);

    // Gone meanwhile: the build fails and writes nothing.
    fs::remove(track);
    // Without this the five saves of the build before would still be counted.
    saves.clear();
    // The window still holds the path; the build fails because it goes back to the file and does
    // not rely on what the earlier build read.
    build(wsFlowBuilderWindow::kBuildRace);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(status(), "failed");
    fs::remove_all(folder);

    // Clearing brings the delta list back in place of the file name.
    builder.runCommand(wsFlowBuilderWindow::kClearSpeedMatrix);
    EXPECT_FALSE(builder.speedMatrixLoaded());
    EXPECT_TRUE(win32::isVisible(builder.deltaList()->handle()));
    EXPECT_FALSE(win32::isVisible(builder.speedMatrixFile()->handle()));
}

TEST_F(wsFlowBuilderWindowTest, CancelledDialogsChangeAndWriteNothing)
{
    openBuilder();
    win32::FileDialogRecorder dialogs;
    // One cancel for each of the two commands; the two requests counted below prove that both
    // dialogs were really asked for.
    dialogs.queueCancel();
    dialogs.queueCancel();
    builder.runCommand(wsFlowBuilderWindow::kLoadSpeedMatrix);
    builder.runCommand(wsFlowBuilderWindow::kConvert);
    EXPECT_EQ(dialogs.requests().size(), 2u);
    EXPECT_EQ(dialogs.requests()[1].title, "Load FlowFile To Convert");
    EXPECT_FALSE(builder.speedMatrixLoaded());
    EXPECT_TRUE(win32::isVisible(builder.deltaList()->handle()));
    EXPECT_TRUE(saves.empty());
}

TEST_F(wsFlowBuilderWindowTest, ReopeningForgetsTheSpeedMatrix)
{
    openBuilder();
    win32::FileDialogRecorder dialogs;
    // The test creates no file at this path: choosing it is enough here, as the matrix is
    // forgotten before a build could read it.
    dialogs.queueChoice("C:\\x\\track.sf");
    builder.runCommand(wsFlowBuilderWindow::kLoadSpeedMatrix);
    // Changed too, so that reopening has both the list and the loaded file to set back.
    builder.deltaList()->setSelection(3);
    // Closes the way the title bar does, through the window's own message, not by calling close.
    win32::sendMessage(builder.window().handle(), win32::message::systemCommand, win32::systemCommand::close, 0);
    EXPECT_FALSE(builder.isOpen());

    openBuilder();
    EXPECT_FALSE(builder.speedMatrixLoaded());
    EXPECT_TRUE(win32::isVisible(builder.deltaList()->handle()));
    int selected = -1;
    ASSERT_TRUE(builder.deltaList()->getSelection(selected));
    EXPECT_EQ(selected, wsFlowBuilderWindow::kDefaultDeltaEntry);
    build(wsFlowBuilderWindow::kBuildSimple);
    ASSERT_FALSE(saves.empty());
    // With a matrix still loaded the first save would have been the picture "trackSF.gxi", as in
    // the test above.
    EXPECT_EQ(flowWindowFileName(saves[0].path), "DefaultFlow.sf") << "built, not loaded";
}

TEST_F(wsFlowBuilderWindowTest, FailedWritesAndRefusedNamesEndFailed)
{
    openBuilder();
    // The save function now reports failure, which the build has to pass on to the status and the
    // log.
    savesSucceed = false;
    std::string log = build(wsFlowBuilderWindow::kBuildRally);
    EXPECT_EQ(status(), "failed");
    EXPECT_NE(log.find("Flow builder: can't write DefaultFlow\n"), std::string::npos) << log;

    // Saves succeed again, so the failure that follows can come from the name alone. It leads out
    // of the folder and is refused before any save is asked for.
    savesSucceed = true;
    saves.clear();
    win32::setWindowText(builder.flowName()->handle(), "..\\x");
    log = build(wsFlowBuilderWindow::kBuildSimple);
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(status(), "failed");
    EXPECT_NE(log.find("Flow builder: can't write ..\\x\n"), std::string::npos) << log;
}

// A scene without its race line builds a flow that leads nowhere: the
// build ends "failed" and asks for no file at all.
TEST_F(wsFlowBuilderWindowTest, ABuildWithoutARaceLineEndsFailedAndWritesNothing)
{
    openBuilder();
    // Takes away the markers SetUp placed; the landscape stays, so the race line is the one thing
    // lacking.
    enMarkerManager::instance().deleteList(enName("RaceLine"));
    const std::string log = build(wsFlowBuilderWindow::kBuildRace);
    EXPECT_EQ(status(), "failed");
    EXPECT_TRUE(saves.empty()) << "nothing written";
    EXPECT_NE(log.find("enFlowBuildSequence: no race line"), std::string::npos) << log;
}

TEST_F(wsFlowBuilderWindowTest, GreyedFileItemsDoNothing)
{
    openBuilder();
    for (int id : {wsFlowBuilderWindow::kNew, wsFlowBuilderWindow::kOpen, wsFlowBuilderWindow::kSave,
                   wsFlowBuilderWindow::kSaveAs})
        win32::sendMessage(builder.window().handle(), win32::message::command, static_cast<win32::WParam>(id), 0);
    EXPECT_TRUE(builder.isOpen());
    EXPECT_TRUE(saves.empty());
    EXPECT_EQ(status(), "ready");
    win32::sendMessage(builder.window().handle(), win32::message::command, wsFlowBuilderWindow::kClose, 0);
    EXPECT_FALSE(builder.isOpen());
}

// A readable ".fl" converts beside itself; a missing or damaged one converts
// nothing, and a good ".sfl" beside it stays.
TEST_F(wsFlowBuilderWindowTest, ConvertsAFlowFileBesideItAndNothingFromAnUnreadableOne)
{
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / ("korlan-flowwindow-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    enFlowGrid grid;
    grid.allocate(4.0f, 3, 2, 0.0f, 0.0f);
    ASSERT_TRUE(flowWriteFlFile((folder / "a.fl").string().c_str(), grid));
    // A good ".sfl" is put beside the file that will be damaged, to see that a failed conversion
    // leaves it alone.
    ASSERT_TRUE(flowWriteSflFile((folder / "damaged.sfl").string().c_str(), grid));
    fs::copy_file(folder / "a.fl", folder / "damaged.fl");
    // Half the length keeps the beginning of a proper file but not its end.
    fs::resize_file(folder / "damaged.fl", fs::file_size(folder / "damaged.fl") / 2);
    // Read before any conversion, to be compared byte for byte at the end.
    const std::string goodDirections = fileTest::readAll(folder / "damaged.sfl");

    openBuilder();
    {
        // The block ends this recorder before the loop makes its own.
        win32::FileDialogRecorder dialogs;
        dialogs.queueChoice((folder / "a.fl").string());
        builder.runCommand(wsFlowBuilderWindow::kConvert);
        // The file is on disk although the fixture's save function writes nothing, so a conversion
        // does not go through that function.
        EXPECT_TRUE(fs::exists(folder / "a.sfl"));
    }
    for (const char* name : {"missing.fl", "damaged.fl"})
    {
        SCOPED_TRACE(name);
        win32::FileDialogRecorder dialogs;
        dialogs.queueChoice((folder / name).string());
        const std::string log = build(wsFlowBuilderWindow::kConvert);
        EXPECT_EQ(status(), "failed");
        // On the second turn the status may still say "failed" from the first, so the log,
        // captured afresh and naming the file, is what tells the two failures apart.
        EXPECT_NE(log.find("Flow builder: can't read " + (folder / name).string() + "\n"), std::string::npos) << log;
    }
    EXPECT_FALSE(fs::exists(folder / "missing.sfl"));
    EXPECT_EQ(fileTest::readAll(folder / "damaged.sfl"), goodDirections);
    fs::remove_all(folder);
}

// The cast checks that the host made this kind of window; asking again has to give the same
// object.
TEST_F(wsFlowBuilderWindowTest, HostMakesOneFlowBuilder)
{
    wsEditorWindow* flow = wsEditor::instance().editor(wsEditorKind::FlowBuilder);
    ASSERT_NE(dynamic_cast<wsFlowBuilderWindow*>(flow), nullptr);
    EXPECT_EQ(wsEditor::instance().editor(wsEditorKind::FlowBuilder), flow);
}

} // namespace
