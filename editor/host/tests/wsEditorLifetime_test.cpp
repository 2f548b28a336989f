// What the editors' commands use must still be there when a dialog they run
// returns, and what their cursors hold must not outlive a world reset. Each
// case runs a command whose dialog does something meanwhile - a menu command
// sent straight to the editor (as nothing but a bug could), or posted as a
// click on the menu would be, which the modal dialog holds back - or resets
// the world under an open editor, then checks what is left. Each used freed
// memory before the editors looked their items up again.
#include "editor/dialogs/wsEditNameDialog.h"
#include "editor/dialogs/wsEditorDialogResources.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/egg/wsEggEditor.h"
#include "editor/markers/wsMarkerEditor.h"
#include "editor/particle/wsParticleEditor.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enSceneManager.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Message.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

// Shares one parent window, three editors and a dialog script among the cases. The usual order is
// to open an editor with something chosen, queue the dialog's step with meanwhile, run the command
// that shows the dialog, and then look at the managers rather than at the views.
class EditorLifetime : public wsEditorWindowTest
{
protected:
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        // The managers are single instances that outlast a test, so what an earlier test left in
        // them would shift the rows and counts expected here.
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        particles.reset();
        ASSERT_TRUE(parent.create(nullptr, nullptr, win32::style::overlappedWindow));
    }
    void TearDown() override
    {
        // The editors close before their parent window goes and before the managers are emptied,
        // so none is left open on data that has been cleared. A test may already have closed one.
        eggs.close();
        markers.close();
        particleEditor.close();
        parent.destroy();
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enEntityManager::instance().clear();
        particles.reset();
        wsEditorWindowTest::TearDown();
    }

    static void click(win32::WindowHandle editor, win32::WindowHandle view, int row)
    {
        // Leaves exactly the given row selected, since the commands act on the selection, and then
        // tells the editor as a real click would. The header can live on the stack because
        // sendMessage returns only after the editor has handled it.
        for (int i = 0; i < win32::listCount(view); ++i)
            win32::listSetSelected(view, i, i == row);
        const win32::NotifyHeader header{view, 0, win32::notifyCode::click};
        win32::sendMessage(editor, win32::message::notify, 0, reinterpret_cast<win32::LParam>(&header));
    }
    static void send(win32::WindowHandle editor, int id)
    {
        // Runs the command to its end before returning, even from inside a dialog's step, so the
        // change is complete when the dialog goes on.
        win32::sendMessage(editor, win32::message::command, win32::packCommand(static_cast<unsigned>(id)), 0);
    }
    static void post(win32::WindowHandle editor, int id)
    {
        // Only queues the command; it is handled when a message loop fetches it, which may be the
        // dialog's own.
        win32::postMessage(editor, win32::message::command, win32::packCommand(static_cast<unsigned>(id)), 0);
    }
    // The dialog's step: first what happens meanwhile, then a name typed (when
    // the dialog has the field) and OK.
    void meanwhile(std::function<void()> interference, const char* name = nullptr)
    {
        // The step is only stored here and runs once a dialog appears, so meanwhile must come
        // before the command. The name is kept as a pointer and has to last until then, as the
        // literals do. Enter is posted, not sent, so the dialog closes after the step has
        // returned.
        script.add([interference, name](win32::WindowHandle dialog) {
            interference();
            if (name)
                win32::setWindowText(win32::findChildById(dialog, wsEditNameDialog::kNameField), name);
            win32::postKey(dialog, win32::key::enter);
        });
    }

    // The list "Gates" with the eggs a and b, the editor open on it with a chosen.
    void openEggs()
    {
        enEggList& list = *enEggListManager::instance().createList(enName("Gates"));
        for (const char* name : {"a", "b"})
            enEgg::constructInList(list)->name = enName(name);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(eggs.open(parent));
        // The list is chosen first and the egg second; with the manager cleared in SetUp, row 0 is
        // "Gates" and then "a".
        click(eggWindow(), eggs.listsView()->handle(), 0);
        click(eggWindow(), eggs.eggsView()->handle(), 0);
    }
    win32::WindowHandle eggWindow() { return eggs.window().handle(); }
    static std::vector<std::string> eggNames()
    {
        std::vector<std::string> names;
        // A missing list and an empty one both give an empty result, so tests that care about the
        // difference ask the manager for the list itself.
        if (const enEggList* list = enEggListManager::instance().getList(enName("Gates")))
            for (const auto& egg : list->getEggs())
                names.push_back(egg->name.getText());
        return names;
    }

    // The list "Line" with two markers, the editor open on it with the first chosen.
    void openMarkers()
    {
        enMarkerList* list = enMarkerManager::instance().createList(enName("Line"));
        for (float x : {0.0f, 1.0f})
        {
            // Position 0 gives "first" and position 1 gives "second", so the two markers differ in
            // both name and place.
            enMarker marker;
            marker.name = enName(x == 0.0f ? "first" : "second");
            marker.setDirection({0.0f, 0.0f, 1.0f});
            marker.setPosition({x, 0.0f, 0.0f});
            list->append(marker);
        }
        ASSERT_TRUE(markers.open(parent));
        click(markerWindow(), markers.listsView()->handle(), 0);
        click(markerWindow(), markers.markerView()->handle(), 0);
    }
    win32::WindowHandle markerWindow() { return markers.window().handle(); }
    static bool hasMarkerList(const char* name) { return enMarkerManager::instance().getList(enName(name)) != nullptr; }

    std::vector<std::string> particleNames() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < particles.getCount(); ++i)
            names.push_back(particles.get(i).name.getText());
        return names;
    }

    win32::DialogScript script;
    wsWindow parent;
    wsEggEditor eggs;
    wsMarkerEditor markers;
    // Declared before particleEditor, which is built from this reference; members are initialised
    // in the order of their declaration.
    enParticleRecordManager& particles = enParticleRecordManager::instance();
    wsParticleEditor particleEditor{particles};
};

