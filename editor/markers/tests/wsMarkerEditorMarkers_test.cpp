// The marker commands of the Marker Editor: new, remove, cut, copy, paste,
// reverse, stepping, type cycling, snapping and the two marker dialogs.
#include "editor/markers/tests/wsMarkerEditorTestTools.h"

#include "core/collision/enCollisionServices.h"
#include "core/tests/enLogCapture.h"
#include "editor/markers/wsMarkerDialog.h"
#include "editor/dialogs/wsEditorDialogResources.h"
#include "framework/entities/enEntity.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"

#include <cmath>

namespace
{

constexpr const char* kOpsList = "MarkerOpsTestList";

// A floor everywhere at one point with one normal.
class wsMarkerOpsTestFloor : public enGeometryQuery
{
public:
    geF3v point;
    geF3v normal{0.0f, 1.0f, 0.0f};
    bool hit = false;

    const geF3v* hitPosition() const override { return &point; }
    const geF3v* hitNormal() const override { return &normal; }
    bool hasHit() const override { return hit; }
    void reset() override { hit = false; }
    // Reports a hit for whatever segment is tested, so the result depends on point and normal and
    // not on where the marker stands; reset() clears the hit before another test.
    void testSegment(const geF3v&, const geF3v&, enEntity*) override { hit = true; }
};

class wsMarkerOpsTest : public wsMarkerEditorTest
{
protected:
    // Markers at x = 0, 1, 2, ... and the list chosen.
    enMarkerList* openWith(int count)
    {
        std::vector<geF3v> positions;
        for (int i = 0; i < count; ++i)
            positions.push_back({static_cast<float>(i), 0.0f, 0.0f});
        // placeList types the markers in turn, so row 0 is an arrow, row 1 a cone and row 2 a
        // flag. Several tests count on these types.
        enMarkerList* list = placeList(kOpsList, positions);
        openEditor();
        // Choosing the list fills the marker view, whose rows selectMarkers needs.
        chooseList(kOpsList);
        return list;
    }
    void selectMarkers(const std::vector<int>& rows) { clickRows(*editor->markerView(), rows); }
};

// With x = 0, 1, 2, 3 and rows 1 and 2 copied, the first paste after row 0 gives 0, 1, 2, 1, 2, 3
// and the second adds the same pair again, 4 + 2 + 2 = 8 markers in all. The cursor's entities and
// the view's rows must keep the same count as the list.
TEST_F(wsMarkerOpsTest, PastingTwiceInsertsTheBufferTwiceAfterTheInsertionPoint)
{
    enMarkerList* list = openWith(4);
    selectMarkers({1, 2});
    command(wsMarkerEditor::kCopyMarkers);
    EXPECT_TRUE(editor->copyBufferFilled());
    EXPECT_EQ(editor->listsView()->getItemCount(), 1) << "the buffer is never listed";
    selectMarkers({0});
    command(wsMarkerEditor::kPasteMarkers);
    command(wsMarkerEditor::kPasteMarkers);
    EXPECT_EQ(xsOf(*list), (std::vector<float>{0, 1, 2, 1, 2, 1, 2, 3}));
    EXPECT_EQ(editor->cursor()->entities().size(), 8u);
    EXPECT_EQ(editor->markerView()->getItemCount(), 8);
}

// Cutting rows 0 and 2 leaves x = 1, 3 and no selected row, so the paste has no insertion point
// and appends. The buffer still holds 0, 2 afterwards, as a paste copies from it and does not
// empty it.
TEST_F(wsMarkerOpsTest, CutMovesTheMarkersIntoTheBufferAndPasteGoesLastWithoutSelection)
{
    enMarkerList* list = openWith(4);
    selectMarkers({0, 2});
    command(wsMarkerEditor::kCutMarkers);
    EXPECT_EQ(xsOf(*list), (std::vector<float>{1, 3}));
    EXPECT_EQ(editor->selectedMarkerRow(), -1);
    command(wsMarkerEditor::kPasteMarkers);
    EXPECT_EQ(xsOf(*list), (std::vector<float>{1, 3, 0, 2}));
    const enMarkerList* buffer = enMarkerManager::instance().getList(enName(enMarkerManager::kCopyBufferName));
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(xsOf(*buffer), (std::vector<float>{0, 2}));
}

TEST_F(wsMarkerOpsTest, PasteNeedsAFilledBufferAndFillsAnEmptyListFromTheStart)
{
    enMarkerList* list = openWith(2);
    command(wsMarkerEditor::kPasteMarkers); // nothing cut or copied yet
    EXPECT_EQ(list->getCount(), 2);
    selectMarkers({1});
    command(wsMarkerEditor::kCopyMarkers);
    {
        // The script is set up before the command because the dialog is shown and answered while
        // the command runs.
        win32::DialogScript script;
        script.add([](win32::WindowHandle dialog) {
            win32::setWindowText(win32::findChildById(dialog, 1100), "MarkerOpsTestEmpty");
            win32::postKey(dialog, win32::key::enter);
        });
        command(wsMarkerEditor::kNewList);
    }
    chooseList("MarkerOpsTestEmpty");
    command(wsMarkerEditor::kPasteMarkers);
    const enMarkerList* empty = enMarkerManager::instance().getList(enName("MarkerOpsTestEmpty"));
    ASSERT_NE(empty, nullptr);
    // The copied marker was row 1 of the first list, at x = 1. It lands in a list that had no
    // marker to insert after.
    EXPECT_EQ(xsOf(*empty), std::vector<float>{1.0f});
    // Closing and opening the same editor object must drop the buffer, even though it was filled a
    // moment ago.
    editor->close();
    ASSERT_TRUE(editor->open(parent));
    EXPECT_FALSE(editor->copyBufferFilled()) << "a new opening starts with an empty buffer";
}

// Message 3 steps forward and message 4 back. With three markers the steps go from none to 0, back
// to 2, then forward to 0. The cursor's selection holds one byte per marker and must agree with
// the view, hence {1, 0, 0} at the end.
TEST_F(wsMarkerOpsTest, SteppingWrapsAtBothEnds)
{
    openWith(3);
    userMessage(3); // nothing selected: the first
    EXPECT_EQ(selectedMarkerRows(), std::vector<int>{0});
    userMessage(4);
    EXPECT_EQ(selectedMarkerRows(), std::vector<int>{2}) << "back from 0 is the last";
    EXPECT_EQ(editor->selectedMarkerRow(), 2);
    userMessage(3);
    EXPECT_EQ(selectedMarkerRows(), std::vector<int>{0}) << "past the last is 0";
    EXPECT_EQ(editor->cursor()->selection(), (std::vector<std::uint8_t>{1, 0, 0}));
}

TEST_F(wsMarkerOpsTest, GridSnapTakesTheFloorOfTickedAxes)
{
    struct Case
    {
        const char* name;
        float value;
        std::uint8_t axes;
        float spacing;
        float expected;
    };
    // The snapped value is the spacing times the floor of value / spacing: 7.3 / 2.5 = 2.92,
    // floored to 2, gives 5.0. The floor goes towards minus infinity, so -0.5 becomes -1 and not
    // 0. A spacing of 0 leaves the value as it is.
    const Case cases[] = {
        {"positive", 2.7f, wsEditorOptions::kAxisX, 1.0f, 2.0f},
        {"negative", -0.5f, wsEditorOptions::kAxisX, 1.0f, -1.0f},
        {"on the grid below 0", -1.0f, wsEditorOptions::kAxisX, 1.0f, -1.0f},
        {"on the grid", 3.0f, wsEditorOptions::kAxisX, 1.0f, 3.0f},
        {"coarse", 7.3f, wsEditorOptions::kAxisX, 2.5f, 5.0f},
        {"unticked axis", 2.7f, wsEditorOptions::kAxisY, 1.0f, 2.7f},
        {"spacing 0", 2.7f, wsEditorOptions::kAxisX, 0.0f, 2.7f},
    };
    enMarkerList* list = openWith(1);
    // Selected once, before the loop, so the snap command must keep the selection from case to
    // case.
    selectMarkers({0});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A y of 0.25 would become 0 if it were floored to a spacing of 1, so it shows whether the
        // y axis was touched.
        list->get(0).setPosition(c.value, 0.25f, 0.0f);
        // A w other than 1 is put in on purpose: the command must set it back to 1 even in the
        // cases where no coordinate moves.
        list->get(0).transform.m[3][3] = 0.5f;
        editor->options().gridAxes = c.axes;
        editor->options().gridSpacingX = c.spacing;
        // Keeps y still in the case that ticks the Y axis, so that case tests just that x is left
        // alone.
        editor->options().gridSpacingY = 0.0f;
        command(wsMarkerEditor::kSnapGrid);
        EXPECT_EQ(list->get(0).getPosition().x, c.expected);
        EXPECT_EQ(list->get(0).getPosition().y, 0.25f);
        EXPECT_EQ(list->get(0).transform.m[3][3], 1.0f);
        EXPECT_EQ(editor->cursor()->entities()[0]->get3d().transform, list->get(0).transform) << "entity follows";
    }
}

