/*
 * Drives the race edit controllers through simulated key presses and checks the split time
 * planner's arithmetic. A fixture test makes an egg, attaches a controller to a new entity with a
 * copy of the egg's element, presses keys and then compares the controller, the entity and the
 * egg. Eggs, markers, entities, broker values and input live in process-wide singletons, which the
 * fixture clears before and after each of its tests. Race-line markers must be placed before a
 * controller is attached, because attaching already turns the entity and sets its position on the
 * line.
 */
#include "game/race/editing/EditControllergaRacePaceNoteAI.h"
#include "game/race/editing/EditControllergaRacePostFirstSplitTimeAI.h"
#include "game/race/editing/EditControllergaRaceSplitTimeAI.h"
#include "game/race/editing/gaSplitTimePlanner.h"

#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "core/services/enInputDevices.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "framework/debug/enDebugPrimitives.h"
#include "framework/entities/en2d.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/entities/tests/enMarkerTestTools.h"
#include "framework/scene/enEgg.h"
#include "framework/scene/enEggList.h"
#include "framework/scene/enEggListManager.h"
#include "media/input/wsInputKeyboard.h"
#include "platform/dinput/diBackend.h"
#include "platform/dinput/headless/diHeadlessMachine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
const enName kRaceEditEggList("Stage");
// Not slot 0, so the controllers have to go by the aiSlot they are given. The planner writes its
// eggs in slot 0, which the layout test has to allow for.
constexpr int kRaceEditEggSlot = 1;       // the edited behaviour's slot in the egg
constexpr int kRaceEditControllerSlot = 2; // where the egg editor puts the controller
// DirectInput key codes follow the keyboard row Q, W, E, R, T, so R is three past Q and T is four
// past.
constexpr int kRaceEditKeyR = diKey::Q + 3;
constexpr int kRaceEditKeyT = diKey::Q + 4;

std::unique_ptr<enXmlElement> paceNoteElement(int trigger, int note, float distance)
{
    // The caller owns the element; the node merely writes into it through a raw pointer. The key
    // texts must match those the controller reads, letter for letter.
    auto element = std::make_unique<enXmlElement>(enName("gaRacePaceNoteAI"));
    enParamNode node(element.get());
    node.setInt("Pace Note Trigger ID (Unique)", trigger);
    node.setInt("Pace Note ID (Graphics to Display)", note);
    node.setFloat("Distance", distance);
    return element;
}

std::unique_ptr<enXmlElement> splitTimeElement(int split, float radius, float extraTime)
{
    auto element = std::make_unique<enXmlElement>(enName("gaRaceSplitTimeAI"));
    enParamNode node(element.get());
    node.setInt("Split Time ID", split);
    node.setFloat("Radius", radius);
    node.setFloat("ExtraTime", extraTime);
    return element;
}

float floatIn(const enXmlElement* element, const char* key)
{
    // Stays at -1 when the element or the key is missing, so the caller's comparison fails too
    // unless it expects -1. EXPECT is used because ASSERT needs a function that returns void.
    float value = -1.0f;
    EXPECT_NE(element, nullptr);
    if (element)
        EXPECT_TRUE(enParamNode(element).getFloat(key, value)) << key;
    return value;
}

int intIn(const enXmlElement* element, const char* key)
{
    // Works as floatIn does: -1 marks a value that could not be read, and the test carries on
    // after the recorded failure.
    std::int32_t value = -1;
    EXPECT_NE(element, nullptr);
    if (element)
        EXPECT_TRUE(enParamNode(element).getInt(key, value)) << key;
    return value;
}

// Markers along x, 10 apart, at z = 0.
std::vector<geF3v> straightLine(int count)
{
    std::vector<geF3v> positions;
    for (int i = 0; i < count; ++i)
        positions.push_back({10.0f * float(i), 0.0f, 0.0f});
    return positions;
}

