// The picture widgets: the title picked by a broker Int, the disabler's two
// codes, the unlocker's conditions on its button, the background fader's
// cycle, and the two widgets that show nothing.

#include "game/frontend/pictures/gaFrontend2DFaderAI.h"
#include "game/frontend/pictures/gaFrontendBackgroundFaderAI.h"
#include "game/frontend/pictures/gaFrontendButtonUnlockerAI.h"
#include "game/frontend/pictures/gaFrontendDisablerAI.h"
#include "game/frontend/pictures/gaFrontendImageStreamManagerAI.h"
#include "game/frontend/pictures/gaFrontendTitleAI.h"

#include "core/sim/enTickCounterList.h"
#include "game/frontend/buttons/gaFrontendMultistateAI.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/buttons/gaFrontendXYButtonAI.h"
#include "game/frontend/tests/gaFrontendWidgetTools.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A picture widget in slot 1, beside the button it may drive in slot 2.
template <class Widget>
Widget* addPicture(enEntity* entity, const gaFrontendWidgetTest::Fill& fill)
{
    auto widget = std::make_unique<Widget>();
    // Kept because the unique_ptr is moved into the entity below, which owns the widget from then
    // on.
    Widget* raw = widget.get();
    enXmlElement element{enName(Widget::kClassName)};
    enParamNode node(&element);
    fill(node);
    raw->readParams(entity, element);
    // The parameters must be in place by now: the tests check the start result right after this
    // call, before any update.
    entity->setAI(1, std::move(widget));
    return raw;
}

std::vector<std::uint16_t> picturesCodes(const enEntity* entity)
{
    // The codes of all runs are joined in order, so a code left from an earlier draw would make
    // the list longer than the one expected entry.
    std::vector<std::uint16_t> codes;
    for (const en2dRun& run : entity->get2d()->getRuns())
        codes.insert(codes.end(), run.codes.begin(), run.codes.end());
    return codes;
}

// The fader's colour at the game clock's step, as the cycle gives it.
float picturesFaderMix(std::int32_t step, float fadeTime, float offset)
{
    const float seconds = static_cast<float>(step) / 30.0f;
    // Dividing out fadeTime leaves sin(offset * 2 pi + seconds / fadeTime), moved from -1..1 to
    // 0..1. Step 0 with offset 0 gives 0.5; at 30 steps a second a fadeTime of 2 repeats after
    // about 12.57 seconds, or 377 steps.
    return (std::sin((offset * fadeTime * 6.2831855f + seconds) / fadeTime) + 1.0f) * 0.5f;
}
} // namespace

// Resets the tick counters around each test, because the list is a singleton and steps counted by
// one test would shift the fader's phase in the next.
class gaFrontendPicturesTest : public gaFrontendWidgetTest
{
protected:
    void SetUp() override
    {
        gaFrontendWidgetTest::SetUp();
        enTickCounterList::instance().resetAll();
    }
    void TearDown() override
    {
        enTickCounterList::instance().resetAll();
        gaFrontendWidgetTest::TearDown();
    }
};

TEST_F(gaFrontendPicturesTest, ATitleShowsForItsIdAlreadyWhenItsParametersAreRead)
{
    broker.setInt(enName("Test/Title"), 2);
    const struct
    {
        const char* key;
        std::int32_t id;
        bool shown;
    } cases[] = {{"Test/Title", 2, true}, {"Test/Title", 0, false}, {"Null", 0, true}, {"Null", 1, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.key << " " << c.id);
        enEntity* entity = makeWidgetEntity("Title", false);
        // Starts with the opposite of the expected visibility, so the check fails if readParams()
        // applies nothing.
        entity->get2d()->flags = c.shown ? 0 : en2d::kVisible;
        auto* title = addWidget<gaFrontendTitleAI>(entity, [&](enParamNode& node) {
            node.setString("Image*", enName(c.key));
            node.setInt("Image ID", c.id);
        });
        EXPECT_EQ(shown(entity), c.shown);
        broker.setInt(enName("Test/Title"), 3);
        title->update(*entity);
        // With the Int at 3, the title with id 2 has to vanish. The Null key counts as no key and
        // reads 0, so its title with id 0 stays.
        EXPECT_EQ(shown(entity), c.shown && std::string(c.key) == "Null");
        // Puts back the value the next case is built on.
        broker.setInt(enName("Test/Title"), 2);
        entity->kill();
    }
}

