// The editor as a level designer leans on it, in the game started as
// `Korlan -editor -loadscene Demo` on a display of its own: dialogs closed
// while another thread keeps waking the loop are never named to the server
// again; the reset questions come up as boxes on the screen and their
// answers are obeyed; a save into a folder that is not there is refused in a
// box and loses neither the scene's name nor its edits; the Flow Builder
// takes the name typed into its field and refuses a scene without its race line.
#include "program/tests/display/KorlanEditorDisplay.h"

#include "core/broker/enBroker.h"
#include "editor/broker/wsBrokerDialogResources.h"
#include "editor/flow/wsFlowBuilderWindow.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarker.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enSceneManager.h"
#include "platform/sdl/Canvas.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBoxDialog.h"
#include "platform/win32/FileDialog.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Thread.h"
#include "tools/flowbuilder/speed/enFlowLandscape.h"

#include <atomic>
#include <optional>
#include <chrono>
#include <map>
#include <thread>

namespace
{

constexpr float kMarkedX = 123.0f;
constexpr int kWakePause = 1; // milliseconds between the other thread's posts
constexpr win32::Point kValueCheckBox{16 + 10, 120 + 9}; // a Bool's box in "Edit Broker Value"

// Whether a tree row reads as the name: a branch's text, or a leaf's before its "[type] [value]".
bool rowNames(const std::optional<std::string>& row, const std::string& name)
{
    return row && (*row == name || row->rfind(name + " [", 0) == 0);
}

// The place of a child among its parent's children in the tree; -1 when absent.
int childIndex(win32::WindowHandle tree, win32::TreeItem parent, const std::string& name)
{
    int index = 0;
    for (win32::TreeItem c = win32::treeFirstChild(tree, parent); c != 0; c = win32::treeNextSibling(tree, c), ++index)
        if (rowNames(win32::treeItemText(tree, c), name))
            return index;
    return -1;
}

win32::TreeItem childWithText(win32::WindowHandle tree, win32::TreeItem parent, const std::string& name)
{
    for (win32::TreeItem c = win32::treeFirstChild(tree, parent); c != 0; c = win32::treeNextSibling(tree, c))
        if (rowNames(win32::treeItemText(tree, c), name))
            return c;
    return 0;
}

// A tree row's expand box (or its text) at a depth, in the tree's top-level window.
win32::Point treePoint(win32::WindowHandle topLevel, win32::WindowHandle tree, int row, int depth, bool box)
{
    const win32::Point origin = win32::clientToScreen(topLevel, {0, 0});
    const win32::Point treeOrigin = win32::clientToScreen(tree, {0, 0});
    const int indent = win32::controlMetrics::treeIndent;
    const int x = box ? depth * indent + indent / 2 : (depth + 1) * indent + 8;
    return {treeOrigin.x - origin.x + x,
            treeOrigin.y - origin.y + row * win32::controlMetrics::rowHeight + win32::controlMetrics::rowHeight / 2};
}

// Whether the canvas shows the text anywhere, black in the system font: each
// glyph pixel black and every other pixel of the run's cells not black.
bool trustCanvasShows(const sdl::Canvas& canvas, const std::string& text)
{
    const win32::Size cell = win32::systemFontCell;
    const int width = static_cast<int>(text.size()) * cell.width;
    sdl::Canvas expected(width, cell.height, sdl::colour::white);
    expected.text({0, 0}, text, cell, sdl::colour::black);
    for (int top = 0; top + cell.height <= canvas.height(); ++top)
    {
        for (int left = 0; left + width <= canvas.width(); ++left)
        {
            bool same = true;
            for (int y = 0; y < cell.height && same; ++y)
                for (int x = 0; x < width && same; ++x)
                    same = (canvas.pixel(left + x, top + y) == sdl::colour::black) ==
                           (expected.pixel(x, y) == sdl::colour::black);
            if (same)
                return true;
        }
    }
    return false;
}

class KorlanEditorTrust : public KorlanEditorDisplay
{
protected:
    void startEditor()
    {
        m_setUp = setUpKorlanOnDemoData(m_folder.string(), kEggList, {}, {"-editor"});
        ASSERT_TRUE(m_setUp) << "the demo data or the game's set-up failed";
        ASSERT_TRUE(stepUntil([] { return carEgg() != nullptr; })) << "the demo scene did not load";
    }
    static win32::WindowHandle mainWindow() { return wsApplication::instance().getMainWindow().handle(); }

