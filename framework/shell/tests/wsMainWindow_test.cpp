/*
 * Checks the main window's menu bar, command routing, editor handling and window layout against a
 * fake host that writes what it is asked into a journal. A command arrives either as a window
 * message or by a direct call, and the tests compare the journal, the menu and the recorded boxes
 * with what that id should cause. The window is made with the main-window object as its handler,
 * so painting and closing run through the same code. Posted messages and the quit message are seen
 * only when the queue is drained. Layout tests build on the same fixture and add a render and a
 * debug window.
 */
#include "framework/shell/wsMainWindow.h"

#include "core/broker/enBroker.h"
#include "core/text/enCommandLine.h"
#include "core/tests/enLogCapture.h"
#include "framework/debug/enCommandManager.h"
#include "framework/shell/tests/wsMenuText.h"
#include "framework/shell/wsMessagePump.h"
#include "framework/shell/wsWindow.h"
#include "platform/win32/HeadlessDisplay.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

using win32::HeadlessDisplay;

constexpr std::uint32_t kMainFrameStyle =
    win32::style::overlappedWindow | win32::style::clipChildren | win32::style::clipSiblings;

// Stands in for an editor window without making one. Opening succeeds each time, and both opening
// and closing are noted under the editor's name, so the journal also shows their order.
class FakeEditor : public wsEditorWindow
{
public:
    FakeEditor(std::vector<std::string>& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}

    bool open(wsWindow& parent) override
    {
        m_journal.push_back("open " + m_name);
        parentSeen = &parent;
        m_open = true;
        return true;
    }
    bool isOpen() const override { return m_open; }
    void close() override
    {
        m_journal.push_back("close " + m_name);
        m_open = false;
    }

    // Stays set after close, so a test can still ask which window the editor was last opened over.
    wsWindow* parentSeen = nullptr;

private:
    std::vector<std::string>& m_journal;
    std::string m_name;
    bool m_open = false;
};

// Runs nothing; tells the journal it ran.
class NoteCmd : public wsMainCmd
{
public:
    // Keeps a reference to the host's journal, so the command must not outlive the host; the
    // fixture clears the command manager for this reason.
    NoteCmd(const char* name, std::vector<std::string>& journal) : wsMainCmd(name), m_journal(journal) {}
    bool run() override
    {
        m_journal.push_back(std::string("run ") + getName());
        return true;
    }

private:
    std::vector<std::string>& m_journal;
};

// Answers the main window's questions from plain fields that a test sets, and notes its requests
// in one journal, so that the order between editors, commands and host calls can be compared as
// well.
class FakeHost : public wsMainWindowHost
{
public:
    wsWindow* renderWindow() override { return render; }
    wsWindow* debugWindow() override { return debug; }
    bool gameWantsMenus() override { return wantsMenus; }
    void bodge(int number) override { journal.push_back("bodge " + std::to_string(number)); }
    void timeSmootherSelfTest() override { journal.push_back("smoother self test"); }
    void resetGame() override { journal.push_back("reset game"); }
    // Throws for a kind missing from the map, so a new kind needs an entry there before a test can
    // use it.
    wsEditorWindow* editor(wsEditorKind kind) override { return &editors.at(kind); }
    int treeEditorCount() override { return treeEditors; }
    void bringTreeEditorToFront(int index) override { journal.push_back("front " + std::to_string(index)); }
    void createToolWindow(wsWindow& parent) override
    {
        journal.push_back("tool window");
        toolParent = &parent;
        // Counts the new window as open, which lets the limit test run from 9 to 10 without a real
        // window.
        ++treeEditors;
    }
    std::unique_ptr<wsMainCmd> makeCommand(const char* className, int variant) override
    {
        // Noted apart from the run, so a command that was made but not run shows up as a missing
        // second line.
        journal.push_back(std::string("make ") + className + " " + std::to_string(variant));
        return std::make_unique<NoteCmd>(className, journal);
    }
    // Kept out of the journal, because ids reach this call whatever else they do and would
    // otherwise appear in the exact journal comparisons.
    void sceneFileCommand(int id) override { sceneIds.push_back(id); }

