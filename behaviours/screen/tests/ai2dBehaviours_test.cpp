// The sprite behaviours: text into 2D parts, hatched characters, the
// animated character controller and the editor's cursor.
#include "behaviours/screen/aiBasic2DCursor.h"
#include "behaviours/scene/aiBounce.h"
#include "behaviours/screen/aiEn2dController.h"
#include "behaviours/screen/aiEn2dTestController.h"
#include "behaviours/screen/aiEn2dTextHatcher.h"
#include "core/tests/enLogCapture.h"
#include "framework/entities/en2d.h"
#include "framework/tests/enEntityTestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
// Both helpers rely on the manager's make list: makeHatcher ticks the manager so that the hatcher
// itself is off the list, and madeEntities then finds just what the hatcher has made.
class SpriteBehaviours : public EntityTest
{
protected:
    // The entities made since the last tick, in making order.
    static std::vector<enEntity*> madeEntities()
    {
        std::vector<enEntity*> made;
        // The list is a ring with the head as its end mark, so the walk stops on coming back to
        // the head, and an empty list gives an empty vector.
        const enEntityLink& head = enEntityManager::instance().getMakeList();
        for (const enEntityLink* link = head.getNext(); link != &head; link = link->getNext())
            made.push_back(link->getOwner());
        return made;
    }

    // Joins the codes of all runs in order, so text left over in an earlier run shows up in the
    // result too. The narrowing to char is enough for the plain letters used here.
    static std::string codesOf(const en2d& part)
    {
        std::string text;
        for (const en2dRun& run : part.getRuns())
            for (const std::uint16_t code : run.codes)
                text += static_cast<char>(code);
        return text;
    }

    // A hatcher entity named "Title" whose slot 1 holds the given behaviour.
    enEntity* makeHatcher(const char* text, std::unique_ptr<enAI> slotOne)
    {
        enEntity* hatcher = new enEntity;
        hatcher->setName(enName("Title"));
        hatcher->get3d().transform.setPosition({0.0f, 0.0f, 0.0f});
        hatcher->setAI(1, std::move(slotOne));
        enEntityManager::instance().tick(); // the hatcher leaves the make list
        auto behaviour = std::make_unique<aiEn2dTextHatcher>();
        behaviour->individualCharacters = true;
        behaviour->string = enName(text);
        // Put in after the tick, so that the update called by the test is certain to be the
        // behaviour's first.
        hatcher->setAI(0, std::move(behaviour));
        return hatcher;
    }
};

// The hatcher stands at the origin, so a character's position is its offset on the circle and
// nothing else. Each copied controller is updated once and its distance and phase are measured
// from the sprite's matrix.
TEST_F(SpriteBehaviours, HatchedCharactersStandEightDegreesApartOnTheCircle)
{
    auto controller = std::make_unique<aiEn2dTestController>();
    controller->settings.line = false;
    controller->settings.circle = true;
    controller->settings.radius = 100.0f;
    controller->settings.angle = 1.0f;
    enEntity* hatcher = makeHatcher("HELLO", std::move(controller));
    hatcher->getAI(0)->update(*hatcher);
    // A second hatching would bring the count below to ten.
    hatcher->getAI(0)->update(*hatcher); // hatches once

    const std::vector<enEntity*> made = madeEntities();
    ASSERT_EQ(made.size(), 5u);
    float previousPhase = 0.0f;
    for (std::size_t i = 0; i < made.size(); ++i)
    {
        SCOPED_TRACE(i);
        enEntity& character = *made[i];
        EXPECT_EQ(std::string(character.getName().getText()), "Title_" + std::to_string(i));
        EXPECT_EQ(character.get3d().cullingMode, 1);
        ASSERT_NE(character.get2d(), nullptr);
        EXPECT_EQ(codesOf(*character.get2d()), std::string(1, "HELLO"[i]));
        auto* copy = dynamic_cast<aiEn2dTestController*>(character.getAI(0));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->settings.characterIndex, static_cast<std::int32_t>(i));
        EXPECT_EQ(copy->settings.radius, 100.0f) << "a full copy of the hatcher's controller";

        copy->update(character);
        const geF3v at = character.get2d()->matrix.position();
        EXPECT_NEAR(std::sqrt(at.x * at.x + at.y * at.y), 100.0f, 1e-3f);
        // With y negated, the phase falls by 8 degrees, about 0.1396 radians, from one index to
        // the next. Five characters span about 0.56 radians, and starting near 1 radian keeps them
        // clear of the jump of atan2 at pi.
        const float phase = std::atan2(-at.y, at.x);
        if (i > 0)
        {
            EXPECT_NEAR(previousPhase - phase, 8.0f * 0.017453292f, 1e-4f);
        }
        previousPhase = phase;
    }
}