// An egg in a scene list, its entity and the egg editor's part: the real
// keyboard on the headless input, the broker's editing values, and the
// controller attached as the egg cursor does.
class RaceEditControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears what earlier tests in the same process may have left in the singletons.
        resetRaceEditing();
        diCreateInput(kDiVersion, input);
        keyboard.create(*input, win32::WindowHandle::None);
        enInputDevices::instance().setKeyboard(&keyboard);
        enBroker& broker = enBroker::instance();
        // Without this value the controllers would take themselves off the entity on their first
        // update.
        broker.setBool(enName("Editing/Eggs"), true);
        enStringList focus;
        // The tested eggs stand behind another name, so being in focus means being somewhere in
        // the list, not at its front.
        focus.emplace_back("Other");
        focus.emplace_back("Note7");
        focus.emplace_back("SplitTime3");
        focus.emplace_back("StartSplitTime");
        broker.setStringList(enName("Editing/EggsFocus"), std::move(focus));
    }
    void TearDown() override { resetRaceEditing(); }

    static void resetRaceEditing()
    {
        // The input service was given a pointer to the fixture's own keyboard, which is destroyed
        // after TearDown, so the service has to let go of it here.
        enInputDevices::instance().reset();
        diHeadlessMachine::current().reset();
        enEntityManager::instance().clear();
        enEggListManager::instance().clear();
        enMarkerManager::instance().clear();
        enDebugPrimitives::instance().clear();
        enBroker::instance().clear();
    }

    enEgg& makeEgg(const char* name, const char* behaviour, std::unique_ptr<enXmlElement> params,
                   const geF3v& at = {})
    {
        enEggList* list = enEggListManager::instance().getList(kRaceEditEggList);
        // The list is made for the first egg and shared by later ones, so a test can put several
        // eggs side by side.
        if (!list)
            list = enEggListManager::instance().createList(kRaceEditEggList);
        enEgg* made = enEgg::constructInList(*list);
        made->name = enName(name);
        made->matrix3d.setPosition(at);
        made->slots[kRaceEditEggSlot].name = enName(behaviour);
        made->slots[kRaceEditEggSlot].setParams(std::move(params));
        // The newest egg becomes the one that attach and eggParams use. A test that makes a second
        // egg has to point this back if it wants the first.
        egg = made;
        return *made;
    }

    // The egg editor's way: a copy of the slot's element naming the egg.
    template <class Controller>
    Controller& attach(const geF3v& at)
    {
        entity = new enEntity;
        entity->get3d().transform.setPosition(at);
        // A copy, so that the three naming keys set below do not end up in the egg's own element.
        // The slot must already hold an element.
        auto params = egg->slots[kRaceEditEggSlot].getParams()->clone();
        enParamNode node(params.get());
        node.setString("eggListName", kRaceEditEggList);
        node.setString("eggName", egg->name);
        node.setInt("aiSlot", kRaceEditEggSlot);
        auto controller = std::make_unique<Controller>();
        // The controller learns which egg it edits before it goes onto the entity.
        controller->readParams(entity, *params);
        entity->setAI(kRaceEditControllerSlot, std::move(controller));
        // The local pointer is empty after the move, so the controller is fetched back from its
        // slot. The reference is good only while the controller stays there.
        return static_cast<Controller&>(*entity->getAI(kRaceEditControllerSlot));
    }

    void step()
    {
        // The keyboard is read before the behaviours run, so they see this step's keys. The debug
        // shapes are dropped as well, so a later count covers this step alone.
        keyboard.update();
        enDebugPrimitives::instance().clear();
        for (int slot = 0; slot < enEntity::kBehaviourSlots; ++slot)
            if (enAI* behaviour = entity->getAI(slot))
                behaviour->update(*entity);
    }

    // The keys go down for one step and up for the next.
    void press(const std::vector<int>& keys)
    {
        for (int key : keys)
            keyMachine.setKey(key, true);
        step();
        for (int key : keys)
            keyMachine.setKey(key, false);
        // The step with the keys up lets the next call count as a new press. Anything drawn or
        // shown after press comes from this second step.
        step();
    }

    const enXmlElement* eggParams() const { return egg->slots[kRaceEditEggSlot].getParams(); }

    diHeadlessMachine& keyMachine = diHeadlessMachine::current();
    std::unique_ptr<diInput> input;
    wsInputKeyboard keyboard;
    // Both pointers name what was made last. Once the egg lists are cleared or laid out anew, egg
    // is stale until makeEgg or the test sets it again.
    enEgg* egg = nullptr;
    enEntity* entity = nullptr;
};

