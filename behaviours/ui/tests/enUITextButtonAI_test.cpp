/*
 * Checks a button made of a background frame, a text and an optional icon, all drawn as runs on
 * the entity's 2D part. The fixture supplies the font and background, readButton() parses the
 * parameters, and the tests look up runs by their text or by their place in the list. Which source
 * the text comes from and when the button redraws are checked too.
 */
#include "behaviours/ui/enUITextButtonAI.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"
#include "uiTestTools.h"

namespace
{
constexpr std::int32_t kFontId = 2;
const enName kBackground("Frontend/Buttons/Wide");

class enUITextButtonAITest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        texts.fonts[kFontId] = "Fonts/Button";
        renderer.addFont(enName("Fonts/Button"), 2, 8);
        enImageBankData& background = renderer.banks[kBackground];
        // Two frames of equal size, so a change of image shows in the frame code alone.
        background.addFrame(40, 20);
        background.addFrame(40, 20);
        entity = makeEntity();
        entity->get2d()->setRunImageBank(kBackground);
    }

    void readButton(const std::function<void(enParamNode&)>& keys)
    {
        enXmlElement element{enName(enUITextButtonAI::kClassName)};
        enParamNode node(&element);
        node.setInt("HJustification", 1);
        node.setInt("VJustification", 1);
        keys(node);
        button.readParams(entity, element);
    }

    en2d& part() { return *entity->get2d(); }
    // Relies on the background being the first run; at() throws if that run is empty.
    std::uint16_t backgroundFrame() { return part().getRuns().front().codes.at(0); }

    enEntity* entity = nullptr;
    enUITextButtonAI button;
};

TEST_F(enUITextButtonAITest, TextIsCentredInTheBackgroundFrame)
{
    readButton([](enParamNode& node) {
        node.setInt("Font ID#", kFontId);
        node.setString("Text String", enName("OK"));
        node.setInt("Text OffsetX", 1);
    });
    const en2dRun& background = part().getRuns().front();
    EXPECT_EQ(background.imageBank, kBackground);
    EXPECT_EQ(background.codes, std::vector<std::uint16_t>{0});
    const en2dRun* text = runWith(part(), "OK");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->imageBank, enName("Fonts/Button"));
    // The font is 2 wide and 8 high, so "OK" is 4 wide: x is 20 - 2 + 1 = 19 with the text offset,
    // and y is 10 - 4 = 6.
    EXPECT_EQ(text->position.x, 40 / 2 - 4 / 2 + 1);
    EXPECT_EQ(text->position.y, 20 / 2 - 8 / 2);
}

TEST_F(enUITextButtonAITest, NotRedrawnWhileAnEditorIsOpen)
{
    readButton([](enParamNode& node) { node.setString("Text String", enName("OK")); });
    const enName editorsOpen("Editing/EditorsOpen");
    enBroker::instance().setInt(editorsOpen, 1);
    button.setImageIndex(1);
    button.update(*entity);
    button.update(*entity);
    // Two updates leave frame 0 in place, yet the new index is not lost: the first update after
    // closing shows it.
    EXPECT_EQ(backgroundFrame(), 0);

    enBroker::instance().setInt(editorsOpen, 0);
    button.update(*entity);
    EXPECT_EQ(backgroundFrame(), 1);
}

TEST_F(enUITextButtonAITest, IconShowsItsFrameInTheCorner)
{
    readButton([](enParamNode& node) { node.setInt("Icon", 3); });
    const en2dRun& icon = part().getRuns().back();
    EXPECT_EQ(icon.imageBank, enName("Frontend/Icons/ButtonIcons"));
    // The icon number counts from 1 and the frame from 0, so 3 shows frame 2.
    EXPECT_EQ(icon.codes, std::vector<std::uint16_t>{2});
    EXPECT_EQ(icon.position.x, 4.0f);
    EXPECT_EQ(icon.position.y, 5.0f);
}

TEST_F(enUITextButtonAITest, FontIdZeroShowsOnlyTheBackground)
{
    readButton([](enParamNode& node) { node.setString("Text String", enName("OK")); });
    // No font id was given. An empty run may still be on the part, so just the runs with codes are
    // counted.
    std::size_t withCodes = 0;
    for (const en2dRun& run : part().getRuns())
        withCodes += run.codes.empty() ? 0 : 1;
    EXPECT_EQ(withCodes, 1u);
    EXPECT_EQ(backgroundFrame(), 0);
}

TEST_F(enUITextButtonAITest, TextChoiceAndBrokerChanges)
{
    const enName key("Frontend/CarName");
    enBroker::instance().setString(key, enName("Blue"));
    // The test texts are keyed by id * 100 + index, here 701.
    texts.variants[7 * 100 + 1] = "Seven";
    struct Case
    {
        const char* name;
        std::function<void(enParamNode&)> keys;
        std::string text;
    };
    // The first case has both a broker key and a text id, and the key wins.
    const std::vector<Case> cases = {
        {"broker key first", [&](enParamNode& n) { n.setString("Text*", key); n.setInt("Text ID#", 7); }, "Blue"},
        {"then text id", [&](enParamNode& n) { n.setInt("Text ID#", 7); n.setInt("Text ID Index#", 1); }, "Seven"},
        {"then literal", [&](enParamNode& n) { n.setString("Text String", enName("Lit")); }, "Lit"},
        {"no text at all", [](enParamNode&) {}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        enUITextButtonAI fresh;
        enXmlElement element{enName(enUITextButtonAI::kClassName)};
        enParamNode node(&element);
        node.setInt("Font ID#", kFontId);
        c.keys(node);
        fresh.readParams(entity, element);
        EXPECT_EQ(fresh.getText(), c.text);
    }

    readButton([&](enParamNode& node) {
        node.setInt("Font ID#", kFontId);
        node.setString("Text*", key);
    });
    // False because the value has not changed since the read picked it up.
    EXPECT_FALSE(button.refreshFromBroker());
    enBroker::instance().setString(key, enName("Red"));
    button.update(*entity);
    EXPECT_NE(runWith(part(), "Red"), nullptr);
}
}
