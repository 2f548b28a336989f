/*
 * Feeds documents to the parser and checks the tree, or the refusal together with the line it
 * reports. Tables cover accepted and refused syntax; further cases cover reuse of a parser, zero
 * bytes, length limits, nesting depth and the order in which names enter the global name table.
 * Trees are mostly compared through their one-line description, so an unexpected refusal reads as
 * "null" in the failure message.
 */
#include "core/xml/enXmlParser.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

#include "core/text/enNameManager.h"

#include <string>
#include <vector>

namespace
{
struct GoodCase
{
    // Shown by the trace when the case fails.
    const char* name;
    // A std::string rather than a plain pointer, so a case can be handed on with its size.
    std::string text;
    const char* tree; // as describeXml gives it
};

// Beyond the plain forms the table fixes the lenient ones: blanks around tokens, control and high
// bytes taken as blanks, and anything after the root ignored.
TEST(enXmlParser, ReadsWellFormedDocuments)
{
    const GoodCase cases[] = {
        {"self-closed", "<a/>", "a"},
        {"opened and closed", "<a></a>", "a"},
        {"blanks wherever a token may be followed by them", "<  a  x  =  \"1\"  /  >", "a x='1'"},
        {"blank after the closing-tag opener", "<a></ a >", "a"},
        {"empty value then a second attribute", "<a x=\"\" y=\"2\"/>", "a x='' y='2'"},
        {"duplicate attributes stay in order", "<a k=\"1\" j=\"2\" k=\"3\"/>", "a k='1' j='2' k='3'"},
        {"markup bytes in a value are ordinary", "<a v=\"<b>&amp;'\"/>", "a v='<b>&amp;''"},
        {"line feed inside a value", "<a v=\"x\ny\"/>", "a v='x\ny'"},
        {"children in order", "<r><b/><c x=\"1\"><d/></c><b/></r>", "r [b, c x='1' [d], b]"},
        {"more attributes than an element holds inline",
         "<a a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\"><b i=\"9\"/></a>",
         "a a='1' b='2' c='3' d='4' e='5' f='6' g='7' h='8' [b i='9']"},
        {"names with digits and underscores", "<_a1 B_2=\"v\"/>", "_a1 B_2='v'"},
        {"control and high bytes are blanks", std::string("<a\t\r\n\x01\xA0\xFF x=\"1\"/>"), "a x='1'"},
        {"text after the root is ignored", "<a/>  <b/> trailing & junk <", "a"},
    };
    for (const GoodCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(describeXml(parseXml(test.text).get()), test.tree);
    }
}

// The line is the one the parser has reached when it gives up, counted from 1.
struct BadCase
{
    const char* name;
    std::string text;
    int line;
};

// Every case must give no tree at all, even where elements were complete before the failure.
TEST(enXmlParser, RefusesWhatTheFormatHasNotAndNamesTheLine)
{
    const BadCase cases[] = {
        {"closing tag of another name", "<a></b>", 1},
        {"closing tag in other capitals", "<a></A>", 1},
        {"single-quoted value", "<a x='1'/>", 1},
        {"unquoted value", "<a x=1/>", 1},
        {"missing equals sign", "<a x \"1\"/>", 1},
        {"value without its closing quote", "<a x=\"1/>", 1},
        {"text content", "<a>text</a>", 1},
        {"XML declaration", "<?xml version=\"1.0\"?><a/>", 1},
        {"comment before the root", "<!-- c --><a/>", 1},
        {"comment inside", "<a>\n<!-- c -->\n</a>", 2},
        {"blank before the first <", " <a/>", 1},
        {"line feed before the first <", "\n<a/>", 1},
        {"byte-order mark", "\xEF\xBB\xBF<a/>", 1},
        {"blank inside the closing-tag opener", "<a>< /a>", 1},
        {"name starting with a digit", "<1a/>", 1},
        {"character reference as content", "<a>&amp;</a>", 1},
        {"missing closing tag", "<a>\n<b/>\n", 3},
        {"empty text", "", 1},
        {"text ends inside the tag", "<a/", 1},
        {"text ends after a name", "<a", 1},
        {"text ends after a longer name", "<a>\n<bcdef", 2},
        {"text ends in blanks", "<a x=\"1\" \t\n ", 2},
        {"failure on line 3 with LF", "<a>\n<b/>\n<c x=1/>\n</a>", 3},
        {"failure on line 3 with CR LF", "<a>\r\n<b/>\r\n<c x=1/>\r\n</a>", 3},
        {"line feeds inside values do not count", "<a x=\"\n\n\n\"\n y=1/>", 2},
        {"nor those of a value left open", "<a>\n<b x=\"\n\n/>", 2},
    };
    for (const BadCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        // Zero is no valid line, so a line that was not handed back cannot pass for a correct one.
        int line = 0;
        EXPECT_EQ(parseXml(test.text, &line), nullptr);
        EXPECT_EQ(line, test.line);
    }
}

TEST(enXmlParser, StartsEachParseAtLineOne)
{
    enXmlParser parser;
    const std::string bad = "<a>\n\n<b x=1/></a>";
    EXPECT_EQ(parser.parse(bad.data(), bad.size()), nullptr);
    EXPECT_EQ(parser.getLine(), 3);
    EXPECT_EQ(parser.parse(bad.data(), bad.size()), nullptr);
    EXPECT_EQ(parser.getLine(), 3);
}

TEST(enXmlParser, StopsAtTheGivenSizeNotAtAZero)
{
    const std::string text = "<a/>";
    // Only "<a/" is passed although the closing bracket follows in memory, so reading past the
    // given size would wrongly succeed.
    EXPECT_EQ(parseXml(std::string_view(text.data(), 3)), nullptr);
    // The length 10 is given explicitly because a string made from the bare literal would end at
    // the zero.
    const std::string withZero("<a\0x=\"1\"/>", 10);
    EXPECT_EQ(describeXml(parseXml(withZero).get()), "a x='1'");
}

// A value that holds a zero byte is named by the text before it, as a C
// string would be, whether the zero comes early or late in the document,
// in a short value or a long one; a zero outside values is a blank.
TEST(enXmlParser, AZeroByteInAValueEndsItsName)
{
    using namespace std::string_literals;
    std::string text = "<r>";
    // These fill the document first, so the values with zeros come late in it, after hundreds of
    // other tokens.
    for (int i = 0; i < 300; ++i)
        text += "<e v=\"plain" + std::to_string(i) + "\"/>";
    // The suffix s keeps the zeros inside the strings. The zero stands at different offsets, from
    // the first byte to the last, in values of different lengths.
    const std::string values[] = {"a\0b"s, "abcdefg\0hij"s, "0123456789abcd\0e"s,
                                  "a value longer than two words\0 and more"s, "\0"s, "tail\0"s};
    for (const std::string& value : values)
        text += "<z v=\"" + value + "\"/>\0";
    text += "<after v=\"x\"/></r>";

    const std::unique_ptr<enXmlElement> root = parseXml(text);
    ASSERT_NE(root, nullptr);
    const enXmlElement* child = root->getFirstChild();
    for (int i = 0; i < 300; ++i, child = child->getNextSibling())
        EXPECT_EQ(child->getAttribute(0).value, enName(("plain" + std::to_string(i)).c_str()));
    for (const std::string& value : values)
    {
        SCOPED_TRACE(value.c_str());
        // The expected name is cut in the same way: c_str() of "a\0b" is read up to the zero and
        // gives "a".
        EXPECT_EQ(child->getAttribute(0).value, enName(value.c_str()));
        child = child->getNextSibling();
    }
    // The element behind them shows that the parser went on after the closing quote and not at the
    // zero.
    EXPECT_EQ(child->getAttribute(0).value, enName("x"));
}

TEST(enXmlParser, TakesNamesAndValuesOfUpTo99Bytes)
{
    // One letter and 98 more make 99 bytes, the longest name accepted; one more byte is refused.
    // The limit is tried on tags, attribute names, closing tags and values.
    const std::string name99 = "n" + std::string(98, 'x');
    const std::string name100 = name99 + "x";
    const std::string value99(99, 'v');
    const std::string value100(100, 'v');

    EXPECT_NE(parseXml("<" + name99 + "/>"), nullptr);
    EXPECT_EQ(parseXml("<" + name100 + "/>"), nullptr);
    EXPECT_NE(parseXml("<a " + name99 + "=\"1\"/>"), nullptr);
    EXPECT_EQ(parseXml("<a " + name100 + "=\"1\"/>"), nullptr);
    EXPECT_NE(parseXml("<" + name99 + "></" + name99 + ">"), nullptr);
    EXPECT_EQ(parseXml("<a></" + name100 + ">"), nullptr);

    const auto good = parseXml("<a v=\"" + value99 + "\"/>");
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getAttribute(0).value.getText(), value99);
    EXPECT_EQ(parseXml("<a v=\"" + value100 + "\"/>"), nullptr);
}

