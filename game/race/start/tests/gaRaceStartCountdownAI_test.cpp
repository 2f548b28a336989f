// The countdown's texts for one, two or no local players, and its wait while
// the network start synchronises.
#include "game/race/start/gaRaceStartCountdownAI.h"

#include "behaviours/ui/tests/uiTestTools.h"
#include "framework/entities/en2d.h"
#include "framework/playback/enSoundEmitter.h"
#include "game/race/tests/gaRaceTest.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

namespace
{
// Every glyph of the countdown's bank is 20 by 30, of the network font 8 by 16.
constexpr std::int32_t kGlyphWidth = 20;
constexpr std::int32_t kGlyphHeight = 30;

// Drives a countdown by absolute update numbers: m_updates counts the ticks since the last
// freshRace, so a test can name the update on which something is due.
class gaRaceStartCountdownTest : public gaRaceTest
{
protected:
    void SetUp() override
    {
        gaRaceTest::SetUp();
        // Language and fonts have to be ready before a countdown is made, because it builds its
        // texts as soon as it is attached and centres them by the glyph sizes.
        gaLocal::instance().setLanguage(0);
        enName bank;
        bank.setFromPath("Misc/Go/go");
        renderer.addFont(bank, kGlyphWidth, kGlyphHeight);
        bank.setFromPath("Fonts/Arial/arial_16");
        renderer.addFont(bank, 8, 16);
        freshRace();
    }
    // Also between cases: the world emptied, the fake renderer installed.
    void freshRace()
    {
        resetWorld();
        resetRace();
        // Has to go back to 0 with the world, or runTo would count on from the previous case and
        // stop too early.
        m_updates = 0;
        enHardwareServices::instance().install(&renderer, nullptr);
    }

    gaRaceStartCountdownAI& makeCountdown(int cars, int players)
    {
        // Both counts must be written before setAI, since the tests find locks and texts in place
        // without a tick in between.
        broker.setInt(enName("Race/NumCars"), cars);
        broker.setInt(enName("Race/NumPlayers"), players);
        auto* entity = new enEntity;
        entity->setName(enName("RaceStartTimer"));
        auto countdown = std::make_unique<gaRaceStartCountdownAI>();
        // Taken before the move: the entity owns the behaviour afterwards, so the reference is
        // good for as long as the entity lives.
        gaRaceStartCountdownAI& made = *countdown;
        entity->setAI(0, std::move(countdown));
        return made;
    }

    // Ticks until the update given, counted from the countdown's first.
    void runTo(int update)
    {
        // The target is absolute: runTo(153) after runTo(61) ticks 92 times more, and a target
        // already passed does nothing.
        while (m_updates < update)
        {
            manager.tick();
            ++m_updates;
        }
    }

    static std::string textOf(const enEntity* entity)
    {
        // Joins the codes of all runs and narrows each to a char, which is enough for the plain
        // digits, letters and signs of these texts.
        std::string text;
        for (const en2dRun& run : entity->get2d()->getRuns())
            for (std::uint16_t code : run.codes)
                text += static_cast<char>(code);
        return text;
    }
    static bool visible(const enEntity* entity)
    {
        // A missing text counts as not visible, so callers need no null check of their own.
        return entity != nullptr && (entity->get2d()->flags & en2d::kVisible) != 0;
    }

    FakeBankRenderer renderer;
    int m_updates = 0;
};
} // namespace

TEST_F(gaRaceStartCountdownTest, EachPlayerHasFourHiddenTextsOfTheLocalisedSteps)
{
    gaRaceStartCountdownAI& countdown = makeCountdown(2, 1);
    const char* expected[] = {"3", "2", "1", "GO!"};
    enName bank;
    bank.setFromPath("Misc/Go/go");
    for (int step = 0; step < 4; ++step)
    {
        const enEntity* text = countdown.text(0, step);
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getName(), enName("CountdownTimer"));
        EXPECT_EQ(textOf(text), expected[step]);
        EXPECT_FALSE(visible(text));
        EXPECT_EQ(text->getDrawPriority(), 2);
        EXPECT_EQ(text->get2d()->drawMode, en2d::kDrawOnFrame);
        EXPECT_EQ(text->get2d()->getRuns().back().imageBank, bank);
    }
    EXPECT_EQ(countdown.text(1, 0), nullptr);
    ASSERT_NE(countdown.networkText(), nullptr);
    EXPECT_EQ(countdown.networkText()->getName(), enName("NetworkCountdownTimer"));
    EXPECT_EQ(textOf(countdown.networkText()), "") << "no network start";
    // The delay covers updates 1 to 50, during which the step stays at -1; the first text is due
    // on update 51.
    EXPECT_EQ(countdown.delay(), 50);
    EXPECT_EQ(countdown.step(), -1);
}

