/*
 * Checks the dialog that changes several eggs at once, where each field has a value meaning "leave
 * this alone". A test runs the dialog once with a scripted step, then calls applyTo() on eggs it
 * has built itself and compares what changed with what had to stay. The dialog keeps its settings
 * after closing, so a single run can serve any number of eggs.
 */
#include "editor/egg/wsEditMultipleEggsDialog.h"

#include "editor/cursor/wsEditorCursor.h"
#include "editor/egg/tests/wsEggDialogTestTools.h"
#include "editor/egg/wsEggDialogResources.h"
#include "editor/tests/wsEditorTestTools.h"
#include "framework/scene/enEgg.h"
#include "platform/win32/Dialog.h"

#include <functional>

namespace
{

namespace multiIds = wsEggDialogResources;

class wsEditMultipleEggsDialogTest : public wsEditorWindowTest
{
protected:
    // Builds a catalogue of two models and hands it over before a run, because the model combo box
    // is filled from it.
    void SetUp() override
    {
        wsEditorWindowTest::SetUp();
        wsEggTestBehaviour::registerOnce();
        const std::string folder = wsEggTestFolder({"Box.gxm", "Post.gxm"});
        models.build(folder.c_str(), "", ".gxm");
        dialog.setCatalogues(&models, nullptr, nullptr);
    }

    // Unlike the single-egg tests, each run ends with OK, and that is checked here for all of
    // them.
    void runWith(const std::function<void(win32::WindowHandle)>& step)
    {
        win32::DialogScript script;
        script.add([&](win32::WindowHandle window) {
            step(window);
            wsEggTestClick(window, win32::idOk);
        });
        dialog.run();
        EXPECT_EQ(dialog.ok, 1);
    }

    // Gives the egg a model, a filled slot and a priority of its own, so that an unwanted
    // overwrite is visible.
    static void makeEgg(enEgg& egg, const char* model, float x)
    {
        egg.modelName3d = enName(model);
        egg.matrix3d.setPosition({x, 0.0f, 0.0f});
        egg.slots[2].name = enName("SomeAI");
        egg.drawPriority = 2;
    }