    void pressKey(win32::WindowHandle window, SDL_Keycode sym, SDL_Scancode scancode, bool inDialog = false)
    {
        push({pushedKey(true, sym, scancode, sdlId(window)), pushedKey(false, sym, scancode, sdlId(window))}, inDialog);
    }

    // A step for the message box the command brings up: its text read on the
    // picture, then the button of the answer clicked.
    win32::DialogScript::Step answerBox(const std::string& line, win32::MessageBoxAnswer answer, bool& seen)
    {
        return [this, line, answer, &seen](win32::WindowHandle box) {
            ASSERT_EQ(win32::dialogResourceId(box), win32::messageBoxDialog::resourceId) << "not a message box";
            for (int round = 0; round < 3; ++round)
                win32::pumpPending();
            const sdl::Canvas* canvas = m_display->canvas(box);
            ASSERT_NE(canvas, nullptr) << "the box is not on the display";
            seen = trustCanvasShows(*canvas, line);
            const win32::WindowHandle button = win32::findChildById(box, win32::messageBoxButtonId(answer));
            ASSERT_NE(button, win32::WindowHandle::None);
            click(box, middleOf(box, button), true);
        };
    }
};

TEST_F(KorlanEditorTrust, DialogsClosedWhileAnotherThreadWakesTheLoopAreNeverNamedAgain)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    // Another thread posts to the main window all along, as a log or a loader does.
    std::atomic<bool> done{false};
    const win32::WindowHandle main = mainWindow();
    win32::Thread poster;
    ASSERT_TRUE(poster.start([&] {
        while (!done)
        {
            win32::postMessage(main, win32::message::user + 9, 0, 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(kWakePause));
        }
    }));
    // Each dialog waits for the person's input as its loop does on a display.
    const auto waitAndAnswer = [&](win32::WindowHandle dialog, std::uint32_t button) {
        win32::Message m;
        for (int wait = 0; wait < 20 && win32::getMessage(m); ++wait)
            win32::dispatchMessage(m);
        const win32::WindowHandle answer = win32::findChildById(dialog, button);
        if (answer == win32::WindowHandle::None)
        {
            ADD_FAILURE() << "no button " << button;
            win32::endDialog(dialog, win32::idCancel); // a display would wait for it for ever
            return;
        }
        click(dialog, middleOf(dialog, answer), true);
    };

    // F6, Marker List > New List, OK in "Edit Name".
    pressKey(main, SDLK_F6, SDL_SCANCODE_F6);
    auto* markers = dynamic_cast<wsMarkerEditor*>(wsEditor::instance().editor(wsEditorKind::Marker));
    ASSERT_NE(markers, nullptr);
    ASSERT_TRUE(markers->isOpen()) << "F6 opens the Marker Editor";
    win32::DialogScript script;
    script.add([&](win32::WindowHandle dialog) { waitAndAnswer(dialog, win32::idOk); });
    choose(markers->window().handle(), "Marker &List", "&New List");
    EXPECT_TRUE(script.done()) << "no Edit Name dialog";
    for (int k = 0; k < 20; ++k)
        step();

    // F7, the DebugWindow branch opened, "Enabled" edited: unticked, Ok.
    pressKey(main, SDLK_F7, SDL_SCANCODE_F7);
    auto* broker = dynamic_cast<wsBrokerEditor*>(wsEditor::instance().editor(wsEditorKind::Broker));
    ASSERT_NE(broker, nullptr);
    ASSERT_TRUE(broker->isOpen()) << "F7 opens the Broker Editor";
    ASSERT_TRUE(enBroker::instance().getBool(enName("DebugWindow/Enabled")));
    const win32::WindowHandle brokerWindow = broker->window().handle();
    const win32::WindowHandle tree = broker->tree().handle();
    const win32::TreeItem root = win32::treeFirstRoot(tree);
    const int branch = 1 + childIndex(tree, root, "DebugWindow");
    ASSERT_GT(branch, 0) << "no DebugWindow branch";
    click(brokerWindow, treePoint(brokerWindow, tree, branch, 1, true));
    const win32::TreeItem debugWindow = childWithText(tree, root, "DebugWindow");
    const int leaf = branch + 1 + childIndex(tree, debugWindow, "Enabled");
    ASSERT_GT(leaf, branch) << "no Enabled leaf";
    script.add([&](win32::WindowHandle dialog) {
        click(dialog, kValueCheckBox, true);
        waitAndAnswer(dialog, wsBrokerDialogResources::kOk);
    });
    click(brokerWindow, treePoint(brokerWindow, tree, leaf, 2, false), false, 2);
    EXPECT_TRUE(script.done()) << "no Edit Broker Value dialog";
    for (int k = 0; k < 60; ++k)
    {
        step();
        std::this_thread::sleep_for(std::chrono::milliseconds(kWakePause));
    }
    done = true;
    poster.join();
    SDL_GetGlobalMouseState(nullptr, nullptr); // a round trip: an error the server sent is in by now
    win32::Message m;
    while (win32::peekMessage(m, win32::Peek::Remove))
        win32::dispatchMessage(m);
    EXPECT_TRUE(markers->isOpen()) << "the editor is still up";
    EXPECT_FALSE(enBroker::instance().getBool(enName("DebugWindow/Enabled"))) << "the untick was taken";
}