TEST_F(RaceEditControllerTest, PaceNoteKeysChangeTheNoteAndDistanceWithinTheirLimits)
{
    struct Case
    {
        const char* name;
        int note;
        float distance;
        int key;
        bool stored;
        int noteAfter;
        float distanceAfter;
    };
    // Each case starts from a new egg, entity and controller and presses one key, covering both
    // the lower limits and the ordinary steps of one.
    for (const Case c : {Case{"Left at note 0", 0, 20.0f, diKey::Left, false, 0, 20.0f},
                         Case{"Down at distance 1", 3, 1.0f, diKey::Down, false, 3, 1.0f},
                         Case{"Down at distance 2: no change, the egg's 2 comes back", 3, 2.0f, diKey::Down, false, 3,
                              2.0f},
                         Case{"Up", 3, 20.0f, diKey::Up, true, 3, 21.0f},
                         Case{"Right", 3, 20.0f, diKey::Right, true, 4, 20.0f},
                         Case{"Left", 3, 20.0f, diKey::Left, true, 2, 20.0f}})
    {
        SCOPED_TRACE(c.name);
        enEggListManager::instance().clear();
        makeEgg("Note7", "gaRacePaceNoteAI", paceNoteElement(7, c.note, c.distance));
        auto& controller = attach<EditControllergaRacePaceNoteAI>({});
        // Remembers the element's address: a stored change puts a new element into the slot, so an
        // unchanged address means nothing was written.
        const enXmlElement* before = eggParams();
        keyMachine.setKey(c.key, true);
        step();
        EXPECT_EQ(eggParams() != before, c.stored) << "a change writes a new element";
        EXPECT_EQ(controller.noteId, c.noteAfter);
        EXPECT_EQ(controller.distance, c.distanceAfter);
        EXPECT_EQ(intIn(eggParams(), "Pace Note ID (Graphics to Display)"), c.noteAfter);
        EXPECT_EQ(floatIn(eggParams(), "Distance"), c.distanceAfter);
        if (c.stored)
            EXPECT_EQ(eggParams()->getTag(), enName("EditControllergaRacePaceNoteAI"));
        keyMachine.setKey(c.key, false);
        // Updating the keyboard alone registers the release without running the controller again.
        keyboard.update(); // released before the next case presses again
    }
}

TEST_F(RaceEditControllerTest, PaceNoteShowsItsSphereAndPictureOnlyInFocus)
{
    makeEgg("Note7", "gaRacePaceNoteAI", paceNoteElement(7, 4, 12.0f));
    attach<EditControllergaRacePaceNoteAI>({1.0f, 2.0f, 3.0f});
    step();
    const en2d* part = entity->get2d();
    ASSERT_NE(part, nullptr);
    EXPECT_TRUE(part->flags & en2d::kVisible);
    EXPECT_EQ(part->matrix.position(), geF3v(320.0f, 406.0f, 0.0f));
    ASSERT_EQ(part->getRuns().size(), 2u);
    EXPECT_EQ(part->getRuns()[0].imageBank, enName("hud/pacenotes"));
    // The note's number is itself the code of the picture drawn: note 4 gives code 4.
    EXPECT_EQ(part->getRuns()[0].codes, std::vector<std::uint16_t>{4});
    // step cleared the shapes before the update, so whatever is counted was drawn by this
    // controller just now.
    EXPECT_GT(enDebugPrimitives::instance().getCount(), 0);
    EXPECT_EQ(enBroker::instance().getStringList(enName("Editing/AIHelp"))->front().getText(), std::string("HELP"));

    // An empty focus list takes the egg out of focus while editing stays on, so the controller
    // hides its display but remains attached.
    enBroker::instance().setStringList(enName("Editing/EggsFocus"), enStringList{});
    step();
    // The same 2D part is looked at again: out of focus it is kept and made invisible.
    EXPECT_FALSE(part->flags & en2d::kVisible);
    EXPECT_EQ(enDebugPrimitives::instance().getCount(), 0);
}