    // Declared before the dialog that receives its address; members are destroyed in reverse
    // order, so the list outlives the dialog.
    wsResourceNameList models;
    wsEditMultipleEggsDialog dialog;
};

TEST_F(wsEditMultipleEggsDialogTest, OpensAtThePointerWithEveryFieldUnset)
{
    win32::setCursorPos({30, 40});
    runWith([&](win32::WindowHandle window) {
        EXPECT_EQ(win32::getWindowText(window), "Edit Multiple EGG properties");
        const win32::Rect placed = win32::getWindowRect(window);
        EXPECT_EQ((win32::Point{placed.left, placed.top}), (win32::Point{30, 40}));
        EXPECT_EQ(wsEggTestSelected(window, multiIds::kModelCombo), "__Not_Set");
        // Index 0 is "__Not_Set" and the catalogue follows in order, which puts "post" after "box"
        // at 2.
        EXPECT_EQ(win32::comboItemText(wsEggTestItem(window, multiIds::kModelCombo), 2).value_or(""), "post");
        // The neutral value differs by field: 0 for a position, which is an offset, 999 for an
        // angle, -1 for a priority and state 2, indeterminate, for a check box.
        EXPECT_EQ(wsEggTestText(window, multiIds::kPositionX + 1), "0.000000");
        EXPECT_EQ(wsEggTestText(window, multiIds::kRoll), "999.000000");
        EXPECT_EQ(win32::buttonState(wsEggTestItem(window, multiIds::kHitable)), 2);
        EXPECT_EQ(wsEggTestText(window, multiIds::kTickPriority), "-1");
        const win32::WindowHandle slot = wsEggTestItem(window, multiIds::kSlotCombo + 3);
        EXPECT_EQ(wsEggTestSelected(window, multiIds::kSlotCombo + 3), "__Not_Set");
        EXPECT_EQ(win32::comboItemText(slot, 1).value_or(""), "__Redundant_Slot");
        EXPECT_EQ(wsEggTestText(window, multiIds::kSlotLabel + 2), "2");
    });
    enEgg egg;
    makeEgg(egg, "models\\box", 4.0f);
    const geF44m before = egg.matrix3d;
    dialog.applyTo(egg);
    EXPECT_EQ(egg.matrix3d, before) << "nothing set, nothing changed";
    EXPECT_EQ(egg.modelName3d, enName("models\\box"));
    EXPECT_EQ(egg.slots[2].name, enName("SomeAI"));
    EXPECT_EQ(egg.drawPriority, 2);
    EXPECT_EQ(egg.flags, enEgg::kDefaultFlags);
}

TEST_F(wsEditMultipleEggsDialogTest, OffsetAndYawMoveAndTurnEveryEggAndUnsetModelsStay)
{
    runWith([&](win32::WindowHandle window) {
        wsEggTestType(window, multiIds::kPositionX, "1");
        wsEggTestType(window, multiIds::kYaw, "90");
        win32::setButtonState(wsEggTestItem(window, multiIds::kHitable), 0);
        win32::setButtonState(wsEggTestItem(window, multiIds::kDraw2d), 1);
        // Above the range on purpose; it arrives in the eggs as 6.
        wsEggTestType(window, multiIds::kDrawPriority, "9");
        wsEggTestPickText(window, multiIds::kSlotCombo + 1, wsEggTestBehaviour::kClassName);
        wsEggTestPickText(window, multiIds::kSlotCombo + 2, "__Redundant_Slot");
    });
    // The mask names just the two boxes taken out of the indeterminate state, whether they were
    // cleared or ticked.
    EXPECT_EQ(dialog.flagMask, wsEditMultipleEggsDialog::kMaskHitable | wsEditMultipleEggsDialog::kMaskDraw2d);
    geF44m turned = geF44m::identity;
    wsEditorCursor::orientationFromAngles(0.0f, 90.0f, 0.0f, turned);
    // The third model is not in the catalogue and must survive as well.
    const char* models[] = {"models\\box", "models\\post", "Models\\Mixed"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        enEgg egg;
        makeEgg(egg, models[i], static_cast<float>(i));
        dialog.applyTo(egg);
        EXPECT_EQ(egg.modelName3d, enName(models[i]));
        // The offset is added to each egg's own position: x of 0, 1 and 2 becomes 1, 2 and 3.
        EXPECT_EQ(egg.matrix3d.position(), (geF3v{static_cast<float>(i) + 1.0f, 0.0f, 0.0f}));
        // Rows are compared one at a time because the whole matrices differ in position.
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(egg.matrix3d.row(row), turned.row(row));
        EXPECT_FALSE(egg.hasFlag(enEgg::kHitable));
        EXPECT_TRUE(egg.hasFlag(enEgg::kFreezable)) << "left indeterminate";
        EXPECT_NE(egg.flags3d & enEgg::kDraw2d, 0);
        EXPECT_NE(egg.flags3d & enEgg::kVisible, 0) << "left indeterminate";
        EXPECT_EQ(egg.drawPriority, 6);
        EXPECT_EQ(egg.tickPriority, enEgg::kDefaultPriority);
        // Slot 0 was left unset and stays empty, whereas slot 2 held "SomeAI" and is emptied by
        // the pick.
        EXPECT_EQ(egg.slots[0].name, enName());
        EXPECT_EQ(egg.slots[1].name, enName(wsEggTestBehaviour::kClassName));
        EXPECT_EQ(egg.slots[2].name, enName()) << "\"__Redundant_Slot\" empties the slot";
    }
}

TEST_F(wsEditMultipleEggsDialogTest, APickedModelReplacesEveryEggsModel)
{
    runWith([&](win32::WindowHandle window) { wsEggTestPickText(window, multiIds::kModelCombo, "post"); });
    enEgg egg;
    makeEgg(egg, "models\\box", 0.0f);
    dialog.applyTo(egg);
    // The name is stored as the catalogue lists it, without the "models" folder the egg's old name
    // had.
    EXPECT_EQ(egg.modelName3d, enName("post"));
}

} // namespace