TEST_F(KorlanEditorTrust, ResetQuestionsComeUpOnTheScreenAndTheirAnswersAreObeyed)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    carEgg()->matrix3d.m[3][0] = kMarkedX; // an edit a reset would lose
    win32::DialogScript script;
    // Cancel first: nothing happens; then OK: the reset is done.
    bool seen = false;
    script.add(answerBox("Are you sure that you want to reset the scene?", win32::MessageBoxAnswer::Cancel, seen));
    chooseFromMain("&Scene", "&Reset...");
    EXPECT_TRUE(script.done()) << "no box for Scene > Reset...";
    EXPECT_TRUE(seen) << "the scene's question is not on the picture";
    ASSERT_NE(carEgg(), nullptr) << "Cancel reset the scene";
    EXPECT_EQ(carEgg()->matrix3d.m[3][0], kMarkedX);

    seen = false;
    script.add(answerBox("Are you sure that you want to reset the game?", win32::MessageBoxAnswer::Cancel, seen));
    chooseFromMain("&Game", "&Reset...");
    EXPECT_TRUE(script.done()) << "no box for Game > Reset...";
    EXPECT_TRUE(seen) << "the game's question is not on the picture";
    ASSERT_NE(carEgg(), nullptr) << "Cancel reset the game";
    EXPECT_EQ(carEgg()->matrix3d.m[3][0], kMarkedX);

    seen = false;
    script.add(answerBox("Are you sure that you want to reset the scene?", win32::MessageBoxAnswer::Ok, seen));
    chooseFromMain("&Scene", "&Reset...");
    EXPECT_TRUE(seen);
    EXPECT_EQ(carEgg(), nullptr) << "OK reset the scene: its eggs are gone";

    seen = false;
    script.add(answerBox("Are you sure that you want to reset the game?", win32::MessageBoxAnswer::Ok, seen));
    chooseFromMain("&Game", "&Reset...");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(stepUntil([] { return carEgg() != nullptr && carEgg()->matrix3d.m[3][0] != kMarkedX; }))
        << "OK reset the game: its start scene is loaded afresh";
}

TEST_F(KorlanEditorTrust, ASaveIntoAMissingFolderIsRefusedOnTheScreenAndLosesNothing)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    const enName before = enSceneManager::instance().getCurrentScene();
    carEgg()->matrix3d.m[3][0] = kMarkedX;
    win32::DialogScript script;

    // The save dialog itself refuses the name: its own box, then Cancel.
    bool dialogSaid = false;
    script.add([&](win32::WindowHandle dialog) {
        typeInto(dialog, "nosuchdir/inside.xml");
        click(dialog, middleOf(dialog, win32::findChildById(dialog, win32::idOk)), true);
        EXPECT_EQ(win32::dialogResourceId(dialog), win32::fileBrowser::resourceId) << "the dialog stays up";
        click(dialog, middleOf(dialog, win32::findChildById(dialog, win32::idCancel)), true);
    });
    script.add(answerBox("Path does not exist.", win32::MessageBoxAnswer::Ok, dialogSaid));
    chooseFromMain("&Scene", "Save &As...");
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(dialogSaid) << "the save dialog's refusal is not on the picture";
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), before);

    // A path chosen past the dialog (as another dialog may give it): the menu's own box.
    win32::FileDialogRecorder chosen;
    chosen.queueChoice((m_folder / "DataScene" / "nosuchdir" / "inside.xml").string());
    bool menuSaid = false;
    script.add(answerBox("Can't save scene - The folder of [DataScene/nosuchdir/inside.xml] does not exist",
                         win32::MessageBoxAnswer::Ok, menuSaid));
    chooseFromMain("&Scene", "Save &As...");
    EXPECT_TRUE(menuSaid) << "the refusal is not on the picture";
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), before) << "the scene keeps its name";
    for (int k = 0; k < 30; ++k)
        step();
    EXPECT_FALSE(std::filesystem::exists(m_folder / "DataScene" / "nosuchdir"));

    // Save and Reload: the scene comes back from its own file with the edit.
    chooseFromMain("&Scene", "&Save");
    for (int k = 0; k < 30; ++k)
        step();
    chooseFromMain("&Scene", "Re&load");
    ASSERT_TRUE(stepUntil([] { return carEgg() != nullptr && carEgg()->matrix3d.m[3][0] == kMarkedX; }))
        << "Reload lost the edit";
    EXPECT_EQ(enSceneManager::instance().getCurrentScene(), before);
}

