/*
 * Drives wsApplication through setup, its frame loop and shutdown, and compares the events its
 * parts leave in one shared trace. The setup tests make one step fail at a time and check that the
 * steps already done are undone, from the failing event to the end of the trace. The loop tests
 * act from inside a step through the game's hook and count the steps until the loop ends. The
 * language tests need no setup: they write registry values and check the number handed to the text
 * part. Menus are off unless a test enables them, which decides whether there is a main window and
 * where the log goes.
 */
#include "framework/app/wsApplication.h"

#include "core/files/enASyncFileQueue.h"
#include "core/files/enDataFolders.h"
#include "framework/app/tests/wsApplicationFixture.h"
#include "platform/win32/QuitRequest.h"
#include "platform/win32/Registry.h"
#include "platform/win32/Window.h"

#include <csignal>

using appTest::ApplicationTest;
using appTest::Trace;

namespace
{

// Shared by the main window and the debug window, which adds scroll bars to it.
constexpr std::uint32_t kFramedStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;

// The end of the undo for every failure after the flow loader is made. The debug window closes
// while it is still the log's sink, and the sink is cleared before the main window is destroyed.
const Trace kUndoAfterRenderWindow = {
    "flow loader deleted",
    "debug window closed (the log's sink)",
    "main window destroyed (no log sink)",
};

// The head is taken by value, so it can be extended without touching the caller's list.
Trace join(Trace head, const Trace& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

} // namespace

TEST_F(ApplicationTest, SetupRunsItsStepsInOrder)
{
    enableMenus();
    ASSERT_TRUE(application->setup());
    // The whole trace is compared, so a step that is added, lost or moved fails here.
    EXPECT_EQ(parts.trace, (Trace{
                               "language 0",
                               "save groups declared",
                               "menu bar built",
                               "debug window opened",
                               "debug window centred",
                               "flow loader made",
                               "windowed layout",
                               "display settings read",
                               "graphics init",
                               "video window set",
                               "input init",
                               "sound init",
                               "network startup",
                               "game started",
                               "start scene",
                           }));

    wsWindow& main = application->getMainWindow();
    EXPECT_EQ(win32::getWindowText(main.handle()), "Test Title");
    // The main window's client area is larger than the 640 by 480 of the render window inside it.
    EXPECT_EQ(main.getClientSize(), (win32::Size{800, 650}));
    EXPECT_TRUE(win32::isVisible(main.handle()));
    // Masked, because the window may carry further style bits, such as the one for being visible.
    EXPECT_EQ(win32::getStyle(main.handle()) & kFramedStyle, kFramedStyle);

    wsWindow& render = application->getRenderHost().getWindow();
    EXPECT_EQ(win32::getParent(render.handle()), main.handle());
    EXPECT_EQ(parts.renderClientAtInit, (win32::Size{640, 480}));
    EXPECT_TRUE(win32::isVisible(render.handle()));

    EXPECT_EQ(parts.debugWindow.openedStyle, kFramedStyle | win32::style::hScroll | win32::style::vScroll);
    EXPECT_FALSE(parts.debugWindow.openedClosable);
    EXPECT_EQ(enLog::getSink(), &parts.debugWindow);
    const enDataFolders& folders = enDataFolders::instance();
    // Compared whole: the line with the folders is all that reaches the debug window during setup,
    // and it must be logged after the window opens, as earlier text is dropped.
    EXPECT_EQ(parts.debugWindow.log, std::string("Root [") + folders.getRootPath() + "] Graphics [" +
                                         folders.getGxPath() + "] Audio [" + folders.getAudioPath() + "]\n");
    EXPECT_NE(enServiceSlot<enFlowDataService>::instance().get(), nullptr);
}

// The one failure whose undo stops the video; those of the later steps expect no such event.
TEST_F(ApplicationTest, InputFailureUndoesEverySetupStepInReverse)
{
    enableMenus();
    parts.inputStarts = false;
    EXPECT_FALSE(application->setup());
    EXPECT_EQ(appTest::from(parts.trace, "input init"), join({
                                                                 "input init",
                                                                 "video stop",
                                                                 "graphics shutdown",
                                                                 "render window destroyed",
                                                             },
                                                             kUndoAfterRenderWindow));
    // A failed setup must leave nothing behind: no sink that points to a closed window, no loader
    // in the slot and no window handles.
    EXPECT_EQ(enLog::getSink(), nullptr);
    EXPECT_EQ(enServiceSlot<enFlowDataService>::instance().get(), nullptr);
    EXPECT_EQ(application->getMainWindow().handle(), win32::WindowHandle::None);
    EXPECT_EQ(application->getRenderHost().getWindow().handle(), win32::WindowHandle::None);
}

// A part whose own start failed is not shut down. A graphics failure has no "graphics shutdown",
// while a failed game start begins its undo with "network shutdown".
TEST_F(ApplicationTest, EachLaterFailureUndoesWhatWasDone)
{
    struct Case
    {
        const char* name;
        std::function<void(appTest::Parts&)> fail;
        // Begins with the event of the failing step itself, which is also where the comparison
        // starts in the trace.
        Trace fromFailure;
    };
    const std::vector<Case> cases = {
        {"graphics", [](appTest::Parts& p) { p.graphicsStarts = false; },
         join({"graphics init", "render window destroyed"}, kUndoAfterRenderWindow)},
        {"video", [](appTest::Parts& p) { p.videoStarts = false; },
         join({"video window set", "graphics shutdown", "render window destroyed"}, kUndoAfterRenderWindow)},
        {"network", [](appTest::Parts& p) { p.networkStarts = false; },
         join({"network startup", "sound shutdown", "input shutdown", "graphics shutdown", "render window destroyed"},
              kUndoAfterRenderWindow)},
        {"game start", [](appTest::Parts& p) { p.game.startResult = false; },
         join({"game started", "network shutdown", "sound shutdown", "input shutdown", "graphics shutdown",
               "render window destroyed"},
              kUndoAfterRenderWindow)},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // New parts for each case, so neither the trace nor a failure flag carries over to the
        // next.
        appTest::Parts fresh;
        fresh.install();
        win32::DisplayBackend* previous = win32::setDisplayBackend(&fresh.display);
        enableMenus();
        test.fail(fresh);
        {
            // This block ends the application before the display is put back and before the parts
            // it used are gone.
            wsApplication app;
            EXPECT_FALSE(app.setup());
            EXPECT_EQ(appTest::from(fresh.trace, test.fromFailure.front()), test.fromFailure);
            EXPECT_EQ(enLog::getSink(), nullptr);
        }
        win32::setDisplayBackend(previous);
    }
    // The parts installed last belonged to the final case and ended with the loop, so the
    // fixture's own go back in before anything uses them.
    parts.install();
}

TEST_F(ApplicationTest, RenderWindowRefusedUndoesFromTheFlowLoader)
{
    enableMenus();
    // The main window is made first; the render window is the next.
    struct RefuseSecond : appTest::TraceMenus
    {
        using TraceMenus::TraceMenus;
        appTest::TraceDisplay* display = nullptr;
        void buildMenuBar(wsApplication& app) override
        {
            // Keeps the usual event in the trace; the override only adds the refusal.
            TraceMenus::buildMenuBar(app);
            // Set here because the main window already exists. The debug window of these tests
            // makes no real window, so the next creation, and the one refused, is the render
            // window.
            display->refusals = 1;
        }
    } menus(parts.trace);
    menus.display = &parts.display;
    wsSubsystems::instance().install(&menus);
    EXPECT_FALSE(application->setup());
    // No "render window destroyed" is expected, since a refused window was never made.
    EXPECT_EQ(appTest::from(parts.trace, "flow loader made"), join({"flow loader made"}, kUndoAfterRenderWindow));
    EXPECT_FALSE(appTest::contains(parts.trace, "graphics init"));
}

TEST_F(ApplicationTest, MainWindowRefusedEndsSetupAtOnce)
{
    enableMenus();
    // The first window asked for is the main window, so this refuses that one.
    parts.display.refusals = 1;
    EXPECT_FALSE(application->setup());
    // The language and the save groups are handled before any window is made, and they have no
    // undo.
    EXPECT_EQ(parts.trace, (Trace{"language 0", "save groups declared"}));
}

TEST_F(ApplicationTest, DebugWindowFailureDestroysTheMainWindow)
{
    enableMenus();
    parts.debugWindowOpens = false;
    EXPECT_FALSE(application->setup());
    // The debug window is not closed, as it never opened. The main window's event lacks "(no log
    // sink)", so the log still has a sink at that point.
    EXPECT_EQ(appTest::from(parts.trace, "debug window opened"),
              (Trace{"debug window opened", "main window destroyed"}));
    EXPECT_EQ(application->getMainWindow().handle(), win32::WindowHandle::None);
}

// Sound is the one device that setup can do without: it logs a warning and goes on to the first
// scene.
TEST_F(ApplicationTest, SoundFailureOnlyWarns)
{
    parts.soundStarts = false;
    ASSERT_TRUE(application->setup());
    // Menus are off here, so the warning goes to the debugger's output and not to a debug window.
    EXPECT_NE(debugOutput.joined().find("Warning - Direct Sound failed to initialise - skipping it\n"),
              std::string::npos);
    EXPECT_TRUE(appTest::contains(parts.trace, "start scene"));
}

TEST_F(ApplicationTest, WithoutMenusNoMainOrDebugWindowAndTheLogGoesToTheDebugger)
{
    ASSERT_TRUE(application->setup());
    EXPECT_EQ(application->getMainWindow().handle(), win32::WindowHandle::None);
    EXPECT_FALSE(appTest::contains(parts.trace, "debug window opened"));
    EXPECT_FALSE(appTest::contains(parts.trace, "menu bar built"));
    // The windowed layout depends on the fullscreen setting and not on the menus, so it is still
    // done.
    EXPECT_TRUE(appTest::contains(parts.trace, "windowed layout"));
    const win32::WindowHandle render = application->getRenderHost().getWindow().handle();
    // With no main window to sit in, the render window stands by itself, at the same client size.
    EXPECT_EQ(win32::getParent(render), win32::WindowHandle::None);
    EXPECT_EQ(parts.renderClientAtInit, (win32::Size{640, 480}));
    EXPECT_NE(debugOutput.joined().find("Root ["), std::string::npos);
    EXPECT_EQ(parts.debugWindow.log, "");
}

TEST_F(ApplicationTest, FullscreenSkipsTheWindowedLayout)
{
    enBroker::instance().setBool(enName("DirectX/Mode/Fullscreen"), true);
    ASSERT_TRUE(application->setup());
    EXPECT_FALSE(appTest::contains(parts.trace, "windowed layout"));
}

// The order is not that of a failed setup: the debug window closes first, so both windows go
// without a log sink, and the network stops last.
TEST_F(ApplicationTest, ShutdownUndoesSetupAndStopsTheNetwork)
{
    enableMenus();
    ASSERT_TRUE(application->setup());
    // Drops the events of setup, so that the comparison covers shutdown alone.
    parts.trace.clear();
    application->shutdown();
    EXPECT_EQ(parts.trace, (Trace{
                               "debug window closed (the log's sink)",
                               "sound shutdown",
                               "input shutdown",
                               "graphics shutdown",
                               "render window destroyed (no log sink)",
                               "editors hidden",
                               "game hook shut down",
                               "main window destroyed (no log sink)",
                               "network shutdown",
                           }));
    EXPECT_EQ(enLog::getSink(), nullptr);
}

TEST_F(ApplicationTest, OneStepRunsInOrderAndGameQuitEndsTheLoop)
{
    // A read asked for in the first step shows when the file queue runs.
    struct TracedRead : enASyncFile
    {
        explicit TracedRead(Trace& trace) : trace(trace) {}
        // Called when the queue takes up the job, so the event marks the queue's place in the
        // frame even though the file does not exist.
        void onBegin() override { trace.push_back("file queue"); }
        Trace& trace;
    };
    ASSERT_TRUE(application->setup());
    int steps = 0;
    // Asks for the read in the first step and for the quit in the third. The count must stay at 3,
    // so no further step begins after the quit.
    parts.game.onStep = [&] {
        if (++steps == 1)
            (new TracedRead(parts.trace))->requestRead(enName("DataGame/NoSuchFile.xml"), false, false);
        if (steps == 3)
            enBroker::instance().setBool(enName("Game/Quit"), true);
    };
    parts.trace.clear();
    application->run();
    enASyncFileQueue::instance().deleteFinished(); // the stand-in services delete no jobs
    EXPECT_EQ(steps, 3);
    const Trace oneStep = {"input update", "step services", "entities ticked", "post-step services",
                           "particles",    "sound update",  "video update",    "file queue"};
    // Guards the range taken below, which would run past the end of a shorter trace.
    ASSERT_GE(parts.trace.size(), oneStep.size());
    // Only the first step is compared, because the later ones have no read to trace.
    EXPECT_EQ(Trace(parts.trace.begin(), parts.trace.begin() + static_cast<long>(oneStep.size())), oneStep);
    const std::string log = debugOutput.joined();
    const std::size_t settings = log.find("devCfg:: settings...\n");
    ASSERT_NE(settings, std::string::npos);
    // A missing text gives npos, the largest value, which would pass this comparison; the next
    // check rules that out.
    EXPECT_LT(settings, log.find("Resetting real-time\n"));
    EXPECT_NE(log.find("Resetting real-time\n"), std::string::npos);
    // Shows that the loop ended by the quit from the third step and not by the fixture's frame
    // limit.
    EXPECT_LT(frames, kFrameLimit);
}

TEST_F(ApplicationTest, QuitSignalSetsGameQuitOnTheMainThread)
{
    ASSERT_TRUE(application->setup());
    // A request left from earlier would end the loop before the second step.
    win32::clearQuitRequest();
    ASSERT_TRUE(win32::installQuitRequestHandler());
    int steps = 0;
    parts.game.onStep = [&] {
        // The signal is raised inside the second step and its handler has run when raise returns.
        // The loop must then turn the request into Game/Quit before a third step starts.
        if (++steps == 2)
            std::raise(SIGTERM);
    };
    application->run();
    EXPECT_EQ(steps, 2);
    EXPECT_TRUE(enBroker::instance().getBool(enName("Game/Quit")));
    // The request belongs to the whole process, so it is cleared for the tests that follow.
    win32::clearQuitRequest();
    std::signal(SIGINT, SIG_DFL);
}

TEST_F(ApplicationTest, QuitMessageEndsTheLoop)
{
    ASSERT_TRUE(application->setup());
    int steps = 0;
    parts.game.onStep = [&] {
        // Posted during the first step and met when the loop next reads its messages, so a second
        // step never starts.
        if (++steps == 1)
            win32::postQuitMessage(0);
    };
    application->run();
    EXPECT_EQ(steps, 1);
}

TEST_F(ApplicationTest, SceneLoadedReopensTheEditorsAndRaisesTheMainWindow)
{
    enableMenus();
    ASSERT_TRUE(application->setup());
    parts.trace.clear();
    application->onSceneLoaded();
    EXPECT_EQ(parts.trace, Trace{"editors reopened"});
    // Reopened editors could lie over the main window, so it must be in front once they are back.
    EXPECT_EQ(win32::getForegroundWindow(), application->getMainWindow().handle());
}

TEST_F(ApplicationTest, LanguageFromTheRegistry)
{
    struct Case
    {
        const char* name;
        const char* productName; // null: no "Product Name" value
        const char* languageKey;
        std::string language;
        int expected;
    };
    // Names are matched exactly, and whatever is not in the table gives 0, just as English does.
    // Of the two cases with another product, the first stores French under that product's key and
    // gets 2; the last stores it under the default key, which is then not read, and gets 0.
    const std::vector<Case> cases = {
        {"nothing stored", nullptr, nullptr, "", 0},
        {"German", nullptr, "SOFTWARE\\Tamsor\\Korlan", "German", 1},
        {"german in lower case", nullptr, "SOFTWARE\\Tamsor\\Korlan", "german", 0},
        {"Portuguese", nullptr, "SOFTWARE\\Tamsor\\Korlan", "Portuguese", 5},
        {"unknown", nullptr, "SOFTWARE\\Tamsor\\Korlan", "Klingon", 0},
        {"260 characters", nullptr, "SOFTWARE\\Tamsor\\Korlan", std::string(260, 'x'), 0},
        {"too long", nullptr, "SOFTWARE\\Tamsor\\Korlan", std::string(300, 'x'), 0},
        {"another product", "Other", "SOFTWARE\\Tamsor\\Other", "French", 2},
        {"another product, language under Korlan", "Other", "SOFTWARE\\Tamsor\\Korlan", "French", 0},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Each case starts from an empty registry, so no product name or language is left from the
        // one before.
        std::filesystem::remove(win32::registryFilePath());
        // The product name is stored under the default key, whichever product it names; its value
        // decides which key the language is read from.
        if (test.productName)
            win32::registryWriteText("SOFTWARE\\Tamsor\\Korlan", "Product Name", test.productName);
        if (test.languageKey)
            win32::registryWriteText(test.languageKey, "Language", test.language);
        parts.languages.clear();
        application->readLanguage();
        // Compares the whole list, so the language must be set exactly once, also when nothing is
        // stored.
        EXPECT_EQ(parts.languages, std::vector<int>{test.expected});
    }
}

TEST(wsApplicationNames, ProductKeyAndLanguageTable)
{
    EXPECT_EQ(wsApplication::productKeyPath("Korlan"), "SOFTWARE\\Tamsor\\Korlan");
    // A name's place in this list is its number, so Italian must give 3.
    const char* names[] = {"English", "German", "French", "Italian", "Spanish", "Portuguese"};
    for (int number = 0; number < 6; ++number)
        EXPECT_EQ(wsApplication::languageNumber(names[number]), number);
    // Upper case does not match German's 1 and falls back to 0, as an empty name does.
    EXPECT_EQ(wsApplication::languageNumber("GERMAN"), 0);
    EXPECT_EQ(wsApplication::languageNumber(""), 0);
}