    // Declared before the editors, which hold references to it, so that it is constructed first
    // and destroyed last.
    std::vector<std::string> journal;
    std::map<wsEditorKind, FakeEditor> editors{
        {wsEditorKind::Marker, FakeEditor(journal, "marker")},
        {wsEditorKind::Particle, FakeEditor(journal, "particle")},
        {wsEditorKind::Broker, FakeEditor(journal, "broker")},
        {wsEditorKind::Egg, FakeEditor(journal, "egg")},
        {wsEditorKind::FlowBuilder, FakeEditor(journal, "flow builder")},
    };
    wsWindow* render = nullptr;
    wsWindow* debug = nullptr;
    wsWindow* toolParent = nullptr;
    bool wantsMenus = true;
    // Serves both as the count the limit is tested against and as the number of tree-editor items
    // in the menu.
    int treeEditors = 0;
    std::vector<int> sceneIds;
};

// Fixture with a real window object on the headless display, its messages handled by the
// main-window object under test.
class wsMainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_previous = win32::setDisplayBackend(&display);
        enBroker::instance().setBool(kMenusEnabled, true);
        ASSERT_TRUE(window.create(&main, nullptr, kMainFrameStyle));
        window.show();
        // The first paint rebuilds the menu bar. Running the waiting messages and then clearing
        // the display's record lets each test count its bar builds from zero.
        drain();
        display.clear();
    }
    void TearDown() override
    {
        window.destroy();
        // Takes what the destroyed window and the test left in the queue, a quit message included,
        // so that the next test starts with none.
        drain();
        enBroker::instance().clearEntry(kMenusEnabled);
        // The manager keeps the commands it ran, and these refer to the journal of this test's
        // host, so they have to go before the host does.
        enCommandManager::instance().clear();
        win32::setDisplayBackend(m_previous);
    }

    // Takes every waiting message, quit included; true when the quit message was among them.
    static bool drain()
    {
        bool quit = false;
        // Goes on past a quit message instead of stopping there, so two quits in the queue are
        // taken by one call.
        while (!wsMessagePump::instance().pump())
            quit = true;
        return quit;
    }

    std::string shownMenu() const { return menuText(win32::getMenu(window.handle())); }
    // Counts how often the bar was set on this window, which tells a rebuild from an unchanged bar
    // with the same text.
    int menuBuilds() const { return display.count(HeadlessDisplay::Event::MenuChanged, window.handle()); }

    const enName kMenusEnabled{"Menues/Enabled"};
    HeadlessDisplay display;
    wsWindow window;
    FakeHost host;
    wsMainWindow main{window, host};

private:
    win32::DisplayBackend* m_previous = nullptr;
};

// Every command id a menu item sends, popups walked through.
void collectMenuIds(win32::MenuHandle menu, std::vector<int>& ids)
{
    for (int i = 0; i < win32::getMenuItemCount(menu); ++i)
    {
        const auto item = win32::getMenuItem(menu, i);
        // Popup entries lead to further items and separators send nothing, so only the remaining
        // entries give an id.
        if (item->flags & win32::menuFlag::popup)
            collectMenuIds(item->popup, ids);
        else if (!(item->flags & win32::menuFlag::separator))
            ids.push_back(static_cast<int>(item->id));
    }
}