TEST_F(KorlanEditorTrust, TheFlowBuilderTakesATypedNameAndRefusesASceneWithoutARaceLine)
{
    ASSERT_NO_FATAL_FAILURE(startEditor());
    auto* builder = dynamic_cast<wsFlowBuilderWindow*>(wsEditor::instance().editor(wsEditorKind::FlowBuilder));
    ASSERT_NE(builder, nullptr);
    chooseFromMain("&Editors", "&Flow Builder");
    ASSERT_TRUE(builder->isOpen());
    const win32::WindowHandle window = builder->window().handle();
    const win32::WindowHandle field = builder->flowName()->handle();

    // The name typed by keys into its field, as a person types it.
    click(window, middleOf(window, field));
    std::vector<SDL_Event> keys;
    for (int i = 0; i < 16; ++i)
    {
        keys.push_back(pushedKey(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, sdlId(window)));
        keys.push_back(pushedKey(false, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, sdlId(window)));
    }
    for (char c : std::string("Typed"))
        keys.push_back(pushedText(c, sdlId(window)));
    push(keys);
    EXPECT_EQ(win32::getWindowText(field), "Typed");

    // The demo's ground serves as the landscape, a race line laid across it:
    // the build writes its files under the typed name.
    enEntity* ground = enEntityManager::instance().findEntity(enName("Ground"));
    ASSERT_NE(ground, nullptr);
    ground->setName(enName(enFlowLandscape::kEntityName));
    geF3v low, high;
    ASSERT_TRUE(enFlowLandscape::boxOf(ground, low, high));
    enMarkerList* raceLine = enMarkerManager::instance().createList(enName("RaceLine"));
    for (float along : {0.3f, 0.5f, 0.7f})
    {
        enMarker marker;
        marker.setPosition(low.x + (high.x - low.x) * along, high.y, (low.z + high.z) / 2);
        raceLine->append(marker);
    }
    {
        enLogCapture quiet;
        choose(window, "&Build", "&Race Game");
    }
    EXPECT_EQ(win32::getWindowText(builder->statusText()->handle()), "ready");
    const std::filesystem::path scenes = m_folder / "DataScene";
    std::map<std::string, std::uintmax_t> written;
    for (const char* name : {"Typed.sf", "Typed.fl", "Typed.sfl", "TypedSF.gxi", "TypedFL.gxi"})
    {
        ASSERT_TRUE(std::filesystem::exists(scenes / name)) << name << ": the typed name names the files";
        written[name] = std::filesystem::file_size(scenes / name);
        std::filesystem::remove(scenes / name);
    }

    // No race line in the scene: the build ends "failed" and writes nothing.
    enMarkerManager::instance().deleteList(enName("RaceLine"));
    {
        enLogCapture log;
        choose(window, "&Build", "&Race Game");
        EXPECT_NE(log.text().find("enFlowBuildSequence: no race line"), std::string::npos) << log.text();
    }
    EXPECT_EQ(win32::getWindowText(builder->statusText()->handle()), "failed");
    for (const auto& [name, size] : written)
        EXPECT_FALSE(std::filesystem::exists(scenes / name)) << name;
    for (int round = 0; round < 3; ++round)
        win32::pumpPending();
    const sdl::Canvas* canvas = m_display->canvas(window);
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(trustCanvasShows(*canvas, "failed")) << "the status on the picture";
}

} // namespace