TEST_F(EditorLifetime, EggRenameWhileRemoveListIsSentFindsTheListGone)
{
    openEggs();
    meanwhile([&] { send(eggWindow(), wsEggEditor::kRemoveList); }, "renamed");
    send(eggWindow(), wsEggEditor::kRenameEgg);
    // Shows that the dialog step really ran; without it the test could pass with no dialog ever
    // shown.
    EXPECT_TRUE(script.done());
    EXPECT_EQ(enEggListManager::instance().getList(enName("Gates")), nullptr);
    EXPECT_TRUE(eggs.isOpen());
}

TEST_F(EditorLifetime, EggRenameHoldsBackARemoveListPickedFromTheMenu)
{
    openEggs();
    meanwhile([&] { post(eggWindow(), wsEggEditor::kRemoveList); }, "renamed");
    send(eggWindow(), wsEggEditor::kRenameEgg);
    // Delivers whatever is still queued, so a remove that was merely late, and not refused, would
    // show up in the names below.
    win32::pumpPending();
    EXPECT_EQ(eggNames(), (std::vector<std::string>{"renamed", "b"})) << "the remove was refused";
}

TEST_F(EditorLifetime, EggRenameWhileItsEggIsRemovedRenamesNoOther)
{
    openEggs();
    meanwhile([&] { send(eggWindow(), wsEggEditor::kRemoveEggs); }, "renamed");
    send(eggWindow(), wsEggEditor::kRenameEgg);
    // With "a" gone, "b" has moved up to the row that was chosen. A rename that trusted the old
    // row would turn it into "renamed".
    EXPECT_EQ(eggNames(), std::vector<std::string>{"b"});
}

TEST_F(EditorLifetime, NewEggWhileRemoveListIsSentMakesNone)
{
    openEggs();
    meanwhile([&] { send(eggWindow(), wsEggEditor::kRemoveList); }, "new");
    send(eggWindow(), wsEggEditor::kNewEgg);
    // Neither the list nor an egg called "new" may come back when the dialog is accepted: the
    // command has to look for its list again and give up.
    EXPECT_EQ(enEggListManager::instance().getList(enName("Gates")), nullptr);
}