// No floor is installed here and there is no entity to hit, so position and orientation must stay.
// The command still writes w, from 0 to 1, and the whole matrix is compared to show that nothing
// else changed.
TEST_F(wsMarkerOpsTest, FloorSnapOverNothingLeavesTheMarkerWithW1)
{
    enMarkerList* list = openWith(1);
    selectMarkers({0});
    list->get(0).transform.m[3][3] = 0.0f;
    const geF44m before = list->get(0).transform;
    command(wsMarkerEditor::kSnapFloor);
    geF44m expected = before;
    expected.m[3][3] = 1.0f;
    EXPECT_EQ(list->get(0).transform, expected);
}

TEST_F(wsMarkerOpsTest, FloorSnapTakesTheHitWithOffsetAndOptionallyTheNormal)
{
    enMarkerList* list = openWith(2);
    auto* ground = new enEntity; // something to hit, once it has joined
    ground->setHitMask(1);
    enEntityManager::instance().tick();
    wsMarkerOpsTestFloor floor;
    floor.point = {0.5f, -3.0f, 0.25f};
    // Gives a unit normal tilted 45 degrees towards x, since s * s + s * s = 1.
    const float s = std::sqrt(0.5f);
    floor.normal = {s, s, 0.0f};
    enCollisionServices::instance().installGeometryQuery(&floor);
    // The offset is added to the height of the hit: -3.0 + 0.5 = -2.5.
    editor->options().heightOffset = 0.5f;
    selectMarkers({0});
    command(wsMarkerEditor::kSnapFloor);
    EXPECT_EQ(list->get(0).getPosition(), geF3v(0.5f, -2.5f, 0.25f));
    EXPECT_EQ(list->get(0).getDirection(), geF3v(0.0f, 0.0f, 1.0f)) << "turned only when asked";

    editor->options().alignToNormal = true;
    selectMarkers({1});
    command(wsMarkerEditor::kSnapFloor);
    // The floor is a local object, so its pointer is taken back before the test ends and the
    // services are left without it.
    enCollisionServices::instance().installGeometryQuery(nullptr);
    // Row 1 of the transform is the marker's up direction, which should now be the floor's normal.
    const geF3v up = list->get(1).transform.row(1);
    EXPECT_NEAR(up.x, s, 1e-6f);
    EXPECT_NEAR(up.y, s, 1e-6f);
    EXPECT_NEAR(up.z, 0.0f, 1e-6f);
    // Row 0 must have been turned along with row 1: a dot product of 0 means the two are still at
    // right angles.
    EXPECT_NEAR(dot(list->get(1).transform.row(0), up), 0.0f, 1e-6f);
    EXPECT_EQ(list->get(1).getPosition(), geF3v(0.5f, -2.5f, 0.25f));
    EXPECT_EQ(list->get(1).transform.m[3][3], 1.0f);
}