// An empty slot and a behaviour of another class both make the hatcher's dynamic_cast give null.
// Slot 0 of the new entities then stays empty, while their text is still written.
TEST_F(SpriteBehaviours, HatchingWithoutAControllerMakesBareCharacters)
{
    struct Case
    {
        const char* name;
        std::unique_ptr<enAI> slotOne;
    };
    Case cases[] = {{"empty slot", nullptr}, {"another behaviour", std::make_unique<aiBounce>()}};
    // The loop variable is not const because the behaviour is moved out of the table into the
    // hatcher.
    for (Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts from an emptied manager, so the count of five covers its own characters
        // alone.
        enEntityManager::instance().clear();
        enEntity* hatcher = makeHatcher("ABCDE", std::move(c.slotOne));
        hatcher->getAI(0)->update(*hatcher);
        const std::vector<enEntity*> made = madeEntities();
        ASSERT_EQ(made.size(), 5u);
        for (enEntity* character : made)
        {
            EXPECT_EQ(character->getAI(0), nullptr);
            ASSERT_NE(character->get2d(), nullptr);
        }
    }
}

// Setting useText to false as well shows the order of the runs: the studio frame is appended first
// and the cut text lands in a run of its own, because its bank differs.
TEST_F(SpriteBehaviours, AHatchedStringIsCutAt255Characters)
{
    enEntity* hatcher = new enEntity;
    aiEn2dTextHatcher hatch;
    hatch.useText = false;
    hatch.string = enName(std::string(300, 'x').c_str());
    hatch.update(*hatcher);
    ASSERT_NE(hatcher->get2d(), nullptr);
    const std::vector<en2dRun>& runs = hatcher->get2d()->getRuns();
    ASSERT_EQ(runs.size(), 2u) << "the studio sprite, then the text";
    EXPECT_EQ(runs[0].codes, std::vector<std::uint16_t>{0});
    // Bank names come back as setFromPath leaves them, in lower case and with backslashes, so they
    // differ from the constants they were made from.
    EXPECT_EQ(runs[0].imageBank.getText(), std::string("sprites\\orvane"));
    EXPECT_EQ(runs[1].codes.size(), 255u);
    EXPECT_EQ(runs[1].imageBank.getText(), std::string("sprites\\korlan"));
}

TEST_F(SpriteBehaviours, CharactersStandByTheirIndexInLineAndWaveModes)
{
    struct Case
    {
        const char* name;
        bool line, circle, wave;
        geF3v expected; // character 2, radius 10, angle 0.5; the entity at (1, 2, 3)
        float angleAfter;
    };
    // Character 2 lags by 2 * 8 degrees, so the phase is 0.5 - 0.2793 = 0.2207 radians.
    const float phase = 0.5f - 2.0f * 8.0f * 0.017453292f;
    // Index 2 adds 64 to x in each case. The wave alone moves y, to 4 - 10 * sin(0.2207), about
    // 1.81, and moves the stored angle on by 4 degrees; its y comes from the angle before that
    // step. The last case sets all three modes and expects the result of the line.
    const Case cases[] = {
        {"line", true, false, false, {2.0f + 64.0f, 4.0f, 6.0f}, 0.5f},
        {"wave", false, false, true, {2.0f + 64.0f, 4.0f - 10.0f * std::sin(phase), 6.0f}, 0.5f + 0.06981317f},
        {"line wins over the others", true, true, true, {2.0f + 64.0f, 4.0f, 6.0f}, 0.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enEntity* entity = new enEntity;
        entity->set2d(std::make_unique<en2d>());
        entity->get3d().transform.setPosition({1.0f, 2.0f, 3.0f});
        aiEn2dTestController controller;
        controller.settings.characterIndex = 2;
        controller.settings.line = c.line;
        controller.settings.circle = c.circle;
        controller.settings.wave = c.wave;
        controller.settings.radius = 10.0f;
        controller.settings.angle = 0.5f;
        controller.update(*entity);
        // The moving point starts at the entity's position, so it counts twice.
        const geF3v at = entity->get2d()->matrix.position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-4f);
        EXPECT_FLOAT_EQ(controller.settings.angle, c.angleAfter);
    }
}