TEST_F(RaceEditControllerTest, LeftControlWithRightMovesOneMarkerAndChangesNothingElse)
{
    const std::vector<geF3v> line = straightLine(5);
    // The line has to be in place before attach, which finds the nearest marker.
    markerTest::place("RaceLine", line);
    for (bool paceNote : {true, false})
    {
        SCOPED_TRACE(paceNote ? "pace note" : "split time");
        enEggListManager::instance().clear();
        // On the last marker: start leaves the position one past it.
        if (paceNote)
        {
            makeEgg("Note7", "gaRacePaceNoteAI", paceNoteElement(7, 2, 20.0f), line.back());
            auto& controller = attach<EditControllergaRacePaceNoteAI>(line.back());
            // With five markers the position starts at 5, one past marker 4. One step on makes 6,
            // which wraps round to marker 1.
            press({diKey::LeftCtrl, diKey::Right});
            // Right without Left Control would have raised the note to 3.
            EXPECT_EQ(controller.noteId, 2) << "the press went to the move";
        }
        else
        {
            makeEgg("SplitTime3", "gaRaceSplitTimeAI", splitTimeElement(3, 20.0f, 90.0f), line.back());
            auto& controller = attach<EditControllergaRaceSplitTimeAI>(line.back());
            press({diKey::LeftCtrl, diKey::Right});
            EXPECT_EQ(controller.boardAngle, 0.0f) << "the press went to the move";
        }
        EXPECT_EQ(entity->get3d().transform.position(), line[1]);
        // The move is written back to the egg at once, so entity and egg stand on the same marker.
        EXPECT_EQ(egg->matrix3d.position(), line[1]);
    }
}

TEST_F(RaceEditControllerTest, StartFacesAlongTheLineAndTheFirstLeftMovesOntoTheNearestMarker)
{
    const std::vector<geF3v> line = straightLine(4);
    markerTest::place("RaceLine", line);
    makeEgg("Note7", "gaRacePaceNoteAI", paceNoteElement(7, 2, 20.0f));
    auto& controller = attach<EditControllergaRacePaceNoteAI>({11.0f, 0.0f, 1.0f});
    // The point (11, 0, 1) lies nearest marker 1 at x = 10, and the position is set one past it.
    EXPECT_EQ(controller.raceLinePosition, 2);
    // Row 2 is the entity's forward axis. Left unturned it would be +z; here it follows the line
    // along +x.
    const geF3v forward = entity->get3d().transform.row(2);
    EXPECT_NEAR(forward.x, 1.0f, 1e-6f);
    // The model path is written with forward slashes but held in the name with backslashes.
    EXPECT_STREQ(entity->get3d().getModelName().getText(), "test\\gps_test\\gps_arrow");
    // One step back from position 2 is marker 1, the nearest one, so the first press moves the
    // entity from beside the line onto it.
    press({diKey::LeftCtrl, diKey::Left});
    EXPECT_EQ(entity->get3d().transform.position(), line[1]);
}

TEST_F(RaceEditControllerTest, WithoutMarkersOrOnTheLastMarkerStartLeavesTheEntityUnturned)
{
    const std::vector<geF3v> line = straightLine(3);
    // No markers exist yet, so this first attach finds no line to face along or move on.
    makeEgg("Note7", "gaRacePaceNoteAI", paceNoteElement(7, 2, 20.0f));
    attach<EditControllergaRacePaceNoteAI>(line.back());
    EXPECT_EQ(entity->get3d().transform.row(2), geF3v::unitZ);
    press({diKey::LeftCtrl, diKey::Right});
    EXPECT_EQ(entity->get3d().transform.position(), line.back()) << "no race line: nothing to move along";

    markerTest::place("RaceLine", line);
    // A second attach is needed because the facing is worked out while attaching, not when markers
    // appear.
    attach<EditControllergaRacePaceNoteAI>(line.back());
    EXPECT_EQ(entity->get3d().transform.row(2), geF3v::unitZ) << "the last marker has no next one";
}

