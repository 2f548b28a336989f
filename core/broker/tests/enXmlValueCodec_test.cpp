/*
 * Checks the codec that turns typed values into "Value" elements and back. Writers are compared
 * with expected trees or text, while the round-trip tests go on through xmlText() and parseXml(),
 * so that escaping and number formatting take part. Readers report acceptance by their return
 * value and hand out the name and value through references. A codec object also remembers two save
 * flags from the elements it reads, so the order of reads on one object matters. XmlData values
 * need a prototype in the shared registry before they can be read, which the fixture supplies.
 */
#include "core/broker/enXmlValueCodec.h"
#include "core/broker/enXmlDataList.h"
#include "core/tests/enLogCapture.h"
#include "core/broker/tests/enTestParams.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace
{
const enName kLaps("Race/Laps");

// Reading XmlData looks the class up in the shared registry, so TestParams is registered for each
// test here and the registry is emptied afterwards. OtherTestParams stays unregistered; writing it
// works all the same.
struct enXmlValueCodecRegistered : ::testing::Test
{
    enXmlValueCodecRegistered() { enXmlDataList::instance().add(std::make_unique<enTestParams>()); }
    ~enXmlValueCodecRegistered() override { enXmlDataList::instance().clear(); }
};

// Gives each cell its own value, row + column / 4 - 1, so that swapped rows and columns would
// show: m[1][2] is 0.50 but m[2][1] is 1.25. Quarters are exact both in binary and in two
// decimals, so the matrix can be compared for equality after a trip through text.
geF44m rowMatrix()
{
    geF44m m;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            m.m[row][column] = static_cast<float>(row) + 0.25f * static_cast<float>(column) - 1.0f;
    return m;
}

TEST(enXmlValueCodec, RaceLapsIsWrittenAsNameTypeAndValue)
{
    // Checks the literal text, including attribute order and the CR LF at the end. A writer that
    // has read no flags produces just the three attributes.
    EXPECT_EQ(xmlText(*enXmlValueCodec().writeInt(kLaps, 3)), "<Value Name=\"Race/Laps\" Type=\"Int\" Value=\"3\"/>\r\n");
}

TEST_F(enXmlValueCodecRegistered, WritesEveryTypeInItsOwnForm)
{
    enXmlValueCodec codec;
    const enName n("N");
    auto params = std::make_unique<enTestParams>();
    params->speed = 12;
    // The empty second text must still get a child of its own, or the list would come back
    // shorter.
    const enStringList list{enString("a b"), enString("")};
    struct Case
    {
        const char* name;
        std::unique_ptr<enXmlElement> element;
        const char* expected;
    };
    // Vector and matrix numbers are rounded to two decimals from the stored float: 1.005f lies
    // just below 1.005 and gives 1.00, and 0.125 is an exact tie that goes to the even digit,
    // 0.12. The smallest Int is spelled as -2147483647 - 1 because 2147483648 alone does not fit
    // an int. A null list still yields an element without children, whereas a null parameter set
    // yields no element at all, which describeXml() shows as "null".
    Case cases[] = {
        {"Bool true", codec.writeBool(n, true), "Value Name='N' Type='Bool' Value='True'"},
        {"Bool false", codec.writeBool(n, false), "Value Name='N' Type='Bool' Value='False'"},
        {"Float with five decimals", codec.writeFloat(n, -1.5f), "Value Name='N' Type='Float' Value='-1.50000'"},
        {"Int", codec.writeInt(n, -2147483647 - 1), "Value Name='N' Type='Int' Value='-2147483648'"},
        {"String", codec.writeString(n, enName("Jo Ann")), "Value Name='N' Type='String' Value='Jo Ann'"},
        {"MarkerListName", codec.writeMarkerListName(n, enName("Route")),
         "Value Name='N' Type='MarkerListName' Value='Route'"},
        {"XmlFilename", codec.writeXmlFilename(n, enName("Cars/T1")), "Value Name='N' Type='XmlFilename' Value='Cars/T1'"},
        {"Vector2 with two decimals", codec.writeVector2(n, geF2v{1.005f, -2.5f}),
         "Value Name='N' Type='Vector2' Value='1.00 -2.50'"},
        {"Vector3", codec.writeVector3(n, geF3v(0.125f, 2, 3)), "Value Name='N' Type='Vector3' Value='0.12 2.00 3.00'"},
        {"Vector4", codec.writeVector4(n, geF4v(1, 2, 3, 4)), "Value Name='N' Type='Vector4' Value='1.00 2.00 3.00 4.00'"},
        {"Matrix by rows", codec.writeMatrix(n, rowMatrix()),
         "Value Name='N' Type='Matrix' Row0='-1.00 -0.75 -0.50 -0.25' Row1='0.00 0.25 0.50 0.75' "
         "Row2='1.00 1.25 1.50 1.75' Row3='2.00 2.25 2.50 2.75'"},
        {"StringList with one child per text", codec.writeStringList(n, &list),
         "Value Name='N' Type='StringList' [Value Type='String' Value='a b', Value Type='String' Value='']"},
        {"StringList without a list", codec.writeStringList(n, nullptr), "Value Name='N' Type='StringList'"},
        {"XmlData with the set's own element", codec.writeXmlData(n, params.get()),
         "Value Name='N' Type='XmlData' Value='TestParams' [Params [Value Name='Speed' Type='Int' Value='12']]"},
        {"XmlData of a set that writes nothing", codec.writeXmlData(n, std::make_unique<enOtherTestParams>().get()),
         "Value Name='N' Type='XmlData' Value='OtherTestParams'"},
        {"XmlData without a set", codec.writeXmlData(n, nullptr), "null"},
    };
    // Taken by reference because a Case owns its element through a unique_ptr and cannot be
    // copied.
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(describeXml(test.element.get()), test.expected);
    }
}