TEST_F(gaRaceStartCountdownTest, TextsStandCentredFullyGrownAtTheirPlayersHeight)
{
    struct Case
    {
        const char* name;
        int players;
        std::vector<float> heights; // per local player
    };
    const std::int32_t h = kGlyphHeight;
    // The single player's height is worked out in whole numbers: 305 - 15 + 7 = 297, as 30 / 4
    // drops its fraction. With two players the heights are fixed values that do not use the glyph
    // height.
    const Case cases[] = {
        {"one player", 1, {static_cast<float>(305 - h / 2 + h / 4)}},
        {"two players", 2, {150.0f, 390.0f}},
        {"three count as two", 3, {150.0f, 390.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        freshRace();
        gaRaceStartCountdownAI& countdown = makeCountdown(1, c.players);
        EXPECT_EQ(countdown.text(2, 0), nullptr) << "at most two players";
        runTo(51 + 10); // "3" grown to full size on its 11th update
        // One pass per local player; all of them see the same step at the same time, at their own
        // height.
        for (std::size_t p = 0; p < c.heights.size(); ++p)
        {
            const enEntity* three = countdown.text(static_cast<std::int32_t>(p), 0);
            ASSERT_TRUE(visible(three));
            const geF44m& m = three->get2d()->matrix;
            // For one glyph x is 320 - 20 / 2 = 310, the left edge of a text centred on 320.
            EXPECT_EQ(m.position(), geF3v(320.0f - kGlyphWidth / 2, c.heights[p], 0.0f));
            EXPECT_NEAR(m.m[0][0], 1.0f, 1e-6f);
            EXPECT_NEAR(three->get2d()->colour.w, 1.0f, 1e-6f);
        }
        // "GO!" is three glyphs wide.
        runTo(153);
        // "GO!" is the fourth step and steps are 34 updates apart, so 51 + 3 * 34 = 153 is its
        // first update.
        const enEntity* go = countdown.text(0, 3);
        ASSERT_TRUE(visible(go));
        // 320 - 3 * 20 / 2 = 290: the place already allows for the full width although the text is
        // drawn at a hundredth of its size on this update.
        EXPECT_EQ(go->get2d()->matrix.position().x, 320.0f - 3 * kGlyphWidth / 2);
        EXPECT_NEAR(go->get2d()->matrix.m[0][0], 0.01f, 1e-6f) << "a new step grows from almost nothing";
        const enEntity* one = countdown.text(0, 2);
        ASSERT_TRUE(visible(one)) << "the step before fades behind it";
        // The outgoing text moves from priority 2 to 3 as the next step takes over at 2, so the
        // two overlapping texts do not share one.
        EXPECT_EQ(one->getDrawPriority(), 3);
        EXPECT_EQ(go->getDrawPriority(), 2);
    }
}

TEST_F(gaRaceStartCountdownTest, WithoutPlayersNoTextExistsButTheLocksAndBeepsRunAsUsual)
{
    gaRaceStartCountdownAI& countdown = makeCountdown(2, 0);
    EXPECT_EQ(countdown.text(0, 0), nullptr);
    // Read before the first tick: the cars are locked when the countdown is attached, not when its
    // first step comes.
    EXPECT_TRUE(broker.getBool(enName("Race/Car1/StartLock")));
    runTo(153);
    // The last step begins on 153 but the cars are still locked then; lock and race state change
    // together one update later.
    EXPECT_EQ(countdown.step(), 3);
    EXPECT_TRUE(broker.getBool(enName("Race/Car1/StartLock")));
    EXPECT_EQ(broker.getInt(enName("Race/Car1/RaceState")), 2);
    runTo(154);
    EXPECT_FALSE(broker.getBool(enName("Race/Car1/StartLock")));
    EXPECT_EQ(broker.getInt(enName("Race/Car1/RaceState")), 0);
    const enSoundEmitter* beep = countdown.startSound();
    ASSERT_NE(beep, nullptr);
    // Nothing in this test clears the play request, so the one made by the first beep still stands
    // here.
    EXPECT_TRUE(beep->play);
}

TEST_F(gaRaceStartCountdownTest, WhileTheNetworkSynchronisesItWaitsAndShowsNetworkWait)
{
    // Has to be set before the countdown is made, because the wait text is filled in then; without
    // the flag it stays empty.
    broker.setBool(enName("Race/NetworkSyncActive"), true);
    gaRaceStartCountdownAI& countdown = makeCountdown(1, 1);
    const enEntity* wait = countdown.networkText();
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(textOf(wait), "NETWORK WAIT");
    enName font;
    font.setFromPath("Fonts/Arial/arial_16");
    EXPECT_EQ(wait->get2d()->getRuns().back().imageBank, font);
    EXPECT_FALSE(visible(wait));

    // The delay of 50 runs out as usual; the 40 updates after it, on which "3" would long have
    // shown, are spent waiting.
    runTo(50 + 40);
    EXPECT_TRUE(visible(wait));
    EXPECT_EQ(wait->get2d()->matrix.position(), geF3v(456.0f, 356.0f, 0.0f));
    EXPECT_EQ(wait->get2d()->colour.w, 1.0f);
    EXPECT_EQ(countdown.step(), -1) << "the countdown stands still";
    EXPECT_FALSE(visible(countdown.text(0, 0)));
    EXPECT_TRUE(broker.getBool(enName("Race/Car0/StartLock")));
    EXPECT_EQ(broker.getInt(enName("Race/Car0/RaceState")), 2);

    // The test plays the part of the network start here. As the delay has already run out, update
    // 91 goes straight to step 0, just as update 51 does without a network.
    broker.setBool(enName("Race/NetworkSyncActive"), false);
    runTo(50 + 41);
    EXPECT_FALSE(visible(wait));
    EXPECT_EQ(countdown.step(), 0);
    EXPECT_TRUE(visible(countdown.text(0, 0))) << "\"3\" from the first update after the wait";
}
