// The credits: lines one after another 36 units apart, headings in their
// own font, the fade by height, the restart after "@@", and leaving with
// the menu music; and the demo end, whose select or back ends the program.

#include "game/frontend/menus/gaFEScreenCreditsAI.h"
#include "game/frontend/menus/gaFEScreenDemoEndAI.h"

#include "core/services/enFaderListener.h"
#include "game/frontend/tests/gaFrontendTestWorld.h"
#include "game/race/text/gaLocal.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr std::int32_t kCreditsEventSelect = 4;
constexpr std::int32_t kCreditsEventBack = 5;

// Joins the codes of all the runs, so a line split into several runs still compares as one text.
// The line must have a 2D part.
std::string creditsLineText(const enEntity* line)
{
    std::string text;
    for (const en2dRun& run : line->get2d()->getRuns())
        text.append(run.codes.begin(), run.codes.end());
    return text;
}

// Row 3 of the matrix holds the position: y is in column 1, and x, checked directly in a test
// below, in column 0.
float creditsLineY(const enEntity* line)
{
    return line->get2d()->matrix.m[3][1];
}

enName creditsFont(std::int32_t font)
{
    enName bank;
    bank.setFromPath(gaLocal::instance().fontName(font));
    return bank;
}
} // namespace

class gaFEScreenCreditsTest : public gaFrontendTestWorld
{
protected:
    // setAI takes the screen over and starts it, so tests can look at the result at once. The
    // returned pointer is good until slot 0 gets another AI or null.
    template <class Screen>
    Screen* startScreen()
    {
        m_screen = makeScreenEntity("Screen");
        auto screen = std::make_unique<Screen>();
        Screen* raw = screen.get();
        m_screen->setAI(0, std::move(screen));
        return raw;
    }
    // Updates the screen directly instead of ticking the entity manager, so one call is exactly
    // one step of the credits. Leaving the event out sets it back to 0.
    template <class Screen>
    void step(Screen* screen, std::int32_t event = 0)
    {
        setEvent(event);
        screen->update(*m_screen);
    }

    enEntity* m_screen = nullptr;
};

TEST(gaFEScreenCreditsAlpha, FadesInOverTheFirstHundredAndOutFromTwoHundred)
{
    // Rising, alpha is y / 100: 50 gives 0.5. Falling, it is (450 - y) / 250: 325 gives 0.5 and
    // 449 gives 0.004. The rows at 0, 100, 200 and 450 pin the corners, and those outside show
    // that it stays within 0 and 1.
    const struct
    {
        float y;
        float alpha;
    } cases[] = {{-20.0f, 0.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f},  {50.0f, 0.5f},  {99.0f, 0.99f}, {100.0f, 1.0f},
                 {199.0f, 1.0f}, {200.0f, 1.0f}, {325.0f, 0.5f}, {449.0f, 0.004f}, {450.0f, 0.0f}, {480.0f, 0.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(gaFEScreenCreditsAI::alphaAt(c.y), c.alpha, 1e-5f);
    }
}

TEST_F(gaFEScreenCreditsTest, LinesStartOneAfterAnotherWithHeadingsInTheirFont)
{
    auto* credits = startScreen<gaFEScreenCreditsAI>();
    // The slots' entities exist from the start, before a line is due, and stay hidden until one is
    // given to them.
    for (int slot = 0; slot < gaFEScreenCreditsAI::kSlotCount; ++slot)
    {
        const enEntity* line = credits->getLine(slot);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getGroup(), 0);
        EXPECT_STREQ(line->getName().getText(), "Credits text");
        EXPECT_EQ(line->getDrawPriority(), 4);
        EXPECT_EQ(line->get2d()->flags & (en2d::kVisible | en2d::kZBuffered), 0);
    }
    step(credits);
    EXPECT_EQ(credits->getLastLine(), 0);
    const enEntity* first = credits->getLine(0);
    EXPECT_NE(first->get2d()->flags & en2d::kVisible, 0);
    EXPECT_EQ(creditsLineText(first), "KORLAN") << "the heading shows without its @";
    EXPECT_EQ(first->get2d()->getRuns().front().imageBank, creditsFont(3));
    EXPECT_FLOAT_EQ(creditsLineY(first), -20.0f);
    EXPECT_FLOAT_EQ(first->get2d()->matrix.m[3][0], 320.0f) << "no font data: no width";

    // The first update placed the line at -20, and each later one adds 2: 17 of them reach 14, one
    // short of the 36 units that let the next line start. The 18th reaches 16.
    for (int i = 0; i < 17; ++i)
        step(credits);
    EXPECT_FLOAT_EQ(creditsLineY(first), 14.0f);
    EXPECT_EQ(credits->getLastLine(), 0);
    step(credits);
    EXPECT_FLOAT_EQ(creditsLineY(first), 16.0f);
    EXPECT_EQ(credits->getLastLine(), 1) << "the second line starts when the first is at 16";
    const enEntity* empty = credits->getLine(1);
    EXPECT_EQ(creditsLineText(empty), "") << "an empty line takes its place";
    // Font 2 for a line without "@", against font 3 for the heading above.
    EXPECT_EQ(empty->get2d()->getRuns().front().imageBank, creditsFont(2));
    // At height 16 the fade in has reached 16 / 100.
    EXPECT_NEAR(first->get2d()->colour.w, 0.16f, 1e-6f);

    // Another 18 steps of 2 units make the next 36, so the third line is due. The empty line took
    // up its full distance.
    for (int i = 0; i < 18; ++i)
        step(credits);
    EXPECT_EQ(credits->getLastLine(), 2);
    EXPECT_EQ(creditsLineText(credits->getLine(2)), "DESIGN");
}

