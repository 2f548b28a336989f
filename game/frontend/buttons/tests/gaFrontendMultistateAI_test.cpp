// The multistate button: stepping through a broker list with left and
// right, its ends, the refused moves, and a hidden or list-less button.

#include "game/frontend/buttons/gaFrontendMultistateAI.h"

#include "framework/entities/enEntityManager.h"
#include "game/frontend/tests/gaFrontendWidgetTools.h"

#include <gtest/gtest.h>

namespace
{
constexpr std::int32_t kMultistateId = 8;

// The left and right paths are left out, because those two events step through the list here. Up
// leads to 3 and down to 9; the chosen index and its text live in broker entries that the tests
// read back. Another list name points the button at an entry that need not exist.
gaFrontendWidgetTest::Fill multistateParams(const char* list = "Test/Choices")
{
    return [=](enParamNode& node) {
        node.setInt("Button ID", kMultistateId);
        node.setBool("Enabled", true);
        node.setInt("Up Path", 3);
        node.setInt("Down Path", 9);
        node.setString("StringList*", enName(list));
        node.setString("Value*", enName("Test/Choice"));
        node.setString("CurrentText*", enName("Test/ChoiceText"));
        node.setBool("Pulse", true);
    };
}

// A behaviour that notes the event it sees.
class MultistateEventSpy : public enAI
{
public:
    explicit MultistateEventSpy(std::vector<std::int32_t>& seen) : enAI(enName("MultistateEventSpy")), m_seen(seen) {}
    // Records the control event as it stands at the spy's turn: 0 if an earlier behaviour consumed
    // it, otherwise the event itself.
    void update(enEntity&) override { m_seen.push_back(enUIBrokerAccess::instance().getControl()); }

private:
    // Held by reference, so the vector must outlive the spy's last update.
    std::vector<std::int32_t>& m_seen;
};
} // namespace

class gaFrontendMultistateTest : public gaFrontendWidgetTest
{
};