// A depth of 2 gives "<e><e></e></e>": one chain of single children, well formed at any depth.
std::string nested(int depth)
{
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<e>";
    for (int i = 0; i < depth; ++i)
        text += "</e>";
    return text;
}

TEST(enXmlParser, CapsTheNestingDepth)
{
    const auto deepest = parseXml(nested(enXmlParser::kMaxDepth));
    ASSERT_NE(deepest, nullptr);
    // The root counts as level 1, so the deepest accepted chain has exactly kMaxDepth elements.
    int depth = 1;
    for (const enXmlElement* e = deepest.get(); e->getFirstChild() != nullptr; e = e->getFirstChild())
        ++depth;
    EXPECT_EQ(depth, enXmlParser::kMaxDepth);

    EXPECT_EQ(parseXml(nested(enXmlParser::kMaxDepth + 1)), nullptr);
    // Far deeper than any stack could recurse: refused without a crash.
    EXPECT_EQ(parseXml(std::string(1000000, '<') + "e"), nullptr);
    // This text is well formed, so depth is the only reason to refuse it.
    EXPECT_EQ(parseXml(nested(200000)), nullptr);
}

// Start tags are named a while after they are read: across hundreds of
// tokens each element keeps its own tag and attributes, every token is
// interned in reading order, and a document that fails still interns each
// token read before the failure, the stray closing tag last.
TEST(enXmlParser, InternsEveryTokenInReadingOrderAndNamesEachElementItsOwn)
{
    // The current number of names goes into the prefix, so a repeated run in the same process gets
    // names that are not in the table yet. Without new names the counts below would not rise as
    // expected.
    const std::string prefix = "InternOrder" + std::to_string(enNameManager::instance().getCount());
    const auto token = [&](const std::string& what, int i) { return prefix + what + std::to_string(i); };
    constexpr int kElements = 150;

    std::string text = "<" + token("root", 0) + ">\n";
    // Collects the tokens as they appear in the text: the root, then tag, name and value of each
    // element, 1 + 3 * 150 = 451 in all.
    std::vector<std::string> order = {token("root", 0)};
    std::string tree = token("root", 0) + " [";
    for (int i = 0; i < kElements; ++i)
    {
        text += "<" + token("tag", i) + " " + token("name", i) + "=\"" + token("value", i) + "\"/>\n";
        order.insert(order.end(), {token("tag", i), token("name", i), token("value", i)});
        tree += (i == 0 ? "" : ", ") + token("tag", i) + " " + token("name", i) + "='" + token("value", i) + "'";
    }
    tree += "]";

    enNameManager& names = enNameManager::instance();
    const std::int32_t before = names.getCount();
    // The closing tag repeats the root's name and so adds nothing to the table.
    const auto good = parseXml(text + "</" + token("root", 0) + ">");
    EXPECT_EQ(describeXml(good.get()), tree);
    // Fatal, because the positions checked next mean nothing if the number of new names is off.
    ASSERT_EQ(names.getCount(), before + static_cast<std::int32_t>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(names.getId(order[i].c_str()), before + static_cast<std::int32_t>(i)) << order[i];

    const std::string failing = prefix + "late";
    // Inserting an x before the last value makes it the only new name inside the document; all
    // other tokens are already in the table.
    text.replace(text.find(token("value", kElements - 1)), 0, "x"); // one new value near the end
    EXPECT_EQ(parseXml(text + "</" + failing + ">"), nullptr);
    // Two names are added by the failing parse: the changed value and then the stray closing tag,
    // which therefore has the highest id.
    EXPECT_EQ(names.getCount(), before + static_cast<std::int32_t>(order.size()) + 2);
    EXPECT_EQ(names.getId(("x" + token("value", kElements - 1)).c_str()), names.getCount() - 2);
    EXPECT_EQ(names.getId(failing.c_str()), names.getCount() - 1);
}
}