TEST_F(EditorLifetime, ClosingTheEggEditorUnderItsEggDialogLeavesTheEggsAlone)
{
    openEggs();
    meanwhile([&] { send(eggWindow(), wsEggEditor::kClose); });
    send(eggWindow(), wsEggEditor::kEditEggs);
    // Exactly one dialog was shown, although both eggs are in the list and only "a" was chosen.
    EXPECT_EQ(script.shown(), std::vector<int>{wsEggDialogResources::kEditEgg});
    EXPECT_FALSE(eggs.isOpen());
    EXPECT_EQ(eggNames(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(EditorLifetime, EditMarkerWhileRemoveListIsSentWritesNowhere)
{
    openMarkers();
    meanwhile([&] { send(markerWindow(), wsMarkerEditor::kRemoveList); });
    send(markerWindow(), wsMarkerEditor::kEditMarker);
    EXPECT_EQ(script.shown(), std::vector<int>{wsEditorDialogResources::kMarkerEditor});
    // Accepting the dialog must not bring the list back in order to store the marker.
    EXPECT_FALSE(hasMarkerList("Line"));
}

TEST_F(EditorLifetime, RenameAndCopyOfAMarkerListThatWentMeanwhileMakeNoList)
{
    for (const int command : {int(wsMarkerEditor::kEditList), int(wsMarkerEditor::kCopyList)})
    {
        SCOPED_TRACE(command);
        // The pass before has removed "Line", so each command gets a new list and a newly opened
        // editor.
        openMarkers();
        meanwhile([&] { send(markerWindow(), wsMarkerEditor::kRemoveList); }, "Other");
        send(markerWindow(), command);
        EXPECT_FALSE(hasMarkerList("Line"));
        // The name typed into the dialog would appear here if the command had renamed or copied a
        // list that no longer exists.
        EXPECT_FALSE(hasMarkerList("Other"));
        markers.close();
    }
}

TEST_F(EditorLifetime, ParticleRenameFindsItsRecordAgainAfterTheTableChanged)
{
    for (const char* name : {"a", "b"})
        particles.addOrReplace(enParticleRecord(enName(name)));
    ASSERT_TRUE(particleEditor.open(parent));
    const win32::WindowHandle list = particleEditor.list()->handle();
    // The row is found by its text, because the view's order is not taken for granted. If "b" is
    // missing, row stays -1 and the check below stops the test before the click.
    int row = -1;
    for (int i = 0; i < win32::listCount(list); ++i)
        if (win32::listItemText(list, i, 0) == "b")
            row = i;
    ASSERT_GE(row, 0);
    click(particleEditor.window().handle(), list, row);
    // Taking "a" out can shift the index of "b", so an index remembered from before the dialog may
    // mean another record or none.
    meanwhile([&] { particles.removeAt(particles.indexOf(enName("a"))); }, "c");
    particleEditor.runCommand(wsParticleEditor::kRename);
    const std::vector<std::string> names = particleNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "c"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "b"), 0);
    // The table held the seed, "a" and "b"; removing "a" leaves two, and a rename that added a
    // record in place of changing one would make three.
    EXPECT_EQ(names.size(), 2u) << "the seed and the renamed record";
}

TEST_F(EditorLifetime, AWorldResetClosesTheEggAndMarkerEditorsWithTheirCursors)
{
    openEggs();
    openMarkers();
    enSceneManager::instance().resetScene();
    EXPECT_FALSE(eggs.isOpen());
    EXPECT_FALSE(markers.isOpen());
    // Closing editors that the reset has already closed must do no harm.
    eggs.close();
    markers.close();
    // Open again on the new scene, they work as before.
    openEggs();
    EXPECT_TRUE(eggs.isOpen());
    // The new cursor names the list made after the reset, so the choice works again and is not
    // left over from the old world.
    EXPECT_EQ(eggs.currentList(), enName("Gates"));
}

} // namespace