TEST_F(RaceEditControllerTest, SplitTimeTurnsItsBoardsRoundItsCircle)
{
    const std::vector<geF3v> line = straightLine(5);
    markerTest::place("RaceLine", line);
    makeEgg("SplitTime3", "gaRaceSplitTimeAI", splitTimeElement(3, 8.0f, 90.0f), line[2]);
    std::vector<enEntity*> boards;
    for (int k = 0; k < 4; ++k)
    {
        const std::string name = "SplitTime3-" + std::to_string(k);
        EXPECT_EQ(EditControllergaRaceSplitTimeAI::boardName("SplitTime3", k), name);
        // Built directly instead of with makeEgg, so that egg keeps pointing at the split and not
        // at a board.
        enEgg* board = enEgg::constructInList(*enEggListManager::instance().getList(kRaceEditEggList));
        board->name = enName(name.c_str());
        boards.push_back(new enEntity);
        // A board's egg and its entity carry the same name, and the checks below expect both to be
        // moved together.
        boards.back()->setName(enName(name.c_str()));
    }
    enEntityManager::instance().tick();
    auto& controller = attach<EditControllergaRaceSplitTimeAI>(line[2]);
    press({diKey::Up});
    // One press raises the radius from 8 to 9, which also sets the boards out afresh.
    EXPECT_EQ(controller.radius, 9.0f);
    EXPECT_EQ(floatIn(eggParams(), "Radius"), 9.0f);
    EXPECT_EQ(eggParams()->getTag(), enName("gaRaceSplitTimeAI"));
    const enEggList& eggs = *enEggListManager::instance().getList(kRaceEditEggList);
    for (int k = 0; k < 4; ++k)
    {
        SCOPED_TRACE(k);
        const geF3v at = boards[std::size_t(k)]->get3d().transform.position();
        // A board is 9 out from the split and 5 up, so its distance is the root of 81 + 25, about
        // 10.3.
        EXPECT_NEAR((at - line[2]).length(), std::sqrt(81.0f + 25.0f), 1e-4f) << "on the circle, 5 above";
        EXPECT_EQ(eggs.findEgg(("SplitTime3-" + std::to_string(k)).c_str())->matrix3d.position(), at);
    }
    const geF3v first = boards[0]->get3d().transform.position();
    press({diKey::Right});
    // One press of Right turns the boards by a twelfth of pi, which is 15 degrees.
    EXPECT_FLOAT_EQ(controller.boardAngle, 0.2617994f);
    EXPECT_NE(boards[0]->get3d().transform.position(), first) << "turned round the circle";
    EXPECT_EQ(EditControllergaRaceSplitTimeAI::boardName("Split3", 0), "") << "too short a name";
}

TEST_F(RaceEditControllerTest, WithEditingOffAControllerRemovesItself)
{
    makeEgg("Note7", "gaRacePaceNoteAI", paceNoteElement(7, 2, 20.0f));
    attach<EditControllergaRacePaceNoteAI>({});
    enBroker::instance().setBool(enName("Editing/Eggs"), false);
    step();
    // The controller has been deleted by now, so a reference returned by attach must not be used
    // after this step.
    EXPECT_EQ(entity->getAI(kRaceEditControllerSlot), nullptr);
}

TEST(gaSplitTimePlannerTest, SplitsAreLaidOutEvenlyAndTimesRoundUp)
{
    // (j + 1) * 100 / 4 gives the quarter points, leaving a section before the first split and one
    // after the last.
    EXPECT_EQ(gaSplitTimePlanner::splitMarker(0, 3, 100), 25);
    EXPECT_EQ(gaSplitTimePlanner::splitMarker(1, 3, 100), 50);
    EXPECT_EQ(gaSplitTimePlanner::splitMarker(2, 3, 100), 75);
    struct Rounding
    {
        float in, out;
    };
    // 85 is the telling case: an exact multiple still goes up by a whole step. The small 0.2 shows
    // that a positive time is never rounded down to 0.
    for (const Rounding r : {Rounding{81.0f, 85.0f}, Rounding{85.0f, 90.0f}, Rounding{0.2f, 5.0f}})
        EXPECT_EQ(gaSplitTimePlanner::roundUp(r.in, 5.0f), r.out) << r.in;
}