TEST_F(enXmlValueCodecRegistered, EveryTypeReadsBackThroughText)
{
    enXmlValueCodec writer;
    auto root = makeElement("Params");
    auto params = std::make_unique<enTestParams>();
    params->speed = 31;
    // The second text is made of characters that XML must escape, so it comes back intact only if
    // writing and parsing agree on the escapes.
    const enStringList list{enString("first"), enString("<&>")};
    // The reads further down step from sibling to sibling, so elements must be appended in the
    // same order as they are read.
    root->appendChild(writer.writeBool(enName("b"), true));
    root->appendChild(writer.writeFloat(enName("f"), 0.123456f));
    root->appendChild(writer.writeInt(enName("i"), -17));
    root->appendChild(writer.writeString(enName("s"), enName("text")));
    root->appendChild(writer.writeMarkerListName(enName("m"), enName("Route")));
    root->appendChild(writer.writeXmlFilename(enName("x"), enName("Cars/T1")));
    root->appendChild(writer.writeVector2(enName("v2"), geF2v{1.25f, -3.333f}));
    root->appendChild(writer.writeVector3(enName("v3"), geF3v(1, 2, 3)));
    root->appendChild(writer.writeVector4(enName("v4"), geF4v(4, 5, 6, 7)));
    root->appendChild(writer.writeMatrix(enName("mx"), rowMatrix()));
    root->appendChild(writer.writeStringList(enName("sl"), &list));
    root->appendChild(writer.writeXmlData(enName("xd"), params.get()));

    // Parsing the printed text, instead of reading root directly, makes the values pass through
    // their written form.
    const std::unique_ptr<enXmlElement> parsed = parseXml(xmlText(*root));
    ASSERT_NE(parsed, nullptr);
    enXmlValueCodec codec;
    const enXmlElement* e = parsed->getFirstChild();
    enName name;

    bool b = false;
    ASSERT_TRUE(codec.readBool(*e, name, b));
    EXPECT_EQ(name, enName("b"));
    EXPECT_TRUE(b);
    e = e->getNextSibling();
    float f = 0;
    ASSERT_TRUE(codec.readFloat(*e, name, f));
    // 0.123456 is written as 0.12346, and parsing that gives the same float as the literal, so
    // exact comparison works.
    EXPECT_EQ(f, 0.12346f); // five decimals
    e = e->getNextSibling();
    std::int32_t i = 0;
    ASSERT_TRUE(codec.readInt(*e, name, i));
    EXPECT_EQ(i, -17);
    e = e->getNextSibling();
    enName text;
    ASSERT_TRUE(codec.readString(*e, name, text));
    EXPECT_EQ(text, enName("text"));
    e = e->getNextSibling();
    ASSERT_TRUE(codec.readMarkerListName(*e, name, text));
    EXPECT_EQ(text, enName("Route"));
    e = e->getNextSibling();
    ASSERT_TRUE(codec.readXmlFilename(*e, name, text));
    EXPECT_EQ(text, enName("Cars/T1"));
    e = e->getNextSibling();
    geF2v v2;
    ASSERT_TRUE(codec.readVector2(*e, name, v2));
    EXPECT_EQ(v2.x, 1.25f);
    EXPECT_EQ(v2.y, -3.33f); // two decimals
    e = e->getNextSibling();
    geF3v v3;
    ASSERT_TRUE(codec.readVector3(*e, name, v3));
    EXPECT_EQ(v3, geF3v(1, 2, 3));
    e = e->getNextSibling();
    geF4v v4;
    ASSERT_TRUE(codec.readVector4(*e, name, v4));
    EXPECT_EQ(v4, geF4v(4, 5, 6, 7));
    e = e->getNextSibling();
    geF44m m;
    ASSERT_TRUE(codec.readMatrix(*e, name, m));
    EXPECT_EQ(m, rowMatrix());
    e = e->getNextSibling();
    enStringList readList;
    ASSERT_TRUE(codec.readStringList(*e, name, readList));
    ASSERT_EQ(readList.size(), 2u);
    EXPECT_STREQ(readList[0].getText(), "first");
    EXPECT_STREQ(readList[1].getText(), "<&>");
    e = e->getNextSibling();
    std::unique_ptr<enParams> readParams;
    // The caller passes an empty pointer and the reader makes the object: it finds the class by
    // the Value text and fills the new set from the child element.
    ASSERT_TRUE(codec.readXmlData(*e, name, readParams));
    EXPECT_EQ(name, enName("xd"));
    const auto* typed = dynamic_cast<enTestParams*>(readParams.get());
    ASSERT_NE(typed, nullptr);
    // A freshly created set has speed 7, so 31 proves that the "Params" child was read and not
    // just the class name.
    EXPECT_EQ(typed->speed, 31);
}