TEST_F(gaFrontendMultistateTest, LeftAndRightStepThroughTheListUntilItsEnds)
{
    // Events are 1 down, 2 left, 3 right and 4 select; after is the index expected in the broker
    // and text its entry. The list has indices 0 to 2, so -1 and 7 lie outside it: the value is
    // kept and the text is empty, but right from -1 is refused with a sound while left from 7 is
    // silent. A null sound means none is played.
    const struct
    {
        const char* name;
        std::int32_t value;
        std::int32_t event;
        std::int32_t after;
        const char* text;
        const char* sound;
    } cases[] = {
        {"right from the first", 0, 3, 1, "Medium", "Frontend/Browse"},
        {"left from the last", 2, 2, 1, "Medium", "Frontend/Browse"},
        {"left at the first", 0, 2, 0, "Easy", "Frontend/ButtonDisabled"},
        {"right at the last", 2, 3, 2, "Hard", "Frontend/ButtonDisabled"},
        {"right from a negative value", -1, 3, -1, "", "Frontend/ButtonDisabled"},
        {"left from past the end", 7, 2, 7, "", nullptr},
        {"down moves the focus", 1, 1, 1, "Medium", "Frontend/ButtonClick"},
        {"select does nothing", 1, 4, 1, "Medium", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // List and value must be in the broker before the widget is added, since reading its
        // parameters already refreshes the text.
        setStringList("Test/Choices", {"Easy", "Medium", "Hard"});
        broker.setInt(enName("Test/Choice"), c.value);
        enEntity* entity = makeWidgetEntity("Multistate");
        auto* button = addWidget<gaFrontendMultistateAI>(entity, multistateParams());
        enUIBrokerAccess::instance().setActive(kMultistateId);
        setEvent(c.event);
        button->update(*entity);
        EXPECT_EQ(intOf("Test/Choice"), c.after);
        EXPECT_EQ(stringOf("Test/ChoiceText"), c.text);
        EXPECT_EQ(takeSounds(), c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{});
        EXPECT_EQ(intOf("UI/Control"), 0);
        EXPECT_EQ(intOf("UI/Active"), c.event == 1 ? 9 : kMultistateId);
        // Unlike the standard button, this one consumes the event without noting it in
        // UI/LastControl.
        EXPECT_FALSE(broker.isDefined(enName("UI/LastControl")));
        EXPECT_TRUE(broker.getBool(enName("UI/Enabled")));
        clearWorld();
    }
}

// A list that is defined but has no entries refuses each move aloud: three presses give three
// disabled sounds, and the index stays 0.
TEST_F(gaFrontendMultistateTest, AnEmptyListNeverMoves)
{
    broker.setStringList(enName("Test/Choices"), enStringList());
    enEntity* entity = makeWidgetEntity("Multistate");
    auto* button = addWidget<gaFrontendMultistateAI>(entity, multistateParams());
    enUIBrokerAccess::instance().setActive(kMultistateId);
    for (int press = 0; press < 3; ++press)
    {
        setEvent(3);
        button->update(*entity);
    }
    EXPECT_EQ(intOf("Test/Choice"), 0);
    EXPECT_EQ(stringOf("Test/ChoiceText"), "");
    EXPECT_EQ(takeSounds(), std::vector<std::string>(3, "Frontend/ButtonDisabled"));
}

// Unlike an empty list, an undefined one makes no sound, yet the event is still set to 0, so later
// behaviours do not see it in that step. The value starts at 1 to show that it is not reset
// either.
TEST_F(gaFrontendMultistateTest, WithoutAListNothingMovesButTheEventIsConsumed)
{
    broker.setInt(enName("Test/Choice"), 1);
    enEntity* entity = makeWidgetEntity("Multistate");
    auto* button = addWidget<gaFrontendMultistateAI>(entity, multistateParams("Test/Missing"));
    EXPECT_EQ(stringOf("Test/ChoiceText"), "") << "refreshed when the parameters were read";
    enUIBrokerAccess::instance().setActive(kMultistateId);
    for (const std::int32_t event : {2, 3})
    {
        setEvent(event);
        button->update(*entity);
        EXPECT_EQ(intOf("Test/Choice"), 1);
        EXPECT_EQ(intOf("UI/Control"), 0);
    }
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(gaFrontendMultistateTest, AHiddenButtonLetsEventsReachLaterBehaviours)
{
    setStringList("Test/Choices", {"Easy", "Medium"});
    enEntity* entity = makeWidgetEntity("Multistate");
    addWidget<gaFrontendMultistateAI>(entity, multistateParams());
    std::vector<std::int32_t> seen;
    entity->setAI(3, std::make_unique<MultistateEventSpy>(seen));
    entity->get2d()->flags = static_cast<std::uint8_t>(entity->get2d()->flags & ~en2d::kVisible);
    // This tick takes the entity in, and clearing seen afterwards leaves just the step under test.
    // There the spy must find event 3; a button that handled it would have left 0.
    enEntityManager::instance().tick();
    seen.clear();
    enUIBrokerAccess::instance().setActive(kMultistateId);
    setEvent(3);
    enEntityManager::instance().tick();
    EXPECT_EQ(seen, std::vector<std::int32_t>{3});
    EXPECT_EQ(intOf("Test/Choice"), 0);
    EXPECT_TRUE(takeSounds().empty());
}

TEST_F(gaFrontendMultistateTest, ItLooksLikeAStandardButton)
{
    setStringList("Test/Choices", {"Easy"});
    enEntity* entity = makeWidgetEntity("Multistate");
    auto* button = addWidget<gaFrontendMultistateAI>(entity, multistateParams());
    button->setEnabled(false);
    enUIBrokerAccess::instance().setActive(kMultistateId);
    button->update(*entity);
    EXPECT_EQ(face(entity).getImageIndex(), 3);
    EXPECT_COLOUR(face(entity).getTextColour(), 0.9f, 0.9f, 0.9f, 0.5f);
    EXPECT_FALSE(broker.getBool(enName("UI/Enabled")));
    button->setEnabled(true);
    // The second update. The pulse counted during the disabled one too, so the phase is now 0.2
    // and the alpha about 0.94.
    button->update(*entity);
    EXPECT_EQ(face(entity).getImageIndex(), 1);
    EXPECT_TRUE(broker.getBool(enName("Frontend/ButtonPulser/Visible")));
    EXPECT_FLOAT_EQ(colourOf(entity).w, std::min(1.0f, std::sin(0.2f) * 0.2f + 0.9f));
}