TEST_F(gaFrontendPicturesTest, TheDisablerShowsTheTrueCodeWhileAnyFlagIsSet)
{
    enEntity* entity = makeWidgetEntity("Disabler", false);
    const auto fill = [](enParamNode& node) {
        node.setString("Broker Value1*", enName("Test/FlagA"));
        node.setString("Broker Value2*", enName("Test/FlagB"));
        node.setString("Broker Value3*", enName("Null"));
        node.setInt("True Value", 7);
        node.setInt("False Value", 3);
    };
    auto* disabler = addPicture<gaFrontendDisablerAI>(entity, fill);
    EXPECT_EQ(picturesCodes(entity), std::vector<std::uint16_t>{3}) << "undefined values are false";
    // Setting only the second of the flags shows that one is enough.
    broker.setBool(enName("Test/FlagB"), true);
    disabler->update(*entity);
    EXPECT_EQ(picturesCodes(entity), std::vector<std::uint16_t>{7});
    // An unchanged text revision shows that update() did not clear the part and append the same
    // code again.
    const std::int32_t revision = entity->get2d()->getTextRevision();
    disabler->update(*entity);
    EXPECT_EQ(entity->get2d()->getTextRevision(), revision) << "redrawn only when the state changes";
    broker.setBool(enName("Test/FlagB"), false);
    disabler->update(*entity);
    EXPECT_EQ(picturesCodes(entity), std::vector<std::uint16_t>{3});
}