TEST_F(wsMarkerOpsTest, NearSnapJoinsSelectedMarkersCloserThanTheDistance)
{
    enMarkerList* list = openWith(4);
    // The markers now stand at x = 0, 0.5, 2 and 3, so the first two are 0.5 apart, below the snap
    // distance of 1.
    list->get(1).setPosition(0.5f, 0.0f, 0.0f);
    editor->options().snapDistance = 1.0f;
    selectMarkers({1});
    // The name tells whether the list was refreshed, because a refresh names the marker by its row
    // again, "Marker 1". It is set after the selection, so what is checked is the effect of the
    // command alone.
    list->get(1).name = enName("untouched");
    command(wsMarkerEditor::kSnapNear); // one selected: no change, but a refresh
    EXPECT_EQ(list->get(1).getPosition().x, 0.5f);
    EXPECT_EQ(list->get(1).name, enName("Marker 1"));

    editor->options().snapDistance = 0.0f;
    selectMarkers({0, 1});
    list->get(1).name = enName("untouched");
    command(wsMarkerEditor::kSnapNear); // distance 0: not even a refresh
    EXPECT_EQ(list->get(1).getPosition().x, 0.5f);
    EXPECT_EQ(list->get(1).name, enName("untouched"));

    editor->options().snapDistance = 1.0f;
    // Marker 1 is 0.5 from marker 0 and takes its place. Marker 3 is 3 away from marker 0 and
    // stays, as does marker 2, which is not selected.
    selectMarkers({0, 1, 3});
    command(wsMarkerEditor::kSnapNear);
    EXPECT_EQ(xsOf(*list), (std::vector<float>{0, 0, 2, 3})) << "1 joins 0; 3 is too far";
}