// Reads a one-element document with every reader; names those that accept.
std::string acceptedBy(const std::string& text)
{
    const std::unique_ptr<enXmlElement> element = parseXml(text);
    // A separate answer for text that does not parse, so that a typing mistake in a test case
    // cannot pass for a refusal by all readers.
    if (element == nullptr)
        return "unparsable";
    enXmlValueCodec codec;
    enName name;
    std::string accepted;
    // Joins the accepted type names with blanks in call order, so a reader that takes a foreign
    // type shows up as a second word, such as "Int Float" appearing as "Float Int".
    const auto note = [&](const char* type, bool ok) {
        if (ok)
            accepted += accepted.empty() ? type : std::string(" ") + type;
    };
    // The outputs only satisfy the signatures; their contents are not looked at, just the return
    // values.
    bool b;
    float f;
    std::int32_t i;
    enName n;
    geF2v v2;
    geF3v v3;
    geF4v v4;
    geF44m m;
    enStringList list;
    std::unique_ptr<enParams> params;
    note("Bool", codec.readBool(*element, name, b));
    note("Float", codec.readFloat(*element, name, f));
    note("Int", codec.readInt(*element, name, i));
    note("String", codec.readString(*element, name, n));
    note("MarkerListName", codec.readMarkerListName(*element, name, n));
    note("XmlFilename", codec.readXmlFilename(*element, name, n));
    note("Vector2", codec.readVector2(*element, name, v2));
    note("Vector3", codec.readVector3(*element, name, v3));
    note("Vector4", codec.readVector4(*element, name, v4));
    note("Matrix", codec.readMatrix(*element, name, m));
    note("StringList", codec.readStringList(*element, name, list));
    note("XmlData", codec.readXmlData(*element, name, params));
    return accepted.empty() ? "none" : accepted;
}

