#include "behaviours/ui/enUIText.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

#include <limits>

namespace
{
constexpr std::int32_t kFont = 1;
constexpr std::int32_t kLineHeight = 10;

class enUITextTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        texts.texts[kFont] = "Fonts/Small";
        enName bank;
        bank.setFromPath("Fonts/Small");
        renderer.addFont(bank, 1, kLineHeight);
        entity = makeEntity();
    }

    // A label of the small font with the given extra keys: the fixture's,
    // or another on its own entity.
    void readLabel(const std::function<void(enParamNode&)>& keys)
    {
        readLabel(keys, label, *entity);
    }
    // Takes the label and entity as arguments, so a test can use fresh ones for each case. The
    // keys run after the font and scale and may replace them.
    static void readLabel(const std::function<void(enParamNode&)>& keys, enUIText& into, enEntity& on)
    {
        enXmlElement element{enName(enUIText::kClassName)};
        enParamNode node(&element);
        node.setInt("FontNo", kFont);
        node.setFloat("Scale", 1.0f);
        keys(node);
        into.readParams(&on, element);
        into.start(on);
    }

    en2d& part() { return *entity->get2d(); }

    enEntity* entity = nullptr;
    enUIText label;
};

TEST_F(enUITextTest, BrokerIntFollowsItsRevisionBehindTheLiteralPrefix)
{
    const enName key("Race/Laps");
    enBroker::instance().setInt(key, 42);
    readLabel([&](enParamNode& node) {
        node.setString("Text", enName("L"));
        node.setString("Text*", key);
    });
    // 42 goes behind the literal L. The second update finds the same revision and must leave one
    // run, not add another.
    label.update(*entity);
    EXPECT_EQ(textsOf(part()), std::vector<std::string>{"L42"});

    label.update(*entity);
    EXPECT_EQ(textsOf(part()), std::vector<std::string>{"L42"}) << "no new revision, no rebuild";

    enBroker::instance().setInt(key, 43);
    label.update(*entity);
    EXPECT_EQ(textsOf(part()), std::vector<std::string>{"L43"});
}

TEST_F(enUITextTest, BrokerValuesArePrintedByType)
{
    enBroker& broker = enBroker::instance();
    struct Case
    {
        const char* name;
        std::function<void(enName)> set;
        std::string shown;
    };
    geF44m heading = geF44m::identity;
    heading.m[2][2] = 1.0f; // looking along +z: 180 degrees
    heading.m[3][0] = 1.4f;
    heading.m[3][1] = 2.6f;
    heading.m[3][2] = -3.0f;
    // Floats print with six decimals. The matrix shows its position rounded, 1.4 to 1 and 2.6 to
    // 3, followed by the heading in degrees.
    const std::vector<Case> cases = {
        {"bool true", [&](enName k) { broker.setBool(k, true); }, "True"},
        {"bool false", [&](enName k) { broker.setBool(k, false); }, "False"},
        {"float", [&](enName k) { broker.setFloat(k, 1.5f); }, "1.500000"},
        {"negative int", [&](enName k) { broker.setInt(k, -7); }, "-7"},
        {"string", [&](enName k) { broker.setString(k, enName("Hello")); }, "Hello"},
        {"vector2", [&](enName k) { broker.setVector2(k, geF2v{1.0f, 2.0f}); }, "1.000000 2.000000"},
        {"vector3", [&](enName k) { broker.setVector3(k, geF3v{1.0f, 2.0f, 3.0f}); }, "1.000000 2.000000 3.000000"},
        {"vector4", [&](enName k) { broker.setVector4(k, geF4v{1.0f, 2.0f, 3.0f, 4.0f}); },
            "1.000000 2.000000 3.000000 4.000000"},
        {"matrix", [&](enName k) { broker.setMatrix(k, heading); }, "1 3 -3 (180')"},
        {"marker list", [&](enName k) { broker.setMarkerListName(k, enName("Stage1")); }, "Stage1"},
    };
    int index = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A key of its own for each case, so no entry changes its type from one case to the next.
        const enName key(("Test/Value" + std::to_string(index++)).c_str());
        c.set(key);
        label.clear();
        readLabel([&](enParamNode& node) {
            node.setString("Text", enName(""));
            node.setString("Text*", key);
        });
        label.update(*entity);
        EXPECT_EQ(textsOf(part()), std::vector<std::string>{c.shown});
    }
}