TEST_F(wsMainWindowTest, TheMenuBarIsTheGamePopupThenTheFilesEditorsAndDebugCommands)
{
    main.buildMenuBar();
    const win32::MenuHandle bar = win32::getMenu(window.handle());
    std::vector<std::string> titles;
    // Only the titles of the bar itself are gathered here; the items below them are checked by id.
    for (int i = 0; i < win32::getMenuItemCount(bar); ++i)
        titles.push_back(win32::getMenuItem(bar, i)->text);
    EXPECT_EQ(titles, (std::vector<std::string>{"&Game", "&Files", "&Editors", "&Debug"}))
        << "the scene popup is the editor's, absent here";
    EXPECT_EQ(menuText(bar).rfind("&Game{&Reset...(50), -, E&xit(47)}, ", 0), 0u) << menuText(bar);

    // Every command of the table that does something has an item.
    std::vector<int> ids;
    collectMenuIds(bar, ids);
    // Checks that these ids are present and lets others be there too. Left out, for example, are
    // 35, 36 and 38, which have no effect in the command test below, and 25, 33 and 34, which ask
    // for the same bodges as 18, 19 and 20.
    for (int id : {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 23, 24,
                   26, 27, 28, 29, 30, 31, 32, 37, 39, 40, 41, 42, 46, 47, 48, 49, 50, 51, 52, 53,
                   54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 74, 87, 88})
        EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << "no item for command " << id;

    // The open tree editors follow, by number.
    host.treeEditors = 2;
    // The items are made from the count at the time of building, so the new number shows only
    // after a rebuild.
    main.buildMenuBar();
    ids.clear();
    collectMenuIds(win32::getMenu(window.handle()), ids);
    // Tree editor n has the id 64 + n, so two open editors give 64 and 65, and 66 would be a
    // third.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 64), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 65), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), 66), 0);
}

// An editor's key, given to any window, reaches the main window as its command.
TEST_F(wsMainWindowTest, TheEditorsKeysSendTheirCommandsFromAnyWindow)
{
    main.buildMenuBar();
    wsWindow other;
    // Made without a handler, so a command that arrives cannot have come through this window's own
    // code.
    ASSERT_TRUE(other.create(nullptr, nullptr, kMainFrameStyle));
    struct Key
    {
        win32::WParam key;
        const char* opened;
    };
    // Function keys are numbered in sequence, so f1 + 4 is F5 and the row runs from F5 to F8.
    for (const Key& k : {Key{win32::key::f1 + 4, "open egg"}, Key{win32::key::f1 + 5, "open marker"},
                         Key{win32::key::f1 + 6, "open broker"}, Key{win32::key::f1 + 7, "open particle"}})
    {
        SCOPED_TRACE(k.opened);
        host.journal.clear();
        // Posted and not sent: a sent message would go straight to the window and pass by the
        // pump, where the key has to be caught.
        win32::postMessage(other.handle(), win32::message::keyDown, k.key, win32::keyState::once);
        // The same key marked as already down, which is what Windows sends while a key is held.
        win32::postMessage(other.handle(), win32::message::keyDown, k.key, win32::keyState::once | win32::keyState::wasDown);
        drain();
        EXPECT_EQ(host.journal, std::vector<std::string>{k.opened}) << "once, not again for the repeat";
    }
    host.journal.clear();
    win32::postMessage(other.handle(), win32::message::keyDown, win32::key::f1, win32::keyState::once);
    drain();
    EXPECT_TRUE(host.journal.empty()) << "F1 stays the game's";
    other.destroy();
}

// "-editor" turns the menus on for the run without writing "Menues/Enabled".
TEST_F(wsMainWindowTest, TheEditorSwitchTurnsTheMenusOnForTheRunOnly)
{
    // Removed so that the switch alone can turn the menus on.
    enBroker::instance().clearEntry(kMenusEnabled);
    enCommandLine& arguments = enCommandLine::instance();
    arguments.clear();
    EXPECT_FALSE(wsMainWindow::menusEnabled());
    // The switch counts alone and also behind another option with its own argument.
    for (const std::vector<const char*>& line :
         {std::vector<const char*>{"-editor"}, std::vector<const char*>{"-loadscene", "Demo", "-editor"}})
    {
        arguments.clear();
        for (const char* argument : line)
            arguments.add(argument);
        EXPECT_TRUE(wsMainWindow::menusEnabled());
    }
    main.buildMenuBar();
    EXPECT_NE(win32::getMenu(window.handle()), win32::MenuHandle::None);
    // Still undefined after a bar was built, so the switch cannot end up in a saved broker.
    EXPECT_FALSE(enBroker::instance().isDefined(kMenusEnabled));
    // The command line is shared by the process; a switch left in it would turn the menus on in
    // later tests.
    arguments.clear();
}