TEST_F(gaFrontendPicturesTest, TheUnlockerEnablesItsButtonByItsConditions)
{
    const char* kA = "Test/UnlockA";
    const char* kB = "Test/UnlockB";
    const char* kC = "Test/UnlockC";
    // The expected values follow the two steps: (false and true) or true enables. An unwritten
    // first key keeps the button disabled although the second is true, while an unwritten third is
    // left out, so (true or false) alone decides.
    const struct
    {
        const char* name;
        const char* keys[3];
        bool values[3];
        bool oneOrTwo;
        bool thenOrThree;
        bool enabled;
    } cases[] = {
        {"none given", {"Null", "Null", "Null"}, {}, true, true, false},
        {"only the first, true", {kA, "Null", "Null"}, {true}, true, true, true},
        {"only the first, false", {kA, "Null", "Null"}, {false}, true, true, false},
        {"the first unwritten", {"Test/Never", kB, "Null"}, {false, true}, true, true, false},
        {"1 or 2", {kA, kB, "Null"}, {false, true}, true, true, true},
        {"1 and 2", {kA, kB, "Null"}, {false, true}, false, true, false},
        {"(1 and 2) or 3", {kA, kB, kC}, {false, true, true}, false, true, true},
        {"(1 or 2) and 3", {kA, kB, kC}, {false, true, false}, true, false, false},
        {"the third unwritten", {kA, kB, "Test/Never"}, {true, false}, true, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const char* const written[3] = {kA, kB, kC};
        // Only the Bools a case names are written, so values left by earlier cases have no say in
        // it. Test/Never is not among them and stays undefined.
        for (int i = 0; i < 3; ++i)
            if (std::string(c.keys[i]) == written[i])
                broker.setBool(enName(written[i]), c.values[i]);
        enEntity* entity = makeWidgetEntity("Unlocked");
        auto* button = addWidget<gaFrontendStandardButtonAI>(entity);
        // The button starts in the wrong state, so that only the unlocker can bring it to the
        // expected one.
        button->setEnabled(!c.enabled);
        auto* unlocker = addPicture<gaFrontendButtonUnlockerAI>(entity, [&](enParamNode& node) {
            node.setString("Unlock 1*", enName(c.keys[0]));
            node.setString("Unlock 2*", enName(c.keys[1]));
            node.setString("Unlock 3*", enName(c.keys[2]));
            node.setBool("1 OR 2", c.oneOrTwo);
            node.setBool("1?2 OR 3", c.thenOrThree);
            node.setInt("Control AI ID", 2);
        });
        EXPECT_EQ(button->isEnabled(), c.enabled) << "at start";
        // Nothing in the broker has changed here, so this shows that update() applies the result
        // even when the conditions stay the same.
        button->setEnabled(!c.enabled);
        unlocker->update(*entity);
        EXPECT_EQ(button->isEnabled(), c.enabled) << "each update";
        clearWorld();
    }
}

TEST_F(gaFrontendPicturesTest, TheUnlockerDrivesTheGridAndMultistateButtonsAndLeavesOthers)
{
    broker.setBool(enName("Test/Unlock"), true);
    const auto fill = [](std::int32_t slot) {
        // The slot is copied into the returned function, because the parameter is gone by the time
        // that function is called.
        return [slot](enParamNode& node) {
            node.setString("Unlock 1*", enName("Test/Unlock"));
            node.setInt("Control AI ID", slot);
        };
    };
    enEntity* grid = makeWidgetEntity("Grid");
    // Disabled by its own parameters, so the enabled state below can come only from the unlocker.
    auto* cell = addWidget<gaFrontendXYButtonAI>(grid, [](enParamNode& node) { node.setBool("Enabled", false); });
    addPicture<gaFrontendButtonUnlockerAI>(grid, fill(2));
    EXPECT_TRUE(cell->isEnabled());

    enEntity* choice = makeWidgetEntity("Choice");
    auto* multistate = addWidget<gaFrontendMultistateAI>(choice, [](enParamNode& node) { node.setBool("Enabled", false); });
    addPicture<gaFrontendButtonUnlockerAI>(choice, fill(2));
    EXPECT_TRUE(multistate->isEnabled());

    // A slot outside 0 to 3, an empty slot, another class: nothing happens.
    for (const std::int32_t slot : {4, -1, 3, 0})
    {
        SCOPED_TRACE(slot);
        auto* unlocker = addPicture<gaFrontendButtonUnlockerAI>(choice, fill(slot));
        // The condition is still true, so an unlocker that reached the button would enable it
        // again.
        multistate->setEnabled(false);
        unlocker->update(*choice);
        EXPECT_FALSE(multistate->isEnabled());
    }
}

TEST_F(gaFrontendPicturesTest, TheBackgroundFaderFollowsTheGameClock)
{
    const geF4v start(0.2f, 0.4f, 0.0f, 0.5f);
    // The end alpha of 1.5 lies past full opacity: the alpha is 0.5 + mix, which reaches 1 at a
    // mix of 0.5 and has to be held there for larger ones.
    const geF4v end(1.0f, 0.0f, 0.6f, 1.5f);
    const auto fill = [&](float offset) {
        return [=](enParamNode& node) {
            node.setFloat("Fade Time", 2.0f);
            node.setFloat("Fade Offset", offset);
            node.setVector4("Colour Start", start);
            node.setVector4("Colour End", end);
        };
    };
    enEntity* ahead = makeWidgetEntity("Ahead", false);
    auto* aheadFader = addPicture<gaFrontendBackgroundFaderAI>(ahead, fill(0.0f));
    enEntity* behind = makeWidgetEntity("Behind", false);
    // An offset of 0.5 adds pi to the sine and so turns mix into 1 - mix. At a mix of 0.75 the
    // colour's x is 0.8 for the first fader and 0.4 for this one, equally far from the middle,
    // 0.6.
    auto* behindFader = addPicture<gaFrontendBackgroundFaderAI>(behind, fill(0.5f));
    enTickCounter& clock = enTickCounterList::instance().getGameClock();
    for (std::int32_t step = 0; step < 200; ++step)
    {
        // The clock stood at 0 after SetUp() and is ticked only at the end of each turn, so it
        // equals step while both faders read it.
        SCOPED_TRACE(step);
        aheadFader->update(*ahead);
        behindFader->update(*behind);
        const float mix = picturesFaderMix(step, 2.0f, 0.0f);
        const float alpha = 0.5f + mix * (1.5f - 0.5f);
        EXPECT_COLOUR(colourOf(ahead), 0.2f + mix * 0.8f, 0.4f + mix * -0.4f, mix * 0.6f, alpha >= 1.0f ? 1.0f : alpha);
        // Half a cycle behind: the mirror image of the first about the middle.
        EXPECT_NEAR(colourOf(behind).x - 0.2f, 0.8f - (colourOf(ahead).x - 0.2f), 2e-5f);
        clock.tick();
    }
}

TEST_F(gaFrontendPicturesTest, EqualColoursStayConstantAndAFalseActiveKeyPauses)
{
    // Moves the clock off 0, so the constant colour is not tied to the phase at step 0.
    for (int step = 0; step < 7; ++step)
        enTickCounterList::instance().getGameClock().tick();
    enEntity* entity = makeWidgetEntity("Background", false);
    auto* fader = addPicture<gaFrontendBackgroundFaderAI>(entity, [](enParamNode& node) {
        node.setFloat("Fade Time", 0.5f);
        node.setVector4("Colour Start", geF4v(0.3f, 0.6f, 0.9f, 0.7f));
        node.setVector4("Colour End", geF4v(0.3f, 0.6f, 0.9f, 0.7f));
        node.setString("Active*", enName("Test/FaderOn"));
    });
    for (int step = 0; step < 50; ++step)
    {
        fader->update(*entity);
        EXPECT_COLOUR(colourOf(entity), 0.3f, 0.6f, 0.9f, 0.7f);
        enTickCounterList::instance().getGameClock().tick();
    }
    // A colour the fader would not write here tells a paused update from one that wrote the same
    // colour again.
    entity->get2d()->colour = geF4v(0.0f, 0.0f, 0.0f, 0.0f);
    broker.setBool(enName("Test/FaderOn"), false);
    fader->update(*entity);
    EXPECT_COLOUR(colourOf(entity), 0.0f, 0.0f, 0.0f, 0.0f);
    broker.setBool(enName("Test/FaderOn"), true);
    fader->update(*entity);
    EXPECT_COLOUR(colourOf(entity), 0.3f, 0.6f, 0.9f, 0.7f);
}

TEST_F(gaFrontendPicturesTest, TheFaderAndTheStreamManagerChangeNothing)
{
    enEntity* entity = makeWidgetEntity("Quiet", false, 320.0f, 240.0f);
    entity->get2d()->colour = geF4v(0.5f, 0.5f, 0.5f, 0.5f);
    auto* fader = addPicture<gaFrontend2DFaderAI>(entity, [](enParamNode&) {});
    EXPECT_FALSE(fader->isActive());
    fader->update(*entity);
    EXPECT_COLOUR(colourOf(entity), 0.5f, 0.5f, 0.5f, 0.5f);

    auto* streams = addWidget<gaFrontendImageStreamManagerAI>(entity);
    // The Bools stay true over four updates, which gives 3 * 4 = 12 requests. That is more than
    // the ten slots, so the count also shows that slots are given back.
    for (const char* pressed : {"FrontendInput/LeftPressed", "FrontendInput/RightPressed", "FrontendInput/UpPressed"})
        broker.setBool(enName(pressed), true);
    for (int step = 0; step < 4; ++step)
        streams->update(*entity);
    EXPECT_EQ(streams->getRequestCount(), 12) << "every request found a slot";
    EXPECT_EQ(streams->getStreamCount(), 0u) << "and was dropped unfilled";
    // Row 3 of the matrix holds the position, still the one the entity was made with.
    EXPECT_FLOAT_EQ(entity->get2d()->matrix.m[3][0], 320.0f);
    EXPECT_FLOAT_EQ(entity->get2d()->matrix.m[3][1], 240.0f);
}
