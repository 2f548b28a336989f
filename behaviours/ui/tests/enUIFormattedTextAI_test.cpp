/*
 * Checks how a text box splits its text into lines, places and colours them, and follows a text
 * kept in the broker. The fixture registers one font and makes an entity with a 2D part, and
 * read() turns plain arguments into the XML parameters that the box parses. The tests then look at
 * the runs left on the 2D part, so parsing and layout are checked together.
 */
#include "behaviours/ui/enUIFormattedTextAI.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

namespace
{
constexpr std::int32_t kFont = 3;

class enUIFormattedTextAITest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        texts.fonts[kFont] = "Fonts/Para";
        renderer.addFont(enName("Fonts/Para"), 1, 12);
        entity = makeEntity();
        // A start at x 100 lets the placement test tell an offset added to the entity's position
        // from one that replaces it.
        entity->get2d()->matrix.m[3][0] = 100.0f;
    }

    void read(const char* text, std::int32_t maxWidth, std::int32_t justification = 0)
    {
        enXmlElement element{enName(enUIFormattedTextAI::kClassName)};
        enParamNode node(&element);
        node.setInt("Font#", kFont);
        node.setString("Text String", enName(text));
        node.setInt("Max. Width", maxWidth);
        node.setInt("Horizontal Justification", justification);
        node.setVector3("Offset", geF3v{1.0f, 2.0f, 0.0f});
        node.setVector4("Colour", geF4v{1.0f, 0.5f, 1.0f, 1.0f});
        box.readParams(entity, element);
    }

    std::vector<std::string> lines() { return textsOf(*entity->get2d()); }

    enEntity* entity = nullptr;
    enUIFormattedTextAI box;
};

TEST_F(enUIFormattedTextAITest, LinesBreakAtBlanksAndAtBackslashN)
{
    struct Case
    {
        const char* name;
        const char* text;
        std::int32_t maxWidth;
        std::vector<std::string> lines;
    };
    // The texts hold a backslash followed by n, two characters and not a newline. Characters are
    // one unit wide, so for a limit of 6 "ab cd" is 5 and fits, while "abcdef" is 6, already
    // reaches the limit and leaves the box without lines.
    const std::vector<Case> cases = {
        {"no limit is one line", "the quick brown fox", 0, {"the quick brown fox"}},
        {"no limit keeps breaks", "the quick\\nbrown", 0, {"the quick", "brown"}},
        {"break before the word reaching the limit", "ab cd ef", 6, {"ab cd", "ef"}},
        {"first word as wide as the limit", "abcdef gh", 6, {}},
        {"blank then break gives one word each", "One \\nTwo", 0, {"One", "Two"}},
        {"two breaks in a row stop the box", "A\\n\\nB", 0, {"A"}},
        {"a lone backslash is a character", "a\\b", 0, {"a\\b"}},
        {"leading blanks are skipped", "  ab", 0, {"ab"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        read(c.text, c.maxWidth);
        EXPECT_EQ(lines(), c.lines);
    }
}

TEST_F(enUIFormattedTextAITest, LinesAreJustifiedAndPitchedByTheAlphabetHeight)
{
    read("abcdefg\\nx\\nyz", 0, 1);
    const en2d& part = *entity->get2d();
    // The pointers from runWith are dereferenced below, so the runs must be known to exist first.
    ASSERT_EQ(lines(), (std::vector<std::string>{"abcdefg", "x", "yz"}));
    // Half of seven units is taken in whole numbers, 7 / 2 = 3, so the line starts at -3 and not
    // at -3.5.
    EXPECT_EQ(runWith(part, "abcdefg")->position.x, -3.0f);
    EXPECT_EQ(runWith(part, "abcdefg")->position.y, 0.0f);
    EXPECT_EQ(runWith(part, "x")->position.y, -16.0f);
    EXPECT_EQ(runWith(part, "yz")->position.y, -32.0f);
}

TEST_F(enUIFormattedTextAITest, ReadingPlacesTheBoxAndColoursIt)
{
    read("a", 0);
    const en2d& part = *entity->get2d();
    EXPECT_EQ(part.matrix.m[3][0], 101.0f);
    EXPECT_EQ(part.matrix.m[3][1], 2.0f);
    EXPECT_EQ(part.colour.y, 0.5f);

    // The anchor takes the place of the entity's own position, but the offset read earlier still
    // counts: 10 + 1 and 20 + 2.
    box.setAnchor(10.0f, 20.0f);
    box.update(*entity);
    EXPECT_EQ(part.matrix.m[3][0], 11.0f);
    EXPECT_EQ(part.matrix.m[3][1], 22.0f);
}

TEST_F(enUIFormattedTextAITest, BoundBrokerTextShowsAtTheNextUpdate)
{
    const enName key("Frontend/Help");
    // Set before the read, so the first text shows without an update; the second needs one.
    enBroker::instance().setString(key, enName("first"));
    enXmlElement element{enName(enUIFormattedTextAI::kClassName)};
    enParamNode node(&element);
    node.setInt("Font#", kFont);
    node.setString("Text*", key);
    box.readParams(entity, element);
    EXPECT_EQ(lines(), std::vector<std::string>{"first"});
    enBroker::instance().setString(key, enName("second"));
    box.update(*entity);
    EXPECT_EQ(lines(), std::vector<std::string>{"second"});
}

TEST_F(enUIFormattedTextAITest, WithoutA2dPartNothingHappens)
{
    enEntity* bare = makeEntity(false);
    enXmlElement element{enName(enUIFormattedTextAI::kClassName)};
    enParamNode(&element).setInt("Font#", kFont);
    box.readParams(bare, element);
    box.update(*bare);
    EXPECT_EQ(bare->get2d(), nullptr);
    EXPECT_TRUE(box.getText().empty());
}
}