TEST_F(RaceEditControllerTest, RWithRightLaysOutTheSplitsAndTimesThem)
{
    markerTest::place("RaceLine", straightLine(100));
    auto params = std::make_unique<enXmlElement>(enName("gaRacePostFirstSplitTimeAI"));
    enParamNode(params.get()).setInt("numberOfSplitTimePoints", 3);
    enParamNode(params.get()).setFloat("PercentageTimeChange", 100.0f);
    makeEgg("StartSplitTime", "gaRacePostFirstSplitTimeAI", std::move(params));
    // The controller sits in slot 0 of the new eggs; the editor gave it that slot.
    egg->slots[0].assign(egg->slots[kRaceEditEggSlot]);
    auto& controller = attach<EditControllergaRacePostFirstSplitTimeAI>({});
    // attach set slot 1, but the layout replaces the start egg with one whose behaviour is in slot
    // 0. The controller finds its egg by name each time, so it needs the new slot to reach it.
    controller.aiSlot = 0;
    // Must exist before the keys are pressed, as the planner writes its lines during that step.
    enLogCapture log;
    press({kRaceEditKeyR, diKey::Right});
    const enEggList& eggs = *enEggListManager::instance().getList(kRaceEditEggList);
    // One start egg, then three splits with four boards each. The old egg is gone, so from here on
    // the eggs are looked up in the list.
    ASSERT_EQ(eggs.getCount(), 1 + 3 * 5);
    EXPECT_EQ(eggs.getEgg(0)->name, enName("StartSplitTime"));
    const int markers[] = {25, 50, 75};
    for (int j = 0; j < 3; ++j)
    {
        SCOPED_TRACE(j);
        const enEgg* split = eggs.findEgg(("SplitTime" + std::to_string(j)).c_str());
        ASSERT_NE(split, nullptr);
        EXPECT_EQ(split->matrix3d.position(), (geF3v{10.0f * float(markers[j]), 0.0f, 0.0f}));
        EXPECT_EQ(split->slots[0].name, enName("gaRaceSplitTimeAI"));
        EXPECT_EQ(intIn(split->slots[0].getParams(), "Split Time ID"), j);
        // The radius given by the layout is still there although the timing has since replaced the
        // element.
        EXPECT_EQ(floatIn(split->slots[0].getParams(), "Radius"), 10.0f);
        ASSERT_NE(eggs.findEgg(("SplitTime" + std::to_string(j) + "-3").c_str()), nullptr);
    }
    // A straight line does not turn. The first split's boundary, marker 26,
    // lies 260 along: 10.04 s at 25.9 per second, raised to 15.
    EXPECT_EQ(controller.timeToFirstCheckpoint, 15.0f);
    EXPECT_EQ(floatIn(eggs.getEgg(0)->slots[0].getParams(), "TimeToFirstCheckpoint"), 15.0f);
    // 250 between splits: 9.65 s, raised to 10; the last: 990 - 760 = 230, 8.88 s, raised to 10.
    EXPECT_EQ(floatIn(eggs.findEgg("SplitTime0")->slots[0].getParams(), "ExtraTime"), 10.0f);
    EXPECT_EQ(floatIn(eggs.findEgg("SplitTime2")->slots[0].getParams(), "ExtraTime"), 10.0f);
    // The whole line's turn sum takes its first direction unnormalised (20 long): 0.5 (1 - 118 / 100).
    EXPECT_NE(log.text().find("Twistiness of track -0.09000\n"), std::string::npos) << log.text();
    // Three splits make four sections, so index 3 is the stretch from the last split to the end of
    // the line.
    EXPECT_NE(log.text().find("twistinessTotal[3] of track 0.00000\n"), std::string::npos);
    EXPECT_NE(log.text().find("Creating New Split Time Eggs.\n"), std::string::npos);
}

TEST_F(RaceEditControllerTest, StageToolsDoNothingOnShortLinesOrWithSplitsOutOfRange)
{
    // One case for each limit: fewer than 3 markers, fewer than 1 split and more than 9.
    for (const auto& [markers, splits] : std::vector<std::pair<int, int>>{{2, 3}, {20, 0}, {20, 10}})
    {
        SCOPED_TRACE(std::to_string(markers) + " markers, " + std::to_string(splits) + " splits");
        enEggListManager::instance().clear();
        markerTest::place("RaceLine", straightLine(markers));
        auto params = std::make_unique<enXmlElement>(enName("gaRacePostFirstSplitTimeAI"));
        enParamNode(params.get()).setInt("numberOfSplitTimePoints", splits);
        makeEgg("StartSplitTime", "gaRacePostFirstSplitTimeAI", std::move(params));
        auto& controller = attach<EditControllergaRacePostFirstSplitTimeAI>({});
        controller.layOutSplits();
        controller.computeTimes();
        // A refused layout returns before it empties the list, so the egg made above is still the
        // only one.
        EXPECT_EQ(enEggListManager::instance().getList(kRaceEditEggList)->getCount(), 1);
    }
}

