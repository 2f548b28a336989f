// The model widgets: the car mover's model and turn, the car spinner's
// drifting angle, the cup spinner's table, and the positioner with its pad.

#include "game/frontend/models/gaFrontendCarMoverAI.h"
#include "game/frontend/models/gaFrontendCarSpinnerAI.h"
#include "game/frontend/models/gaFrontendCupSpinnerAI.h"
#include "game/frontend/models/gaFrontendPositionerAI.h"

#include "core/services/enInputDevices.h"
#include "game/frontend/tests/gaFrontendWidgetTools.h"
#include "game/race/player/gaPlayerState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

namespace
{
// Builds the expected name with setFromPath(), as the widgets do, so both sides of a comparison
// are made the same way.
enName modelsPath(const std::string& path)
{
    enName name;
    name.setFromPath(path.c_str());
    return name;
}

// The standard pad: 16 buttons, those held and those pressed this step.
class ModelsPad : public enJoystick
{
public:
    bool isButtonPressed(int i) override { return pressed.count(i) != 0; }
    bool isButtonHeld(int i) override { return held.count(i) != 0; }
    int getButtonCount() override { return buttons; }

    // The two sets are independent: a button in one is not reported by the other. This lets a case
    // hold a face button without pressing it.
    std::set<int> held;
    std::set<int> pressed;
    int buttons = 16;
};
} // namespace

class gaFrontendModelsTest : public gaFrontendWidgetTest
{
protected:
    void TearDown() override
    {
        // The nudge test registers a pad that is a local of the test body and gone by now. Without
        // this reset a later test's positioner could read it.
        enInputDevices::instance().reset();
        gaFrontendWidgetTest::TearDown();
    }
    static const geF44m& matrixOf(const enEntity* entity) { return entity->get3d().transform; }
};

TEST_F(gaFrontendModelsTest, TheCarMoverShowsTheChosenCarAndDropsItForNone)
{
    enEntity* entity = makeScreenEntity("Car");
    auto* mover = addWidget<gaFrontendCarMoverAI>(entity, [](enParamNode& node) {
        node.setString("Model ID*", enName("Test/Car"));
    });
    const enName car3 = modelsPath(std::string("Vehicles/") + gaPlayerState::instance().getCarName(3) + "/complete");
    // An empty name here would make the expected path meaningless, so the test stops if the roster
    // has no car 3.
    ASSERT_STRNE(gaPlayerState::instance().getCarName(3), "");
    broker.setInt(enName("Test/Car"), -1);
    mover->update(*entity);
    EXPECT_EQ(entity->get3d().getModelName(), enName()) << "a first -1 sets no model";
    // Shows the car, drops it, then shows it again. The last round would fail if the mover did not
    // remember -1 as the index it last showed.
    for (const std::int32_t car : {3, -1, 3})
    {
        broker.setInt(enName("Test/Car"), car);
        mover->update(*entity);
        EXPECT_EQ(entity->get3d().getModelName(), car == 3 ? car3 : enName()) << car;
    }
    // 40 differs from the 3 shown before, so the mover looks it up, finds no type name and clears
    // the model.
    broker.setInt(enName("Test/Car"), 40);
    mover->update(*entity);
    EXPECT_EQ(entity->get3d().getModelName(), enName()) << "a car the roster lacks has no model";
}