// The selected rows 1 and 4 are the ends of the run, and rows 2 and 3 between them turn too
// although they are not selected: 0, 1, 2, 3, 4, 5 becomes 0, 4, 3, 2, 1, 5.
TEST_F(wsMarkerOpsTest, ReverseLogsItsEndsAndTurnsTheWholeRun)
{
    enMarkerList* list = openWith(6);
    selectMarkers({1, 4});
    enLogCapture log;
    command(wsMarkerEditor::kReverse);
    EXPECT_EQ(log.text(), "IndexOfFirst 1\nIndexOfLast 4\n");
    EXPECT_EQ(xsOf(*list), (std::vector<float>{0, 4, 3, 2, 1, 5}));
    // The entity shown for row 1 must have moved to the x of the marker that is there now.
    EXPECT_EQ(editor->cursor()->entities()[1]->get3d().transform.position().x, 4.0f);
}

TEST_F(wsMarkerOpsTest, NewMarkerGoesLastWithoutSelectionOrCopiesTheSelectedOne)
{
    enMarkerList* list = openWith(2);
    command(wsMarkerEditor::kNewMarker);
    ASSERT_EQ(list->getCount(), 3);
    const enMarker& added = list->get(2);
    EXPECT_EQ(added.type, enName(kArrow)) << "the catalogue's first";
    EXPECT_EQ(added.getPosition(), geF3v(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(added.getDirection(), geF3v(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(selectedMarkerRows(), std::vector<int>{2});
    EXPECT_EQ(editor->selectedMarkerRow(), 2);
    EXPECT_EQ(editor->cursor()->entities().size(), 3u);
    EXPECT_EQ(editor->cursor()->selection(), (std::vector<std::uint8_t>{0, 0, 1}));

    // Moved to x = 9 so that it can be told from row 0, which is also at x = 0.
    list->get(2).setPosition(9.0f, 0.0f, 0.0f);
    selectMarkers({0});
    // With row 0 selected, the copy goes in right after it and becomes the selected row 1, giving
    // x = 0, 0, 1, 9.
    userMessage(1); // Insert
    EXPECT_EQ(xsOf(*list), (std::vector<float>{0, 0, 1, 9}));
    EXPECT_EQ(editor->selectedMarkerRow(), 1);

    // Removes that copy at row 1 and selects row 0 before it, so repeated deletes walk backwards
    // through the list.
    userMessage(2); // Delete, then the previous marker
    EXPECT_EQ(xsOf(*list), (std::vector<float>{0, 1, 9}));
    EXPECT_EQ(selectedMarkerRows(), std::vector<int>{0});
}

// The catalogue is arrow 0, cone 1, flag 2. Message 6 goes one down, so arrow wraps to flag and
// cone becomes arrow. Message 5 goes one up, and two of them take marker 0 from flag to arrow to
// cone. A type that is not in the catalogue has no place to step from and is left alone.
TEST_F(wsMarkerOpsTest, TypeCyclingWrapsThroughTheCatalogueAndLeavesOtherTypes)
{
    enMarkerList* list = openWith(3);
    list->get(2).type = enName("elsewhere\\thing");
    ASSERT_EQ(editor->typeCatalogue().lastIndex(), 2);
    selectMarkers({0, 1, 2}); // arrow, cone, other
    userMessage(6);
    EXPECT_EQ(list->get(0).type, enName(kFlag)) << "below the first is the last";
    EXPECT_EQ(list->get(1).type, enName(kArrow));
    EXPECT_EQ(list->get(2).type, enName("elsewhere\\thing"));
    userMessage(5);
    userMessage(5);
    EXPECT_EQ(list->get(0).type, enName(kCone)) << "past the last is the first";
    EXPECT_EQ(selectedMarkerRows(), (std::vector<int>{0, 1, 2})) << "the selection is kept";
    EXPECT_EQ(editor->cursor()->entities()[0]->get3d().getModelName(), enName(kCone));
}

TEST_F(wsMarkerOpsTest, MarkerDialogWithAnglesUnsetKeepsTheOrientation)
{
    enMarkerList* list = openWith(2);
    // Turned away from the default so that a dialog which rebuilt the orientation from its angle
    // fields would be noticed.
    list->get(1).setDirection({1.0f, 0.0f, 1.0f});
    const geF44m before = list->get(1).transform;
    selectMarkers({1});
    win32::DialogScript script;
    std::string shownName;
    std::string shownYaw;
    script.add([&](win32::WindowHandle dialog) {
        shownName = win32::getWindowText(win32::findChildById(dialog, 1022));
        shownYaw = win32::getWindowText(win32::findChildById(dialog, 1026));
        // Control 1020 is the z field: the marker goes from (1, 0, 0) to (1, 0, 4.5).
        win32::setWindowText(win32::findChildById(dialog, 1020), "4.5");
        win32::postKey(dialog, win32::key::enter);
    });
    // A double click on the row opens the same dialog as the edit command.
    clickRows(*editor->markerView(), {1}, win32::notifyCode::doubleClick);
    EXPECT_EQ(script.shown(), std::vector<int>{wsEditorDialogResources::kMarkerEditor});
    EXPECT_EQ(shownName, "Marker 1");
    // 999 is what an angle field shows while it is unset; left as it is, it keeps the orientation.
    EXPECT_EQ(shownYaw, "999.000000");
    EXPECT_EQ(list->get(1).getPosition(), geF3v(1.0f, 0.0f, 4.5f));
    // Rows 0 to 2 hold the orientation and are compared exactly. The position changed and is
    // checked on its own.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(list->get(1).transform.row(row), before.row(row));
    EXPECT_EQ(list->get(1).type, enName(kCone));
}

TEST_F(wsMarkerOpsTest, MarkerDialogWithYawAloneTakesPitchAndRollAsZero)
{
    enMarkerList* list = openWith(1);
    selectMarkers({0});
    win32::DialogScript script;
    script.add([](win32::WindowHandle dialog) {
        // Typing one angle is enough to have the orientation rebuilt; pitch and roll, still unset,
        // then count as 0.
        win32::setWindowText(win32::findChildById(dialog, 1026), "90");
        win32::postKey(dialog, win32::key::enter);
    });
    command(wsMarkerEditor::kEditMarker);
    const geF44m& t = list->get(0).transform;
    // The same float factor for degrees is used as the exact comparison below expects, because the
    // cosine of the rounded 90 degrees is tiny but not 0.
    const float s = std::sin(90.0f * 0.017453292f);
    const float c = std::cos(90.0f * 0.017453292f);
    EXPECT_EQ(t.row(0), geF3v(c, -0.0f, -s));
    EXPECT_EQ(t.row(1), geF3v(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(t.row(2), geF3v(s, -0.0f, c));
    EXPECT_EQ(t.m[0][3], 0.0f);
    EXPECT_EQ(list->get(0).getPosition(), geF3v(0.0f, 0.0f, 0.0f));
}

// A number that is not finite, typed as a place or an angle into either
// marker dialog, keeps the marker as it was and is told in a box.
TEST_F(wsMarkerOpsTest, MarkerDialogsRefuseNumbersThatAreNotFinite)
{
    struct FieldCase
    {
        int field;
        bool multiple;
    };
    // Each case names a control and the dialog it belongs to: false selects one marker and gets
    // the single dialog, true selects two and gets the one for multiple markers.
    const FieldCase fields[] = {{1021, false}, {1020, false}, {1026, false}, {1028, true}, {1031, true}};
    enMarkerList* list = openWith(2);
    list->get(1).setDirection({1.0f, 0.0f, 1.0f});
    const geF44m before = list->get(1).transform;
    // 1e400 is written as an ordinary number but is too large for a float or a double, so it must
    // be refused like the typed infinities.
    for (const char* typed : {"nan", "inf", "-inf", "1e400"})
    {
        for (const FieldCase& f : fields)
        {
            SCOPED_TRACE(std::string(typed) + " in " + std::to_string(f.field));
            selectMarkers(f.multiple ? std::vector<int>{0, 1} : std::vector<int>{1});
            // Made afresh for each case, so exactly one box must come from this one entry. It has
            // to exist before the command runs, as the box is shown inside it.
            win32::MessageBoxRecorder boxes;
            win32::DialogScript script;
            script.add([&](win32::WindowHandle dialog) {
                win32::setWindowText(win32::findChildById(dialog, f.field), typed);
                win32::postKey(dialog, win32::key::enter);
            });
            command(wsMarkerEditor::kEditMarker);
            EXPECT_TRUE(script.done());
            EXPECT_EQ(list->get(1).transform, before);
            ASSERT_EQ(boxes.requests().size(), 1u);
            EXPECT_NE(boxes.requests()[0].text.find("is not a finite number"), std::string::npos)
                << boxes.requests()[0].text;
        }
    }
}

TEST_F(wsMarkerOpsTest, CancelledMarkerDialogChangesNothing)
{
    enMarkerList* list = openWith(1);
    selectMarkers({0});
    const geF44m before = list->get(0).transform;
    win32::DialogScript script;
    script.add([](win32::WindowHandle dialog) {
        win32::setWindowText(win32::findChildById(dialog, 1021), "42");
        // Escape closes the dialog after a value was typed, so the 42 must be thrown away.
        win32::postKey(dialog, win32::key::escape);
    });
    command(wsMarkerEditor::kEditMarker);
    EXPECT_EQ(list->get(0).transform, before);
}

// The position fields of this dialog are offsets added to each selected marker: x = 1 and 2 with
// 10 typed become 11 and 12, and z becomes -1. Marker 0 is not selected and keeps its place.
TEST_F(wsMarkerOpsTest, MultipleMarkersTakeTheOffsetTheAnglesAndTheType)
{
    enMarkerList* list = openWith(3);
    list->get(2).type = enName("elsewhere\\thing");
    selectMarkers({1, 2});
    {
        win32::DialogScript script;
        std::string typeShown;
        script.add([&](win32::WindowHandle dialog) {
            const win32::WindowHandle combo = win32::findChildById(dialog, 1027);
            // Read before anything is typed, to see which type the dialog offers by itself.
            // Accepting the dialog then gives this type to both markers, even to the one whose
            // type is not in the catalogue.
            typeShown = win32::comboItemText(combo, win32::comboSelection(combo)).value_or("");
            win32::setWindowText(win32::findChildById(dialog, 1028), "10");
            win32::setWindowText(win32::findChildById(dialog, 1030), "-1");
            win32::postKey(dialog, win32::key::enter);
        });
        command(wsMarkerEditor::kEditMarker);
        EXPECT_EQ(script.shown(), std::vector<int>{wsEditorDialogResources::kEditMultipleMarkers});
        EXPECT_EQ(typeShown, kArrow) << "\"default\" is no entry: the first one shows";
    }
    EXPECT_EQ(xsOf(*list), (std::vector<float>{0, 11, 12}));
    EXPECT_EQ(list->get(1).getPosition().z, -1.0f);
    EXPECT_EQ(list->get(1).type, enName(kArrow));
    EXPECT_EQ(list->get(2).type, enName(kArrow));
    EXPECT_EQ(list->get(0).type, enName(kArrow)) << "unselected: as it was (arrow)";
    EXPECT_EQ(list->get(1).getDirection(), geF3v(0.0f, 0.0f, 1.0f)) << "angles unset";

    // Gives the two selected markers different types, so that it shows whether each one keeps its
    // own when "default" is entered.
    list->get(1).type = enName(kCone);
    {
        win32::DialogScript script;
        script.add([](win32::WindowHandle dialog) {
            const win32::WindowHandle combo = win32::findChildById(dialog, 1027);
            win32::comboSetSelection(combo, -1); // what a user types replaces the choice
            win32::setWindowText(combo, "default");
            win32::setWindowText(win32::findChildById(dialog, 1032), "90"); // roll alone
            win32::postKey(dialog, win32::key::enter);
        });
        command(wsMarkerEditor::kEditMarker);
    }
    EXPECT_EQ(list->get(1).type, enName(kCone));
    EXPECT_EQ(list->get(2).type, enName(kArrow));
    // A roll turns the marker about its own direction, so the direction stays (0, 0, 1) while row
    // 0 swings from x to -y.
    EXPECT_EQ(list->get(1).getDirection(), geF3v(0.0f, -0.0f, 1.0f));
    EXPECT_NEAR(list->get(1).transform.row(0).y, -1.0f, 1e-6f) << "rolled a quarter turn";
}

} // namespace