TEST_F(RaceEditControllerTest, TimingStopsWhenASplitEggIsMissing)
{
    markerTest::place("RaceLine", straightLine(20));
    auto params = std::make_unique<enXmlElement>(enName("gaRacePostFirstSplitTimeAI"));
    // Two splits are asked for but just SplitTime0 is made, so the search for SplitTime1 fails.
    enParamNode(params.get()).setInt("numberOfSplitTimePoints", 2);
    enParamNode(params.get()).setFloat("TimeToFirstCheckpoint", 33.0f);
    makeEgg("StartSplitTime", "gaRacePostFirstSplitTimeAI", std::move(params));
    makeEgg("SplitTime0", "gaRaceSplitTimeAI", splitTimeElement(0, 10.0f, 90.0f), {50.0f, 0.0f, 0.0f});
    // makeEgg left this at SplitTime0; the controller under test belongs to the start egg, the
    // first in the list.
    egg = enEggListManager::instance().getList(kRaceEditEggList)->getEgg(0);
    auto& controller = attach<EditControllergaRacePostFirstSplitTimeAI>({});
    press({kRaceEditKeyT, diKey::Right});
    // The time read from the egg at the start survives, since a failed timing yields nothing to
    // store.
    EXPECT_EQ(controller.timeToFirstCheckpoint, 33.0f);
    EXPECT_EQ(floatIn(enEggListManager::instance().getList(kRaceEditEggList)->getEgg(1)->slots[kRaceEditEggSlot].getParams(),
                      "ExtraTime"),
              90.0f);
}
}

namespace
{
TEST_F(RaceEditControllerTest, BoardsOfASplitOnTheLinesFirstMarkerStayPut)
{
    const std::vector<geF3v> line = straightLine(5);
    markerTest::place("RaceLine", line);
    // Marker 0 is the special place: the boards are set out using the marker before the split's,
    // and here there is none.
    makeEgg("SplitTime3", "gaRaceSplitTimeAI", splitTimeElement(3, 8.0f, 90.0f), line[0]);
    enEgg* boardEgg = enEgg::constructInList(*enEggListManager::instance().getList(kRaceEditEggList));
    boardEgg->name = enName("SplitTime3-0");
    enEntity* board = new enEntity;
    board->setName(enName("SplitTime3-0"));
    enEntityManager::instance().tick();
    attach<EditControllergaRaceSplitTimeAI>(line[0]);
    press({diKey::Up});
    EXPECT_EQ(floatIn(eggParams(), "Radius"), 9.0f) << "the change is stored";
    // An untouched identity matrix shows that the board was neither moved nor turned, though the
    // new radius was stored.
    EXPECT_EQ(board->get3d().transform, geF44m::identity) << "no marker before the first";
    EXPECT_EQ(boardEgg->matrix3d, geF44m::identity);
}

TEST(gaSplitTimePlannerTest, TwoSplitsOnOneBoundaryLeaveAnEmptySectionThatDoesNotTurn)
{
    // This test runs without the fixture, so it clears the shared egg lists itself, here and again
    // at the end.
    enEggListManager::instance().clear();
    enEggList& eggs = *enEggListManager::instance().createList(enName("PlannerStage"));
    enMarkerList line = markerTest::listOf(straightLine(20));
    for (int j = 0; j < 2; ++j)
    {
        enEgg* split = enEgg::constructInList(eggs);
        split->name = enName(gaSplitTimePlanner::splitEggName(j).c_str());
        // Both eggs sit on marker 5, so both boundaries are 6. Section 0 takes markers 1 to 6,
        // section 1 gets none and section 2 takes 7 to 19.
        split->matrix3d.setPosition({50.0f, 0.0f, 0.0f});
    }
    gaSplitTimePlanner::Settings settings;
    settings.splitPoints = 2;
    gaSplitTimePlanner::Times times;
    enLogCapture log;
    ASSERT_TRUE(gaSplitTimePlanner::computeTimes(line, eggs, settings, times));
    // The empty section has a count of 0; it is logged as not turning instead of being divided by
    // that count.
    EXPECT_NE(log.text().find("twistinessTotal[1] of track 0.00000\n"), std::string::npos);
    ASSERT_EQ(times.extra.size(), 2u);
    // The distance between the two boundaries is 0, and rounding up turns a time of 0 into one
    // step of 5.
    EXPECT_EQ(times.extra[0], 5.0f) << "no time between the two, raised to one step";
    enEggListManager::instance().clear();
}
}