TEST_F(enUITextTest, StringListDrawsOneLineEachOneLineHeightLower)
{
    const enName key("Menu/Lines");
    enBroker::instance().setStringList(key, enStringList{enString("one"), enString("two"), enString("three")});
    readLabel([&](enParamNode& node) {
        node.setString("Text", enName(""));
        node.setString("Text*", key);
    });
    label.update(*entity);
    ASSERT_EQ(textsOf(part()), (std::vector<std::string>{"one", "two", "three"}));
    // The first line lies at 10 / 2 = 5 and the others one line height lower each, at -5 and -15.
    const float top = runWith(part(), "one")->position.y;
    EXPECT_EQ(top, kLineHeight / 2);
    EXPECT_EQ(runWith(part(), "two")->position.y, top - kLineHeight);
    EXPECT_EQ(runWith(part(), "three")->position.y, top - 2 * kLineHeight);
}

TEST_F(enUITextTest, SplitBlankFinderWrapsToTheStartAfterAMiss)
{
    // The text has one blank. The first run finds it, the second misses and goes back to the
    // start, and the third finds it again, so number 3 splits there.
    readLabel([&](enParamNode& node) {
        node.setString("Text", enName("Hello World"));
        node.setBool("Eol at space?", true);
        node.setInt("Eol Space No", 3);
    });
    label.update(*entity);
    ASSERT_EQ(textsOf(part()), (std::vector<std::string>{"Hello", "World"}));
    EXPECT_EQ(runWith(part(), "Hello")->position.y, kLineHeight / 2);
    EXPECT_EQ(runWith(part(), "World")->position.y, -kLineHeight / 2);
}

