/*
 * Checks the text the writer makes of element trees: its exact layout, its size limit, its effect
 * on the global log settings and its agreement with the output sent through the log. Fixed trees
 * are compared with literal text, while random ones are written, parsed and written again. Several
 * cases change the log's indentation, line ends or sink, which are global state, so they have to
 * mind what they leave for the next case.
 */
#include "core/xml/enXmlWriter.h"
#include "core/text/enMemoryWriter.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace
{
// Holds each form the layout knows: a childless element, one with attributes and children, an
// empty value and nesting down to level 3.
std::unique_ptr<enXmlElement> sampleTree()
{
    auto game = makeElement("Game");
    game->appendChild(makeElement("Broker"));
    enXmlElement* x = game->appendChild(makeElement("X"));
    x->addAttribute(enName("a"), enName("1 2"));
    x->addAttribute(enName("b"), enName(""));
    x->appendChild(makeElement("Y"))->appendChild(makeElement("Z"));
    return game;
}

// Written out by hand rather than generated, so it pins blanks, line ends and closing tags
// independently of the writer.
constexpr const char* kSampleText = "<Game>\r\n"
                                    "  <Broker/>\r\n"
                                    "  <X a=\"1 2\" b=\"\">\r\n"
                                    "    <Y>\r\n"
                                    "      <Z/>\r\n"
                                    "    </Y>\r\n"
                                    "  </X>\r\n"
                                    "</Game>\r\n";

TEST(enXmlWriter, WritesOneLinePerElementWithCrLfAndTwoBlanksPerLevel)
{
    EXPECT_EQ(xmlText(*sampleTree()), kSampleText);
}

TEST(enXmlWriter, TextFailsWhenAnyPieceWasDropped)
{
    // A long attribute that does not fit is followed by short pieces that do:
    // the text would have a hole in the middle.
    auto root = makeElement("r");
    // The whole text comes to 84 bytes: 70 for the opening line, 8 for the child and 6 for the
    // closing line. A limit of 20 thus ends inside the long value, though the child's line alone
    // would fit.
    root->addAttribute(enName("v"), enName(std::string(60, 'x').c_str()));
    root->appendChild(makeElement("c"));
    const std::string whole = xmlText(*root);
    struct Case
    {
        const char* name;
        std::size_t limit;
        bool made;
    };
    // The limit is inclusive: the exact size succeeds and one byte less fails.
    const Case cases[] = {
        {"exactly the text", whole.size(), true},
        {"one byte short", whole.size() - 1, false},
        {"the long value does not fit", 20, false},
        {"nothing fits", 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::unique_ptr<char[]> text;
        std::size_t length = 0;
        EXPECT_EQ(xmlToText(*root, text, length, c.limit), c.made);
        if (c.made)
            EXPECT_EQ(std::string(text.get(), length), whole);
        else
            EXPECT_EQ(text, nullptr);
    }
}

// A document many times the first block: the text grows to hold it whole,
// and a limit still holds it exactly.
TEST(enXmlWriter, ALargeTextGrowsUpToItsLimit)
{
    auto root = makeElement("Scene");
    for (int i = 0; i < 2000; ++i)
    {
        // Lines differ in length as the numbers grow, so the places where the buffer has to grow
        // do not fall on a regular pattern.
        enXmlElement* egg = root->appendChild(makeElement("Egg"));
        egg->addAttribute(enName("Name"), enName(("Egg" + std::to_string(i)).c_str()));
        egg->addAttribute(enName("Pos"), enName(std::to_string(i * 7).c_str()));
    }
    const std::string whole = xmlText(*root);
    ASSERT_GT(whole.size(), 50000u);
    EXPECT_TRUE(whole.starts_with("<Scene>\r\n  <Egg Name=\"Egg0\" Pos=\"0\"/>\r\n  <Egg Name=\"Egg1\" Pos=\"7\"/>\r\n"));
    // The end is checked as well, because text lost during growth could leave the beginning
    // intact; 1999 * 7 gives 13993.
    EXPECT_TRUE(whole.ends_with("\"/>\r\n  <Egg Name=\"Egg1999\" Pos=\"13993\"/>\r\n</Scene>\r\n"));

    // One limit far below the size fails while the text is still growing; the one just below it
    // fails only at the very end.
    for (const std::size_t limit : {whole.size(), whole.size() + 1, whole.size() - 1, std::size_t{10000}})
    {
        SCOPED_TRACE(limit);
        std::unique_ptr<char[]> text;
        std::size_t length = 0;
        const bool made = xmlToText(*root, text, length, limit);
        EXPECT_EQ(made, limit >= whole.size());
        if (made)
        {
            EXPECT_EQ(std::string(text.get(), length), whole);
        }
    }
}

TEST(enXmlWriter, TextGivesTheLogBackAsItWasApartFromItsIndent)
{
    const std::unique_ptr<enXmlElement> tree = sampleTree();
    enLogCapture capture;
    // A level other than 0 and LF line ends are the opposite of what the document text uses, so a
    // setting that leaked into the text would show.
    enLog::indent = 3;
    enLog::crlf = false;
    const std::string text = xmlText(*tree);
    EXPECT_EQ(text, kSampleText); // from indentation 0 whatever the log's level
    // Nothing of the document may reach the sink that was installed when the call was made.
    EXPECT_TRUE(capture.writes.empty());
    EXPECT_EQ(enLog::getSink(), &capture);
    EXPECT_FALSE(enLog::crlf);
    // The indentation is the one setting not given back: it was 3 and is 0 afterwards. Callers
    // that need their level must set it again.
    EXPECT_EQ(enLog::indent, 0);

    // Repeated with the other value, since a call that simply cleared the flag would have passed
    // the first check.
    enLog::crlf = true;
    xmlText(*tree);
    EXPECT_TRUE(enLog::crlf);
    // The flag is global, so it is put back for the cases that follow.
    enLog::crlf = false;
}

// At level 1 each line starts two blanks further right than in the document text, and the level is
// the same after the call.
TEST(enXmlWriter, WriteElementFollowsTheLogsIndentAndLineEnds)
{
    const std::unique_ptr<enXmlElement> tree = sampleTree();
    enLogCapture capture;
    enLog::indent = 1;
    xmlWriteElement(*tree);
    EXPECT_EQ(capture.text(), "  <Game>\n"
                              "    <Broker/>\n"
                              "    <X a=\"1 2\" b=\"\">\n"
                              "      <Y>\n"
                              "        <Z/>\n"
                              "      </Y>\n"
                              "    </X>\n"
                              "  </Game>\n");
    EXPECT_EQ(enLog::indent, 1);
}

// Texts that the format carries unchanged: no double quote, no line feed, at
// most 99 bytes; blanks, markup bytes, CR and high bytes included.
std::string randomValue(std::mt19937& random)
{
    static const std::string alphabet = std::string("abcXYZ019 _<>&'=/\t\r") + "\x80\xE9\xFF";
    std::string value;
    // About one value in five has the full 99 bytes the parser accepts; the others have 0 to 12,
    // so empty values occur too.
    const int length = std::uniform_int_distribution<int>(0, 4)(random) == 0
                           ? 99
                           : std::uniform_int_distribution<int>(0, 12)(random);
    for (int i = 0; i < length; ++i)
        value += alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
    return value;
}

// Keeps to what the parser takes as a name: no digit in front and at most 99 bytes, a length
// chosen about once in six.
std::string randomName(std::mt19937& random)
{
    static const std::string first = "abcQ_";
    static const std::string rest = "abcQ_09";
    const int length = std::uniform_int_distribution<int>(0, 5)(random) == 0 ? 99 : std::uniform_int_distribution<int>(1, 8)(random);
    std::string name(1, first[std::uniform_int_distribution<std::size_t>(0, first.size() - 1)(random)]);
    // Starts at 1 because the first character is already in place.
    for (int i = 1; i < length; ++i)
        name += rest[std::uniform_int_distribution<std::size_t>(0, rest.size() - 1)(random)];
    return name;
}

// The depth falls by one per level and at 0 no children are made, so a depth of 5 gives at most
// six levels.
std::unique_ptr<enXmlElement> randomTree(std::mt19937& random, int depth)
{
    auto element = std::make_unique<enXmlElement>(enName(randomName(random).c_str()));
    const int attributes = std::uniform_int_distribution<int>(0, 4)(random);
    for (int i = 0; i < attributes; ++i)
        element->addAttribute(enName(randomName(random).c_str()), enName(randomValue(random).c_str()));
    const int children = depth > 0 ? std::uniform_int_distribution<int>(0, 3)(random) : 0;
    for (int i = 0; i < children; ++i)
        element->appendChild(randomTree(random, depth - 1));
    return element;
}

TEST(enXmlWriter, WriteParseWriteIsByteIdenticalForReadableTexts)
{
    // A fixed seed makes a failing round repeatable with the same build.
    std::mt19937 random(20240611);
    for (int round = 0; round < 40; ++round)
    {
        SCOPED_TRACE(round);
        const std::unique_ptr<enXmlElement> tree = randomTree(random, 5);
        const std::string first = xmlText(*tree);
        const std::unique_ptr<enXmlElement> parsed = parseXml(first);
        ASSERT_NE(parsed, nullptr);
        // Comparing the trees as well as the texts matters: a loss in the first writing would
        // otherwise repeat in the second and go unnoticed.
        EXPECT_EQ(describeXml(parsed.get()), describeXml(tree.get()));
        EXPECT_EQ(xmlText(*parsed), first);
    }
}

// A value with a line feed does not survive the round trip. The child is at level 1, so the line
// feed is written as CR LF and two blanks, and the parser keeps those bytes as part of the value.
TEST(enXmlWriter, ALineFeedInAValueReadsBackAsTheWrittenLineEndAndIndent)
{
    auto root = makeElement("r");
    root->appendChild(makeElement("c"))->addAttribute(enName("v"), enName("x\ny"));
    const auto parsed = parseXml(xmlText(*root));
    ASSERT_NE(parsed, nullptr);
    EXPECT_STREQ(parsed->getFirstChild()->getAttribute(0).value.getText(), "x\r\n  y");
}

// The document text is written straight, not through the log; it must stay
// what the log makes of the same tree at level 0 with CR LF: line feeds
// inside texts indented, and each formatted piece cut at the log's limit.
TEST(enXmlWriter, TextIsWhatTheLogWritesOfTheTree)
{
    // Both lengths are derived from the log's limit so that they stay beyond it if the limit
    // changes.
    const std::string longValue(enLog::kMaxTextLength + 300, 'v');
    const std::string longTag = "T" + std::string(enLog::kMaxTextLength + 10, 'g');
    const struct
    {
        const char* edge;
        std::string tag;
        std::string name;
        std::string value;
    } cases[] = {
        {"line feeds in a value", "a", "n", "one\ntwo\n\nthree\n"},
        {"line feed in a tag", "t\nu", "n", "v"},
        {"value longer than the log formats", "a", "n", longValue},
        {"tag longer than the log formats", longTag, "n", "v"},
        {"attribute name and value just at the limit", "a", std::string(2000, 'n'),
         std::string(enLog::kMaxTextLength - 2000 - 4, 'w')},
    };
    std::mt19937 random(77);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edge);
        auto root = makeElement(c.tag.c_str());
        root->addAttribute(enName(c.name.c_str()), enName(c.value.c_str()));
        enXmlElement* child = root->appendChild(randomTree(random, 2));
        // The same edge case is placed again at level 2, where line feeds inside the texts must be
        // followed by indentation; at level 0 there is none to see.
        child->appendChild(makeElement(c.tag.c_str()))->addAttribute(enName(c.name.c_str()), enName(c.value.c_str()));
        // A sibling behind the long or broken texts shows that writing resumes correctly after
        // them.
        child->appendChild(makeElement("after"));

        std::string logged;
        {
            enMemoryWriter writer(16);
            // The sink in use is kept and put back before the writer leaves its scope, as the log
            // would otherwise point to a destroyed object.
            enWriter* const previous = enLog::swapSink(&writer);
            enLog::crlf = true;
            xmlWriteElement(*root);
            enLog::crlf = false;
            enLog::setSink(previous);
            // The bytes are copied out here because the writer that holds them ends with this
            // block.
            logged.assign(writer.getData(), writer.getLength());
        }
        EXPECT_EQ(xmlText(*root), logged);
    }
}
}