TEST_F(gaFEScreenCreditsTest, ALineLeavesAtTheTopAndTheTextStartsAgainAfterItsEnd)
{
    auto* credits = startScreen<gaFEScreenCreditsAI>();
    const std::int32_t lines = gaLocal::instance().countVariants(82);
    ASSERT_GT(lines, 2);
    step(credits);
    // From -20, 250 steps of 2 units bring the first line to 480, where its slot is given up.
    for (int i = 0; i < 250; ++i)
        step(credits);
    EXPECT_FALSE(credits->isLineActive(0)) << "the first line has gone at 480";
    EXPECT_EQ(credits->getLine(0)->get2d()->flags & en2d::kVisible, 0);

    // Line numbers up to the "@@" of the last variant, then the first line again.
    while (credits->getLineNumber() != lines - 1)
        step(credits);
    const std::int32_t before = credits->getLastLine();
    // getLastLine gives a slot, not a line number, so a change in it only tells that a new line
    // has begun.
    while (credits->getLastLine() == before)
        step(credits);
    EXPECT_EQ(credits->getLineNumber(), 1);
    EXPECT_EQ(creditsLineText(credits->getLine(credits->getLastLine())), "KORLAN");
}

TEST_F(gaFEScreenCreditsTest, SelectOrBackBringTheMenuMusicBackAndOpenTheOptions)
{
    makeRootEntity(true);
    for (const std::int32_t event : {kCreditsEventSelect, kCreditsEventBack})
    {
        SCOPED_TRACE(event);
        enFader& fader = enFader::instance();
        auto* credits = startScreen<gaFEScreenCreditsAI>();
        ASSERT_NE(fader.listener, nullptr);
        // Called by hand in place of the fader's fall, so the test gets the new track without
        // running the fade.
        fader.listener->stopped();
        EXPECT_STREQ(fader.trackName.getText(), "Music/Micro") << "the credits' own music";
        step(credits);
        step(credits, event);
        EXPECT_EQ(requestedScene(), "FrontendScreens/Options");
        ASSERT_NE(fader.listener, nullptr);
        EXPECT_EQ(fader.state, enFader::kFalling);
        fader.listener->stopped();
        EXPECT_STREQ(fader.trackName.getText(), "Music/Frontend");
        // Empties the queue of the load just asked for, so that the second event's round starts
        // without it.
        fileTest::drainFileQueue();
        m_screen->setAI(0, nullptr);
    }
}

TEST_F(gaFEScreenCreditsTest, TheLinesDieWithTheCredits)
{
    auto* credits = startScreen<gaFEScreenCreditsAI>();
    // The pointers are read after the screen has gone. That works because the lines are only
    // marked as killed at that point and the manager is not ticked in between.
    std::vector<const enEntity*> lines;
    for (int slot = 0; slot < gaFEScreenCreditsAI::kSlotCount; ++slot)
        lines.push_back(credits->getLine(slot));
    m_screen->setAI(0, nullptr);
    for (const enEntity* line : lines)
        EXPECT_TRUE(line->isKilled());
}

TEST_F(gaFEScreenCreditsTest, DemoEndQuitsOnSelectOrBackAndKeepsQuitting)
{
    for (const std::int32_t event : {kCreditsEventSelect, kCreditsEventBack})
    {
        SCOPED_TRACE(event);
        // Removes the quit flag left by the previous round, which would fail the check before the
        // event.
        broker.clear();
        auto* end = startScreen<gaFEScreenDemoEndAI>();
        step(end);
        // Another event than select or back must leave the program running.
        step(end, 1);
        EXPECT_FALSE(broker.getBool(enName("Game/Quit")));
        step(end, event);
        EXPECT_TRUE(broker.getBool(enName("Game/Quit")));
        // Cleared by hand: finding it true again after a step without an event shows that the
        // screen writes it anew and does not rely on the first write.
        broker.setBool(enName("Game/Quit"), false);
        step(end);
        EXPECT_TRUE(broker.getBool(enName("Game/Quit"))) << "every later update";
        m_screen->setAI(0, nullptr);
    }
}