// Numbers in the thousands of millions split where the same count of runs
// would, at once: the runs cycle through the blanks and one miss.
TEST_F(enUITextTest, HugeBlankNumbersSplitAsTheirRunsWould)
{
    struct Case
    {
        std::int32_t number;
        std::vector<std::string> lines;
    };
    // Two blanks and a miss make a cycle of three, so the remainder of the number by 3 decides: 1
    // splits at the first blank, 2 at the second, 0 nowhere. The largest value leaves 1, since the
    // number before it is a multiple of 3. The smallest value is negative and splits nothing.
    const Case cases[] = {
        {2000000000, {"a b", "c"}}, // 2 past a multiple of 3
        {1999999999, {"a", "b c"}},
        {2147483646, {"a b c"}}, // a multiple of 3: the miss
        {std::numeric_limits<std::int32_t>::max(), {"a", "b c"}},
        {std::numeric_limits<std::int32_t>::min(), {"a b c"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        enUIText fresh;
        enEntity* own = makeEntity();
        readLabel(
            [&](enParamNode& node) {
                node.setString("Text", enName("a b c"));
                node.setBool("Eol at space?", true);
                node.setInt("Eol Space No", c.number);
            },
            fresh, *own);
        fresh.update(*own);
        EXPECT_EQ(textsOf(*own->get2d()), c.lines);
    }
}

TEST_F(enUITextTest, JustificationMovesTheTextAboutTheAnchor)
{
    readLabel([&](enParamNode& node) {
        node.setString("Text", enName("ABCD"));
        node.setFloat("JustifyX", 0.5f);
        node.setFloat("JustifyY", 1.0f);
    });
    label.update(*entity);
    const en2dRun* run = runWith(part(), "ABCD");
    ASSERT_NE(run, nullptr);
    // "ABCD" is 4 wide, so a factor of 0.5 moves it left by 2; a factor of 1 moves it down by the
    // full 10.
    EXPECT_EQ(run->position.x, -2.0f);
    EXPECT_EQ(run->position.y, -static_cast<float>(kLineHeight));
}

TEST_F(enUITextTest, MissingTextKeyShowsTheNullName)
{
    // No Text key is given, so the label shows the text of the null name rather than nothing.
    readLabel([](enParamNode&) {});
    label.update(*entity);
    EXPECT_EQ(textsOf(part()), std::vector<std::string>{"Null"});
}

TEST_F(enUITextTest, KeyBeyondTheBrokerShowsNoSuchValue)
{
    const enName beyond("Never/Asked/Of/The/Broker");
    // Making a name does not give it a broker entry. The test means something only while the id
    // lies past the last entry, so this is asserted first; the literal X is still shown.
    ASSERT_GE(beyond.getId(), enBroker::instance().getEntryCount());
    readLabel([&](enParamNode& node) {
        node.setString("Text", enName("X"));
        node.setString("Text*", beyond);
    });
    label.update(*entity);
    EXPECT_EQ(textsOf(part()), std::vector<std::string>{"XNoSuchValue"});
}

TEST_F(enUITextTest, AlphaRedrawsOnlyPastItsToleranceColourOnAnyChange)
{
    readLabel([&](enParamNode& node) { node.setVector3("Colour", geF3v{0.5f, 0.5f, 0.5f}); });
    label.update(*entity);
    ASSERT_FALSE(label.needsRedraw());

    // A step of 0.0005 is within the tolerance, 0.1 is beyond it.
    label.setAlpha(1.0f - 0.0005f);
    EXPECT_FALSE(label.needsRedraw());
    label.setAlpha(0.9f);
    EXPECT_TRUE(label.needsRedraw());
    label.update(*entity);
    EXPECT_FLOAT_EQ(part().colour.w, 0.9f);

    label.setColour(0.5f, 0.5f, 0.5f);
    EXPECT_FALSE(label.needsRedraw());
    // Colour has no tolerance: this literal is a float just two steps above 0.5, and that is
    // enough.
    label.setColour(0.5f, 0.5f, 0.5000001f);
    EXPECT_TRUE(label.needsRedraw());
}

TEST_F(enUITextTest, EveryUpdatePinsThePartToTheAnchor)
{
    part().matrix.m[3][0] = 10.0f;
    part().matrix.m[3][1] = 20.0f;
    readLabel([&](enParamNode& node) { node.setString("Text", enName("A")); });
    // The anchor was taken from the part during the read, so this later move is undone by the
    // update. To move the label, its anchor has to change, as below.
    part().matrix.m[3][0] = 99.0f;
    label.update(*entity);
    EXPECT_EQ(part().matrix.m[3][0], 10.0f);
    EXPECT_EQ(part().matrix.m[3][1], 20.0f);
    label.anchor.x = 5.0f;
    label.update(*entity);
    EXPECT_EQ(part().matrix.m[3][0], 5.0f);
}

TEST_F(enUITextTest, HotkeyShowsTheLabelOnlyWhileHeld)
{
    readLabel([&](enParamNode& node) {
        node.setString("Text", enName("Map"));
        node.setString("Display Hotkey", enName("m"));
    });
    label.update(*entity);
    EXPECT_EQ(part().flags & en2d::kVisible, 0);
    keyboard.heldChars.insert('m');
    label.update(*entity);
    EXPECT_NE(part().flags & en2d::kVisible, 0);
}

TEST_F(enUITextTest, LocalisedTextAndFontZero)
{
    texts.variants[5 * 100 + 2] = "Stage";
    readLabel([&](enParamNode& node) { node.setString("Text", enName("")); });
    label.setTextNoAndIndex(5, 2);
    label.update(*entity);
    EXPECT_EQ(textsOf(part()), std::vector<std::string>{"Stage"});

    // Font number 0 leaves no text on the part, even though the label showed some before.
    label.setFontNo(0);
    label.update(*entity);
    EXPECT_TRUE(textsOf(part()).empty());
}

TEST_F(enUITextTest, WithoutA2dPartNothingHappens)
{
    enEntity* bare = makeEntity(false);
    enXmlElement element{enName(enUIText::kClassName)};
    // The entity has no 2D part, so read, start and update must each cope with a null part and
    // create none.
    label.readParams(bare, element);
    label.start(*bare);
    label.update(*bare);
    EXPECT_EQ(bare->get2d(), nullptr);
}
}