TEST_F(enXmlValueCodecRegistered, ReadersCheckTagAttributeCountNamesAndType)
{
    // The quotes are part of the text, so a row can be pasted straight after "Row0=".
    const char* row = "\"1 2 3 4\"";
    const std::string matrixRows = std::string(" Row0=") + row + " Row1=" + row + " Row2=" + row + " Row3=" + row;
    struct Case
    {
        const char* name;
        std::string text;
        const char* accepted;
    };
    // Attributes are matched by position as well as name, so swapping Name and Type is refused. An
    // ordinary value has three attributes, or five with the flags; four or six are refused. A
    // StringList has no Value attribute, so its counts are two and four, and a Matrix carries four
    // rows in place of Value. Numbers are read from the front and the rest is ignored: "1.5abc" is
    // a Float, but "x1" is no Int, and a Vector3 needs three numbers parted by blanks.
    const Case cases[] = {
        {"short form", "<Value Name=\"a\" Type=\"Int\" Value=\"1\"/>", "Int"},
        {"long form", "<Value Name=\"a\" Type=\"Int\" Value=\"1\" SaveOptions=\"True\" SavePlayerState=\"False\"/>", "Int"},
        {"long form with any flag names", "<Value Name=\"a\" Type=\"Int\" Value=\"1\" X=\"\" Y=\"\"/>", "Int"},
        {"four attributes", "<Value Name=\"a\" Type=\"Int\" Value=\"1\" SaveOptions=\"True\"/>", "none"},
        {"six attributes", "<Value Name=\"a\" Type=\"Int\" Value=\"1\" A=\"\" B=\"\" C=\"\"/>", "none"},
        {"another tag", "<Param Name=\"a\" Type=\"Int\" Value=\"1\"/>", "none"},
        {"Name misnamed", "<Value name=\"a\" Type=\"Int\" Value=\"1\"/>", "none"},
        {"Type misnamed", "<Value Name=\"a\" Kind=\"Int\" Value=\"1\"/>", "none"},
        {"Value misnamed", "<Value Name=\"a\" Type=\"Int\" Val=\"1\"/>", "none"},
        {"type name outside the table", "<Value Name=\"a\" Type=\"Double\" Value=\"1\"/>", "none"},
        {"type name in other capitals", "<Value Name=\"a\" Type=\"int\" Value=\"1\"/>", "none"},
        {"attributes swapped", "<Value Type=\"Int\" Name=\"a\" Value=\"1\"/>", "none"},
        {"Float followed by letters", "<Value Name=\"a\" Type=\"Float\" Value=\"1.5abc\"/>", "Float"},
        {"Float without a number", "<Value Name=\"a\" Type=\"Float\" Value=\"abc\"/>", "none"},
        {"Float empty", "<Value Name=\"a\" Type=\"Float\" Value=\"\"/>", "none"},
        {"Int with leading blanks", "<Value Name=\"a\" Type=\"Int\" Value=\"  -7\"/>", "Int"},
        {"Int without a number", "<Value Name=\"a\" Type=\"Int\" Value=\"x1\"/>", "none"},
        {"Vector3 with two numbers", "<Value Name=\"a\" Type=\"Vector3\" Value=\"1 2\"/>", "none"},
        {"Vector3 with a comma", "<Value Name=\"a\" Type=\"Vector3\" Value=\"1,2,3\"/>", "none"},
        {"Vector3 with extra text", "<Value Name=\"a\" Type=\"Vector3\" Value=\"1 2 3 4 x\"/>", "Vector3"},
        {"Bool of any text", "<Value Name=\"a\" Type=\"Bool\" Value=\"maybe\"/>", "Bool"},
        {"String", "<Value Name=\"a\" Type=\"String\" Value=\"\"/>", "String"},
        {"Matrix", "<Value Name=\"a\" Type=\"Matrix\"" + matrixRows + "/>", "Matrix"},
        {"Matrix with a misnamed row",
         std::string("<Value Name=\"a\" Type=\"Matrix\" Row0=") + row + " Row2=" + row + " Row2=" + row + " Row3=" + row +
             "/>",
         "none"},
        {"Matrix row short of a number",
         std::string("<Value Name=\"a\" Type=\"Matrix\" Row0=") + row + " Row1=\"1 2 3\" Row2=" + row + " Row3=" + row +
             "/>",
         "none"},
        {"Matrix with a Value attribute", "<Value Name=\"a\" Type=\"Matrix\" Value=\"1\"/>", "none"},
        {"StringList empty", "<Value Name=\"a\" Type=\"StringList\"/>", "StringList"},
        {"StringList with flags", "<Value Name=\"a\" Type=\"StringList\" SaveOptions=\"True\" SavePlayerState=\"True\"/>",
         "StringList"},
        {"StringList with a foreign child",
         "<Value Name=\"a\" Type=\"StringList\"><Value Type=\"String\" Value=\"x\"/><Item Type=\"String\" "
         "Value=\"y\"/></Value>",
         "none"},
        {"StringList child with a name",
         "<Value Name=\"a\" Type=\"StringList\"><Value Name=\"n\" Type=\"String\" Value=\"x\"/></Value>", "none"},
        {"StringList child of another type",
         "<Value Name=\"a\" Type=\"StringList\"><Value Type=\"Int\" Value=\"1\"/></Value>", "none"},
        {"XmlData of a registered class", "<Value Name=\"a\" Type=\"XmlData\" Value=\"TestParams\"/>", "XmlData"},
        {"XmlData of an unregistered class", "<Value Name=\"a\" Type=\"XmlData\" Value=\"Nobody\"/>", "none"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(acceptedBy(test.text), test.accepted);
    }
}

TEST(enXmlValueCodec, BoolIsTrueOnlyForTrueInItsCapitals)
{
    // Only the exact spelling "True" counts as true. Other texts are still accepted by the reader
    // and mean false, so success of the read says nothing about the spelling.
    for (const auto& [text, expected] : {std::pair{"True", true}, {"true", false}, {"TRUE", false}, {"1", false}})
    {
        SCOPED_TRACE(text);
        const auto element = parseXml(std::string("<Value Name=\"a\" Type=\"Bool\" Value=\"") + text + "\"/>");
        enXmlValueCodec codec;
        enName name;
        // Starts as the opposite of the expected result, so a reader that returned true without
        // storing a value would fail the check.
        bool value = !expected;
        ASSERT_TRUE(codec.readBool(*element, name, value));
        EXPECT_EQ(value, expected);
    }
}

TEST(enXmlValueCodec, FlagsComeFromTheLastElementThatCarriedThem)
{
    enXmlValueCodec codec;
    // A new codec has both flags off, which is the state that the following reads build on. The
    // one codec is kept throughout because the flags live in it.
    EXPECT_FALSE(codec.getSaveOptions());
    EXPECT_FALSE(codec.getSavePlayerState());
    enName name;
    std::int32_t value;

    const auto both = parseXml("<Value Name=\"a\" Type=\"Int\" Value=\"1\" SaveOptions=\"True\" SavePlayerState=\"True\"/>");
    ASSERT_TRUE(codec.readInt(*both, name, value));
    EXPECT_TRUE(codec.getSaveOptions());
    EXPECT_TRUE(codec.getSavePlayerState());

    const auto shortForm = parseXml("<Value Name=\"a\" Type=\"Int\" Value=\"1\"/>");
    // An element without flags leaves the earlier ones in force instead of resetting them.
    ASSERT_TRUE(codec.readInt(*shortForm, name, value));
    EXPECT_TRUE(codec.getSaveOptions());
    EXPECT_TRUE(codec.getSavePlayerState());

    // The fourth misnamed: SaveOptions stays; the fifth still counts.
    const auto misnamed = parseXml("<Value Name=\"a\" Type=\"Int\" Value=\"1\" Options=\"False\" SavePlayerState=\"true\"/>");
    ASSERT_TRUE(codec.readInt(*misnamed, name, value));
    EXPECT_TRUE(codec.getSaveOptions());
    // The flag text follows the same rule as Bool: lower-case "true" turns it off.
    EXPECT_FALSE(codec.getSavePlayerState());

    // Taken before the value is parsed, so even a failing read sets them.
    const auto badValue = parseXml("<Value Name=\"a\" Type=\"Int\" Value=\"x\" SaveOptions=\"False\" SavePlayerState=\"True\"/>");
    EXPECT_FALSE(codec.readInt(*badValue, name, value));
    EXPECT_FALSE(codec.getSaveOptions());
    EXPECT_TRUE(codec.getSavePlayerState());
}

TEST(enXmlValueCodec, AFailedStringListLeavesNoList)
{
    // The first child is valid and the second is not, so the reader has already met a good text
    // when it fails. Neither "x" nor the caller's "old" may remain.
    const auto element = parseXml("<Value Name=\"a\" Type=\"StringList\"><Value Type=\"String\" Value=\"x\"/><Other/></Value>");
    enXmlValueCodec codec;
    enName name;
    enStringList list{enString("old")};
    EXPECT_FALSE(codec.readStringList(*element, name, list));
    EXPECT_TRUE(list.empty());
}

TEST(enXmlValueCodec, NumbersBeyondTwoDecimalsRoomAreWrittenExactly)
{
    // With two decimals these take 43, 34, 4 and 42 characters, 126 with the three blanks between
    // them. That is more than the 99 bytes a text may keep in the test of cut texts below, so the
    // writer must choose another form that still reads back to the same floats.
    const geF4v huge(-3.0e38f, 1.0e30f, 0.5f, 3.4028235e38f);
    enXmlValueCodec writer;
    std::unique_ptr<enXmlElement> element;
    {
        // The inner block limits this capture to the one write whose log line is wanted.
        enLogCapture capture;
        element = writer.writeVector4(enName("v"), huge);
        EXPECT_NE(capture.text().find("enXmlValueCodec: Numbers too long for the file"), std::string::npos);
    }
    const auto parsed = parseXml(xmlText(*element));
    ASSERT_NE(parsed, nullptr);
    enXmlValueCodec reader;
    enName name;
    geF4v value;
    ASSERT_TRUE(reader.readVector4(*parsed, name, value));
    EXPECT_EQ(value, huge);

    // The same holds for a matrix row; a Float always fits its five decimals.
    geF44m m = geF44m::identity;
    // Three numbers of 43 characters, the remaining "0.00" and three blanks make 136 characters
    // for this row alone; the other rows stay short.
    m.m[2][0] = -3.4028235e38f;
    m.m[2][1] = -3.4028235e38f;
    m.m[2][2] = -3.4028235e38f;
    geF44m back;
    enLogCapture quiet;
    ASSERT_TRUE(reader.readMatrix(*parseXml(xmlText(*writer.writeMatrix(name, m))), name, back));
    EXPECT_EQ(back, m);
    float f = 0;
    // Drops whatever the matrix write logged, so the check at the end speaks only for the Float.
    quiet.writes.clear();
    // Sign, 39 digits, point and five decimals come to 46 characters, so the largest magnitude
    // still fits in the normal form and nothing is logged.
    ASSERT_TRUE(reader.readFloat(*parseXml(xmlText(*writer.writeFloat(name, -3.4028235e38f))), name, f));
    EXPECT_EQ(f, -3.4028235e38f);
    EXPECT_TRUE(quiet.writes.empty());
}

// Counts occurrences of start anywhere in the text, not just at line beginnings. The search
// resumes one character after each hit.
int countLines(const std::string& text, const std::string& start)
{
    int count = 0;
    for (std::size_t at = text.find(start); at != std::string::npos; at = text.find(start, at + 1))
        ++count;
    return count;
}

TEST(enXmlValueCodec, TextsThatWouldNotReadBackAreCutWithALogLine)
{
    // One byte more than fits: 99 bytes are kept, so this is the shortest text that is cut for its
    // length.
    const std::string long100(100, 'x');
    struct Case
    {
        const char* name;
        std::string text;
        std::string cut;
    };
    // A text ends before its first double quote or line feed, or after 99 bytes. When the quote
    // comes first nothing is left, and the element is written with an empty text instead of being
    // dropped.
    const Case cases[] = {
        {"double quote", "Jo \"Ace\" K", "Jo "},
        {"line feed", "two\nlines", "two"},
        {"100 bytes", long100, long100.substr(0, 99)},
        {"quote first", "\"", ""},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const enName value(test.text.c_str());
        enXmlValueCodec codec;
        enLogCapture capture;
        auto root = makeElement("r");
        // The same text goes in as a value, as a name and as a list entry, because each of the
        // three must be cut in the same way. That makes three log lines per case.
        root->appendChild(codec.writeString(enName("s"), value));
        root->appendChild(codec.writeString(value, enName("v")));
        const enStringList list{enString(test.text.c_str())};
        root->appendChild(codec.writeStringList(enName("l"), &list));
        EXPECT_EQ(countLines(capture.text(), "enXmlValueCodec: Text of "), 3); // one per cut text
        // The log gives the length before the cut and the text after it: the first case has 10
        // bytes and reports "Jo ".
        EXPECT_NE(capture.text().find("enXmlValueCodec: Text of " + std::to_string(test.text.size()) + " bytes cut to \"" +
                                      test.cut + "\" to be readable\n"),
                  std::string::npos);

        const auto parsed = parseXml(xmlText(*root));
        ASSERT_NE(parsed, nullptr);
        enName name;
        enName read;
        const enXmlElement* e = parsed->getFirstChild();
        // The cut text must be accepted by the reader and not merely written, so all three places
        // are read back from the parsed document.
        ASSERT_TRUE(codec.readString(*e, name, read));
        EXPECT_EQ(read.getText(), test.cut);
        e = e->getNextSibling();
        ASSERT_TRUE(codec.readString(*e, name, read));
        EXPECT_EQ(name.getText(), test.cut);
        enStringList readList;
        ASSERT_TRUE(codec.readStringList(*e->getNextSibling(), name, readList));
        ASSERT_EQ(readList.size(), 1u);
        EXPECT_EQ(readList[0].getText(), test.cut);
    }

    // Readable texts pass untouched and quietly, 99 bytes and CR included.
    enLogCapture capture;
    // 97 letters plus two characters make exactly 99 bytes, the longest text that passes whole.
    // The carriage return and the "<" show that these do not cause a cut.
    const std::string fine = std::string(97, 'y') + "\r<";
    auto element = enXmlValueCodec().writeString(enName("s"), enName(fine.c_str()));
    // Index 2 is the Value attribute, after Name and Type.
    EXPECT_EQ(element->getAttribute(2).value, enName(fine.c_str()));
    EXPECT_TRUE(capture.writes.empty());
}
}