// Three components each show one case: x would pass 1, y would fall below 0 and z stays inside
// with 0.5 + 0.1 = 0.6. A refused step leaves the value alone and flips the sign of its speed, so
// the next update moves away from the limit.
TEST_F(SpriteBehaviours, ColourComponentsTurnBackAtTheirLimits)
{
    enEntity* entity = new enEntity;
    entity->set2d(std::make_unique<en2d>());
    aiEn2dTestController controller;
    controller.settings.colour = {0.95f, 0.05f, 0.5f, 1.0f};
    controller.settings.colourSpeed = {0.1f, -0.1f, 0.1f, 0.0f};
    // Taken before the update and compared with greater-than below, so the test does not depend on
    // how often the revision is raised.
    const std::int32_t revision = entity->get2d()->getAppearanceRevision();
    controller.update(*entity);

    const aiEn2dTestController::Settings& s = controller.settings;
    EXPECT_FLOAT_EQ(s.colour.x, 0.95f) << "1.05 is above 1: the step is taken back";
    EXPECT_FLOAT_EQ(s.colourSpeed.x, -0.1f);
    EXPECT_FLOAT_EQ(s.colour.y, 0.05f) << "below 0 the same";
    EXPECT_FLOAT_EQ(s.colourSpeed.y, 0.1f);
    EXPECT_FLOAT_EQ(s.colour.z, 0.6f);
    EXPECT_FLOAT_EQ(s.colourSpeed.z, 0.1f);
    EXPECT_EQ(entity->get2d()->colour.x, s.colour.x);
    EXPECT_GT(entity->get2d()->getAppearanceRevision(), revision);
}

// The part starts with a bank, an old text and a position, to tell apart what the controller
// replaces and what it keeps: the text changes, the bank and the position stay.
TEST_F(SpriteBehaviours, ControllerTextGoesThroughTheLogToThePart)
{
    enLogCapture log;
    enEntity* entity = new enEntity;
    entity->set2d(std::make_unique<en2d>());
    entity->get2d()->setRunImageBank(enName("fonts/small"));
    entity->get2d()->appendText("old");
    entity->get2d()->matrix.setPosition({7.0f, 8.0f, 0.0f});

    aiEn2dController controller;
    controller.string = enName("Hi");
    controller.update(*entity);
    // If this update printed again, the codes could read HiHi.
    controller.update(*entity); // shows once

    const en2d& part = *entity->get2d();
    EXPECT_EQ(codesOf(part), "Hi");
    EXPECT_EQ(part.getRuns().back().imageBank, enName("fonts/small"));
    EXPECT_EQ(log.text(), "") << "the print went to the part";
    EXPECT_EQ(enLog::getSink(), &log) << "the sink before is back";
    // The scale goes into the matrix without disturbing the translation row, which the next check
    // reads.
    EXPECT_FLOAT_EQ(part.matrix.m[0][0], 0.99f);
    EXPECT_EQ(part.matrix.position(), (geF3v{7.0f, 8.0f, 0.0f}));
}

TEST_F(SpriteBehaviours, CursorKeepsItsScaleWhereverItIsPut)
{
    enEntity* entity = new enEntity;
    entity->get3d().transform.setPosition({3.0f, 4.0f, 5.0f});
    aiBasic2DCursor cursor;
    cursor.update(*entity);
    // The second update shows that the scale is set and not multiplied in: two multiplications by
    // 320 would give 102400.
    cursor.update(*entity);
    const geF44m& m = entity->get3d().transform;
    EXPECT_EQ(m.m[0][0], 320.0f);
    EXPECT_EQ(m.m[2][2], 320.0f);
    EXPECT_EQ(m.position(), (geF3v{3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(m.m[3][3], 1.0f);
}
} // namespace