TEST_F(wsMainWindowTest, NoBarUnlessMenusAreEnabledAndTheGameWantsThem)
{
    // One row for each combination of the broker entry and the game's wish that decides whether a
    // bar appears; a missing entry counts as false.
    struct Case
    {
        const char* name;
        bool defined;
        bool enabled;
        bool gameWants;
        bool bar;
    };
    const Case cases[] = {
        {"enabled and wanted", true, true, true, true},
        {"the game does not want menus", true, true, false, false},
        {"Menues/Enabled false", true, false, true, false},
        {"Menues/Enabled missing", false, false, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Takes off the bar of the row before, since otherwise the first row's bar would still be
        // there when a later row expects none.
        win32::setMenu(window.handle(), win32::MenuHandle::None);
        enBroker::instance().clearEntry(kMenusEnabled);
        if (c.defined)
            enBroker::instance().setBool(kMenusEnabled, c.enabled);
        host.wantsMenus = c.gameWants;
        main.buildMenuBar();
        EXPECT_EQ(win32::getMenu(window.handle()) != win32::MenuHandle::None, c.bar);
    }

    // Without a main window there is nothing to build on.
    wsWindow none;
    // The window was never created, so this main window has no handle to put a bar on.
    wsMainWindow alone(none, host);
    alone.buildMenuBar();
    EXPECT_EQ(win32::getMenu(none.handle()), win32::MenuHandle::None);
}

TEST_F(wsMainWindowTest, TheBarIsRebuiltAtEveryPaintAndAfterEveryCommand)
{
    window.invalidate(false);
    // Paints at once, without the message queue, while the second paint below comes through the
    // queue; both have to rebuild the bar.
    win32::updateWindow(window.handle());
    EXPECT_EQ(menuBuilds(), 1);
    EXPECT_FALSE(win32::isInvalid(window.handle())) << "the paint was validated";
    window.invalidate(true);
    drain();
    EXPECT_EQ(menuBuilds(), 2);

    win32::sendMessage(window.handle(), win32::message::command, win32::packCommand(35), 0);
    EXPECT_EQ(menuBuilds(), 3) << "even a command that does nothing";
    // Called directly, it adds two builds, from 3 to 5: one for the sound command itself and one
    // that follows every command.
    main.onCommand(3);
    EXPECT_EQ(menuBuilds(), 5) << "the sound commands rebuild once more after their command ran";
    EXPECT_EQ(shownMenu().rfind("&Game{&Reset...(50), -, E&xit(47)}, &Files{", 0), 0u);
}

TEST_F(wsMainWindowTest, ExitAndTheCloseCommandEndTheLoopAtItsNextPass)
{
    // Called directly first, then through a command message and the system menu, so each of the
    // three ways to leave is shown to post a quit. The drain between them takes that quit, so the
    // next check cannot pass on an old one.
    main.onCommand(47);
    EXPECT_TRUE(drain());

    win32::sendMessage(window.handle(), win32::message::command, win32::packCommand(47), 0);
    EXPECT_TRUE(drain()) << "from the menu as a command message";

    win32::sendMessage(window.handle(), win32::message::systemCommand, win32::systemCommand::close, 0);
    // The close command is turned into a quit and is not passed on, because the default handling
    // would destroy the window at once.
    EXPECT_TRUE(win32::isWindow(window.handle())) << "the window stays until shut-down";
    EXPECT_TRUE(drain());

    win32::sendMessage(window.handle(), win32::message::systemCommand, win32::systemCommand::move, 0);
    EXPECT_FALSE(drain()) << "other system commands do not quit";
}

TEST_F(wsMainWindowTest, AtMostTenTreeEditors)
{
    win32::MessageBoxRecorder boxes;
    // One below the limit, so the first command still opens an editor and the second meets the
    // limit.
    host.treeEditors = 9;
    main.onCommand(63);
    EXPECT_EQ(host.treeEditors, 10);
    EXPECT_EQ(host.toolParent, &window);
    EXPECT_TRUE(boxes.requests().empty());

    host.journal.clear();
    main.onCommand(63);
    EXPECT_EQ(host.treeEditors, 10) << "none opened";
    EXPECT_TRUE(host.journal.empty());
    ASSERT_EQ(boxes.requests().size(), 1u);
    EXPECT_EQ(boxes.requests()[0].text, "Maximum Number of Open Editors Reached");
    EXPECT_EQ(boxes.requests()[0].caption, "Editor");
    EXPECT_EQ(boxes.requests()[0].icon, win32::MessageBoxIcon::Error);
    // The box belongs to no window, unlike the reset question, which is owned by the main window.
    EXPECT_EQ(boxes.requests()[0].owner, win32::WindowHandle::None);

    host.treeEditors = 9; // one was closed
    main.onCommand(63);
    EXPECT_EQ(host.treeEditors, 10);
}

TEST_F(wsMainWindowTest, TreeEditorCommandsBringAnOpenOneToTheFront)
{
    // Open editors have the indexes 0 to 2. Id 70 stands for index 6 and is dropped, while 66 and
    // 64 become 2 and 0.
    host.treeEditors = 3;
    main.onCommand(70);
    EXPECT_TRUE(host.journal.empty()) << "tree editor 6 does not exist";
    main.onCommand(66);
    main.onCommand(64);
    EXPECT_EQ(host.journal, (std::vector<std::string>{"front 2", "front 0"}));
}

TEST_F(wsMainWindowTest, CommandIdsReachTheirCommandObjectsAndBodges)
{
    // A row's journal is the whole expected effect of its id; an empty one means that the id does
    // nothing the host can see.
    struct Case
    {
        int id;
        std::vector<std::string> journal;
    };
    // Gives the two lines that a made command leaves, first its making with the variant and then
    // its run.
    const auto made = [](const char* className, int variant) {
        return std::vector<std::string>{"make " + std::string(className) + " " + std::to_string(variant),
                                        "run " + std::string(className)};
    };
    // The variant is not the id: 5 makes the audio command with 4, and 13 makes the view model
    // with 5. Some ids share an effect, such as 17 and 31, which both ask for bodge 2. Id 99
    // stands for an id that is not known.
    const Case cases[] = {
        {1, made("wsMainCmdMusic", 1)},        {2, made("wsMainCmdAudio", 1)},
        {5, made("wsMainCmdAudio", 4)},        {7, made("wsMainCmdVideo", 0)},
        {12, made("wsMainCmdEmpty", 0)},       {13, made("teViewModel", 5)},
        {26, made("teViewModel", 6)},          {27, made("teViewModel", 1)},
        {62, made("teViewModel", 4)},          {24, made("wsMainCmdPelmar", 0)},
        {29, made("wsMainCmdDovric", 0)},      {40, made("wsMainCmdDump", 4)},
        {61, made("wsMainCmdDump", 2)},        {58, made("wsMainCmdHitTestLine", 2)},
        {60, made("wsMainCmdViewModel", 0)},   {88, made("wsMainCmdBuildData", 0)},
        {14, {"bodge 9"}},                     {15, {"bodge 10"}},
        {16, {"bodge 7"}},                     {17, {"bodge 2"}},
        {18, {"bodge 3"}},                     {25, {"bodge 3"}},
        {19, {"bodge 4"}},                     {33, {"bodge 4"}},
        {20, {"bodge 5"}},                     {34, {"bodge 5"}},
        {23, {"bodge 11"}},                    {30, {"bodge 1"}},
        {31, {"bodge 2"}},                     {32, {"bodge 0"}},
        {28, {"smoother self test"}},          {35, {}},
        {36, {}},                              {38, {}},
        {99, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        host.journal.clear();
        main.onCommand(c.id);
        EXPECT_EQ(host.journal, c.journal);
    }
    // Sixteen rows expect a made command; the bodges, the self test and the empty rows add nothing
    // to the manager.
    EXPECT_EQ(enCommandManager::instance().getCount(), 16) << "the manager keeps every command it ran";
    // Holds for ids without any effect as well, 99 included, so the scene-file call does not
    // depend on what the main window does with an id.
    EXPECT_EQ(host.sceneIds.size(), std::size(cases)) << "every id reaches the scene-file menu";
}

TEST_F(wsMainWindowTest, EditorCommandsOpenTheirEditorsOverTheMainWindow)
{
    const std::pair<int, wsEditorKind> cases[] = {
        {39, wsEditorKind::Broker}, {46, wsEditorKind::Egg},       {48, wsEditorKind::FlowBuilder},
        {59, wsEditorKind::Marker}, {74, wsEditorKind::Particle},
    };
    for (const auto& [id, kind] : cases)
    {
        SCOPED_TRACE(id);
        // Goes in by id and is checked by kind, so a pair swapped in the command table fails here.
        main.onCommand(id);
        EXPECT_TRUE(host.editors.at(kind).isOpen());
        EXPECT_EQ(host.editors.at(kind).parentSeen, &window);
    }
}

TEST_F(wsMainWindowTest, EditorsHiddenForALoadComeBackAfterIt)
{
    // Opened in another order than the one they are closed in below, which shows that hiding
    // follows its own fixed order.
    host.editors.at(wsEditorKind::Egg).open(window);
    host.editors.at(wsEditorKind::Marker).open(window);
    host.editors.at(wsEditorKind::FlowBuilder).open(window);
    host.journal.clear();

    main.hideEditors();
    EXPECT_EQ(host.journal, (std::vector<std::string>{"close marker", "close egg", "close flow builder"}));
    EXPECT_TRUE(main.wasOpen(wsEditorKind::Marker));
    EXPECT_TRUE(main.wasOpen(wsEditorKind::Egg));
    // Was not open before, so it is neither closed now nor opened by the later reopening.
    EXPECT_FALSE(main.wasOpen(wsEditorKind::Broker));
    EXPECT_FALSE(host.editors.at(wsEditorKind::FlowBuilder).isOpen())
        << "the flow builder closes too: it would build on a scene it no longer shows";

    host.journal.clear();
    main.reopenEditors();
    EXPECT_EQ(host.journal, (std::vector<std::string>{"open marker", "open egg", "open flow builder"}));
    EXPECT_EQ(host.editors.at(wsEditorKind::Egg).parentSeen, &window);
    EXPECT_FALSE(main.wasOpen(wsEditorKind::Marker)) << "the flags are used up";
    // Opening editors could leave one of them in front, so the main window has to be brought back
    // last.
    EXPECT_EQ(win32::getForegroundWindow(), window.handle());

    host.journal.clear();
    // A second call finds no flags and opens nothing, so a load that hid no editors does not bring
    // old ones back.
    main.reopenEditors();
    EXPECT_TRUE(host.journal.empty());
}

TEST_F(wsMainWindowTest, ResetAsksFirstThenHidesTheEditorsAndResetsTheGame)
{
    win32::MessageBoxRecorder boxes;
    host.editors.at(wsEditorKind::Broker).open(window);

    host.journal.clear();
    // Only one answer is queued, so the second command below finds none and falls back to the
    // default button.
    boxes.queueAnswer(win32::MessageBoxAnswer::Cancel);
    main.onCommand(50);
    EXPECT_TRUE(host.journal.empty());
    main.onCommand(50);
    EXPECT_TRUE(host.journal.empty()) << "without an answer the box's default is Cancel";

    boxes.queueAnswer(win32::MessageBoxAnswer::Ok);
    main.onCommand(50);
    // The editors close before the reset, so none of them is still open on the game while it is
    // being reset.
    EXPECT_EQ(host.journal, (std::vector<std::string>{"close broker", "reset game"}));

    // All three attempts asked, the cancelled ones included.
    ASSERT_EQ(boxes.requests().size(), 3u);
    const win32::MessageBoxRequest& box = boxes.requests()[0];
    EXPECT_EQ(box.text, "Are you sure that you want to reset the game?");
    EXPECT_EQ(box.caption, "Reset Game");
    EXPECT_EQ(box.icon, win32::MessageBoxIcon::Warning);
    EXPECT_EQ(box.buttons, win32::MessageBoxButtons::OkCancel);
    EXPECT_EQ(box.owner, window.handle());
}

TEST_F(wsMainWindowTest, DebugCommandsLogTheirResults)
{
    enLogCapture log;
    // Expects the names that can be ordered in numbered layers, here Beta, Ceta and Alpha, and
    // puts Delta and Echo, which cannot, in a block of their own.
    main.onCommand(8);
    EXPECT_NE(log.text().find("  Layer 0\n  {\n    Beta\n  }\n  Layer 1\n  {\n    Ceta\n  }\n  Layer 2\n  {\n    Alpha\n"
                              "  }\n  Cyclic\n  {\n    Delta\n    Echo\n  }\n"),
              std::string::npos)
        << log.text();
    // Emptied between commands, so a match can come only from the command just run.
    log.writes.clear();
    main.onCommand(10);
    EXPECT_NE(log.text().find("  Layer 1\n  {\n  }\n"), std::string::npos);
    log.writes.clear();
    main.onCommand(11);
    EXPECT_NE(log.text().find("DependencyList(size 5 "), std::string::npos);
    log.writes.clear();
    main.onCommand(9); // no component sources here: an empty list and no layers
    EXPECT_NE(log.text().find("DependencyList(size 0 capacity 0)\n{\n}\nDependencyLayers(size 0 capacity 0)\n"),
              std::string::npos)
        << log.text();
    log.writes.clear();
    main.onCommand(37);
    // The entry is the one set by the fixture, so the list has at least this line to show.
    EXPECT_NE(log.text().find("[SaveFile=TestFile] Menues/Enabled"), std::string::npos) << log.text();
}

// The layout from the stand-in's non-client margins: a thick frame, a caption
// and, on the main window, the menu bar.
class wsMainWindowLayoutTest : public wsMainWindowTest
{
protected:
    void SetUp() override
    {
        // The main window has to exist before the bar is put on it and before the other two
        // windows name it as their parent.
        wsMainWindowTest::SetUp();
        main.buildMenuBar();
        ASSERT_TRUE(render.create(nullptr, &window, kMainFrameStyle));
        ASSERT_TRUE(debug.create(nullptr, &window,
                                 win32::style::overlappedWindow | win32::style::vScroll | win32::style::hScroll));
    }
    void TearDown() override
    {
        // Both windows go before the main window they belong to, which the base class destroys.
        render.destroy();
        debug.destroy();
        wsMainWindowTest::TearDown();
    }

    static constexpr int kFrame = win32::frameThick;
    // A frame of 4 on each side gives 640 + 8.
    static constexpr int kRenderOuterWidth = 640 + 2 * kFrame;                          // 648
    // The caption's 18 is added to the frames: 480 + 8 + 18.
    static constexpr int kRenderOuterHeight = 480 + 2 * kFrame + win32::captionHeight; // 506

    wsWindow render;
    wsWindow debug;
};

TEST_F(wsMainWindowLayoutTest, RenderAtTheTopOfTheMainClientAreaAndDebugBelow)
{
    host.render = &render;
    host.debug = &debug;
    // Command 87 runs the layout, so the menu's path is tested together with the numbers.
    main.onCommand(87);

    EXPECT_EQ(window.getClientSize(), (win32::Size{800, 650}));
    const int mainOuterWidth = 800 + 2 * kFrame;                                                      // 808
    // The bar's 20 counts as well: 650 + 8 + 18 + 20. If the bar were left out, the client area
    // would come out 20 short of 650.
    const int mainOuterHeight = 650 + 2 * kFrame + win32::captionHeight + win32::menuBarHeight;       // 696
    const wsWindow::Area mainArea = window.getWindowRect();
    // The main window is centred on a screen of 1024 by 768: 512 - 404 across and 384 - 348 down.
    EXPECT_EQ(mainArea.left, 1024 / 2 - mainOuterWidth / 2);                                          // 108
    EXPECT_EQ(mainArea.top, 768 / 2 - mainOuterHeight / 2);                                           // 36
    const win32::Point origin = window.clientOrigin();
    // Frame, caption and bar lie above the client area, so the origin is (112, 78).
    EXPECT_EQ(origin, (win32::Point{mainArea.left + kFrame,
                                    mainArea.top + kFrame + win32::captionHeight + win32::menuBarHeight}));

    EXPECT_EQ(render.getClientSize(), (win32::Size{640, 480}));
    const wsWindow::Area renderArea = render.getWindowRect();
    // The 152 left over beside the render window is halved: 76 + 112 gives 188.
    EXPECT_EQ(renderArea.left, (800 - kRenderOuterWidth) / 2 + origin.x);                             // 188
    EXPECT_EQ(renderArea.top, origin.y);                                                              // 78
    EXPECT_EQ(renderArea.width, kRenderOuterWidth);

    const wsWindow::Area debugArea = debug.getWindowRect();
    EXPECT_EQ(debugArea.left, origin.x);
    // Starts where the render window ends, 78 + 506 = 584, and with a height of 144 it reaches
    // 728, the lower edge of the main client area.
    EXPECT_EQ(debugArea.top, origin.y + kRenderOuterHeight);
    EXPECT_EQ(debugArea.width, 800);
    EXPECT_EQ(debugArea.height, 650 - kRenderOuterHeight);                                            // 144
    EXPECT_EQ(debugArea.top + debugArea.height, origin.y + 650) << "it fills the main client area's rest";
}

TEST_F(wsMainWindowLayoutTest, WithoutAMainWindowTheRenderWindowIsCentred)
{
    wsWindow none;
    wsMainWindow alone(none, host);
    host.render = &render;
    host.debug = &debug;
    alone.layoutWindowed();

    const wsWindow::Area renderArea = render.getWindowRect();
    // With no main window to sit in, the render window is centred on the screen itself, at 188
    // across and 131 down.
    EXPECT_EQ(renderArea.left, 1024 / 2 - kRenderOuterWidth / 2);
    EXPECT_EQ(renderArea.top, 768 / 2 - kRenderOuterHeight / 2);
    const wsWindow::Area debugArea = debug.getWindowRect();
    // The origin falls back to the screen's corner, so the debug window lies at 0 and below a
    // render height of 506, not below the centred window.
    EXPECT_EQ(debugArea.left, 0);
    EXPECT_EQ(debugArea.top, kRenderOuterHeight);

    // Without a render window the debug window starts 480 below the origin.
    host.render = nullptr;
    main.layoutWindowed();
    EXPECT_EQ(debug.getWindowRect().top, window.clientOrigin().y + 480);
    // Only the plain picture height of 480 is taken off, with no frame or caption, which leaves
    // 170.
    EXPECT_EQ(debug.getWindowRect().height, 650 - 480);
}

} // namespace