TEST_F(gaFrontendModelsTest, TheCarMoverTurnsItsModelKeepingItsPlace)
{
    for (const bool clockwise : {true, false})
    {
        SCOPED_TRACE(clockwise);
        enEntity* entity = makeScreenEntity("Car");
        entity->get3d().transform.setPosition(geF3v(1.0f, 2.0f, 3.0f));
        auto* mover = addWidget<gaFrontendCarMoverAI>(entity, [=](enParamNode& node) {
            node.setBool("Rotate", true);
            node.setFloat("Rotation Speed", 0.25f);
            node.setBool("Clockwise", clockwise);
        });
        for (int step = 0; step < 3; ++step)
            mover->update(*entity);
        // Three steps of 0.25 add up exactly in floats, so the sum brings no rounding into the
        // matrix compared below.
        const float angle = clockwise ? 0.75f : -0.75f;
        EXPECT_FLOAT_EQ(mover->getAngle(), angle);
        geF44m wanted;
        wanted.setRotation(geF3v(0.0f, 1.0f, 0.0f), angle);
        wanted.setPosition(geF3v(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(matrixOf(entity), wanted);
        clearWorld();
    }
}

TEST_F(gaFrontendModelsTest, TheCarSpinnerSumsHalfDegreesInFloats)
{
    enEntity* entity = makeScreenEntity("Spinner");
    auto* spinner = addWidget<gaFrontendCarSpinnerAI>(entity);
    // After 720 steps the sum is about 6.282, just short of a full turn; step 721 passes it, so
    // the run includes one wrap.
    for (int step = 0; step < 721; ++step)
        spinner->update(*entity);
    // The float sum drifts from the exact 721 x 0.008725 - 2 pi = 0.0075397.
    EXPECT_NEAR(spinner->getAngle(), 0.0075712f, 1e-4f);
    // The drift is about 0.00003. The check above allows for small differences in rounding, while
    // this one demands a distance from the exact value, so an angle computed as a product instead
    // of a sum would fail.
    EXPECT_GT(std::fabs(spinner->getAngle() - 0.0075397f), 2e-5f);
    geF44m wanted;
    // Uses the spinner's own angle, so the matrix check does not depend on the drift.
    wanted.setRotation(geF3v(0.0f, 1.0f, 0.0f), spinner->getAngle());
    wanted.setPosition(geF3v(8.0f, -2.0f, 189.0f));
    EXPECT_EQ(matrixOf(entity), wanted);
}

TEST_F(gaFrontendModelsTest, TheCupSpinnerReadsItsIndexOnceAndShowsNothingOutsideTheTable)
{
    // Two indices inside the table, its first entry among them, and the nearest ones outside it on
    // either side.
    const struct
    {
        std::int32_t index;
        const char* model;
    } cases[] = {{18, "Frontend/Cups/challenge_cup"}, {0, "Frontend/Cups/medal_gold"}, {20, nullptr}, {-1, nullptr}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        broker.setInt(enName("Test/Cup"), c.index);
        enEntity* entity = makeScreenEntity("Cup");
        auto* cup = addWidget<gaFrontendCupSpinnerAI>(entity, [](enParamNode& node) {
            node.setString("Model ID*", enName("Test/Cup"));
            node.setFloat("Rotation Speed", 0.5f);
        });
        // Checked before any update, since the model is set when the widget starts.
        EXPECT_EQ(entity->get3d().getModelName(), c.model ? modelsPath(c.model) : enName());
        // Index 2 has a model of its own, so a widget that followed the change would show the
        // trophy in the check after the updates.
        broker.setInt(enName("Test/Cup"), 2);
        cup->update(*entity);
        cup->update(*entity);
        EXPECT_EQ(entity->get3d().getModelName(), c.model ? modelsPath(c.model) : enName()) << "read once, at start";
        geF44m wanted;
        // Two updates at 0.5 make an angle of 1.0.
        wanted.setRotation(geF3v(0.0f, 1.0f, 0.0f), 1.0f);
        EXPECT_EQ(matrixOf(entity), wanted);
        clearWorld();
    }
    // The rally cups share one model per cup.
    EXPECT_STREQ(gaFrontendCupSpinnerAI::cupName(3), gaFrontendCupSpinnerAI::cupName(5));
    // Index 5 is the last of the first rally cup's three entries and 6 the first of the second
    // cup's.
    EXPECT_STRNE(gaFrontendCupSpinnerAI::cupName(5), gaFrontendCupSpinnerAI::cupName(6));
}

TEST_F(gaFrontendModelsTest, ThePositionerPlacesItsModelOnceWithoutAPad)
{
    enEntity* entity = makeScreenEntity("Placed");
    // Added without parameters, so the scale keeps its initial 0 and the first update writes a
    // collapsed matrix.
    auto* positioner = addWidget<gaFrontendPositionerAI>(entity);
    positioner->update(*entity);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(matrixOf(entity).m[row][column], 0.0f) << "scale 0 collapses it";
    EXPECT_EQ(matrixOf(entity).m[3][3], 1.0f);

    // A second positioner on the same entity. Only this one is updated from here on, so the matrix
    // holds its placement.
    auto* placed = addWidget<gaFrontendPositionerAI>(entity, [](enParamNode& node) {
        node.setVector3("Position", geF3v(5.0f, 6.0f, 7.0f));
        node.setVector3("Rotation", geF3v(0.1f, 0.2f, 0.3f));
        node.setFloat("Scale", 2.0f);
    });
    placed->update(*entity);
    // The expected rotation is multiplied out here step by step, x then y then z, rather than
    // taken from the widgets' helper, so a change of order there would show.
    geF44m rx, ry, rz, rxy, wanted;
    rx.setRotation(geF3v(1.0f, 0.0f, 0.0f), 0.1f);
    ry.setRotation(geF3v(0.0f, 1.0f, 0.0f), 0.2f);
    rz.setRotation(geF3v(0.0f, 0.0f, 1.0f), 0.3f);
    geF44m::mul(rx, ry, rxy);
    geF44m::mul(rxy, rz, wanted);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_FLOAT_EQ(matrixOf(entity).m[row][column], 2.0f * wanted.m[row][column]);
    // The position is not doubled by the scale of 2.
    EXPECT_EQ(matrixOf(entity).position(), geF3v(5.0f, 6.0f, 7.0f));

    // Not placed again while nothing changes.
    entity->get3d().transform = geF44m::identity;
    // The identity serves as a marker: an update that placed the model again would overwrite it.
    placed->update(*entity);
    EXPECT_EQ(matrixOf(entity), geF44m::identity);
}

TEST_F(gaFrontendModelsTest, ThePadNudgesThePositionedModelFirstButtonFirst)
{
    ModelsPad pad;
    // As the only pad registered, it is the joystick 0 that the positioner reads.
    ASSERT_TRUE(enInputDevices::instance().addJoystick(&pad));
    enEntity* entity = makeScreenEntity("Placed");
    // Each row gives the state after one step from scale 1, no position and no turn. The scale
    // moves in whole units, so button 7 takes it from 1 to 2 and button 5 from 1 to 0.
    const struct
    {
        const char* name;
        std::set<int> held;
        std::set<int> pressed;
        geF3v position;
        float scale;
        float aboutX;
        float aboutY;
    } cases[] = {
        {"pad up", {12}, {}, {0, 1, 0}, 1, 0, 0},
        {"pad up and down: up wins", {12, 14}, {}, {0, 1, 0}, 1, 0, 0},
        {"pad down", {14}, {}, {0, -1, 0}, 1, 0, 0},
        {"pad left", {15}, {}, {-1, 0, 0}, 1, 0, 0},
        {"pad right", {13}, {}, {1, 0, 0}, 1, 0, 0},
        {"button 7 grows it", {7}, {}, {0, 0, 0}, 2, 0, 0},
        {"button 5 shrinks it", {5}, {}, {0, 0, 0}, 0, 0, 0},
        {"button 3 turns about y", {}, {3}, {0, 0, 0}, 1, 0, 0.0349f},
        {"button 1 turns back", {}, {1}, {0, 0, 0}, 1, 0, -0.0349f},
        {"button 0 turns about x", {}, {0}, {0, 0, 0}, 1, 0.0349f, 0},
        {"button 2 turns back", {}, {2}, {0, 0, 0}, 1, -0.0349f, 0},
        {"held face buttons do nothing", {3}, {}, {0, 0, 0}, 1, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new positioner for each case, so no nudge carries over from the one before.
        auto* placed = addWidget<gaFrontendPositionerAI>(entity, [](enParamNode& node) { node.setFloat("Scale", 1.0f); });
        // This update runs with no button down and uses up the initial dirty flag. The second
        // update can then change the matrix only through the pad.
        placed->update(*entity);
        pad.held = c.held;
        pad.pressed = c.pressed;
        const geF44m before = matrixOf(entity);
        placed->update(*entity);
        pad.held.clear();
        pad.pressed.clear();
        // Builds the expected matrix in the positioner's order: turn, scale the 3 by 3 part, then
        // set the position. No button turns about z, so that factor is left out.
        const geF44m wanted = [&] {
            geF44m m;
            geF44m rx, ry;
            rx.setRotation(geF3v(1.0f, 0.0f, 0.0f), c.aboutX);
            ry.setRotation(geF3v(0.0f, 1.0f, 0.0f), c.aboutY);
            geF44m::mul(rx, ry, m);
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column)
                    m.m[row][column] *= c.scale;
            m.setPosition(c.position);
            return m;
        }();
        for (int row = 0; row < 4; ++row)
            for (int column = 0; column < 4; ++column)
                EXPECT_NEAR(matrixOf(entity).m[row][column], wanted.m[row][column], 1e-6f) << row << "," << column;
        if (c.held.empty() && c.pressed.empty())
            EXPECT_EQ(matrixOf(entity), before);
    }

    // Holding pad up moves it one unit a step.
    auto* held = addWidget<gaFrontendPositionerAI>(entity, [](enParamNode& node) { node.setFloat("Scale", 1.0f); });
    // Up and down are held together, and up wins again in each step.
    pad.held = {12, 14};
    for (int step = 1; step <= 3; ++step)
    {
        held->update(*entity);
        // Row 3 of the matrix holds the position, so this is its y: 1, 2, 3.
        EXPECT_FLOAT_EQ(matrixOf(entity).m[3][1], static_cast<float>(step));
    }

    // A pad of fewer buttons is not read.
    pad.buttons = 15;
    // The buttons are still held, so a pad that was read would bring y to 4.
    held->update(*entity);
    EXPECT_FLOAT_EQ(matrixOf(entity).m[3][1], 3.0f);
}
