/*
 * Checks how enParamNode writes and reads typed values as children of an XML element, and how
 * mergeParamElement lays the values of one element over those of another. A setter always appends,
 * and a getter takes the first valid child of the asked name and type, so after two sets the
 * earlier value is the one read. The nodes work on elements that the tests own, which must outlive
 * them. Results are checked both through the getters and as XML text, where the order of the
 * children counts too.
 */
#include "core/broker/enParamNode.h"
#include "core/xml/tests/enXmlTestTools.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A value of every type, named by its type: "b", "f", "i", "s", "m", "x",
// "v2", "v3", "v4" and "mx", the matrix the identity moved 5.5 along x.
geF44m paramNodeMatrix()
{
    // Row 3 holds the translation, so [3][0] is the move along x. 5.5 has an exact float value and
    // a short decimal form, so it can be compared with == after passing through text.
    geF44m m = geF44m::identity;
    m.m[3][0] = 5.5f;
    return m;
}

// The order of the calls is the order of the children, and one test compares the whole text, so a
// new type belongs in the counts of 10 and 20 below as well.
void setOneOfEveryType(enParamNode& node)
{
    node.setBool("b", true);
    node.setFloat("f", 2.25f);
    node.setInt("i", -9);
    node.setString("s", enName("text"));
    node.setMarkerListName("m", enName("Route"));
    node.setXmlFilename("x", enName("Cars/T1"));
    node.setVector2("v2", geF2v{1, 2});
    node.setVector3("v3", geF3v(3, 4, 5));
    node.setVector4("v4", geF4v(6, 7, 8, 9));
    node.setMatrix("mx", paramNodeMatrix());
}

TEST(enParamNode, SetsAndGetsEveryParameterType)
{
    auto element = makeElement("Params");
    enParamNode node(element.get());
    const geF44m m = paramNodeMatrix();
    setOneOfEveryType(node);
    EXPECT_EQ(element->countChildren(), 10);

    // Read back from a const element, through text, in another order.
    const std::unique_ptr<const enXmlElement> parsed = parseXml(xmlText(*element));
    ASSERT_NE(parsed, nullptr);
    // Made from a const element, so this node is for reading only.
    const enParamNode reader(parsed.get());
    geF44m mx;
    ASSERT_TRUE(reader.getMatrix("mx", mx));
    EXPECT_EQ(mx, m);
    geF4v v4;
    ASSERT_TRUE(reader.getVector4("v4", v4));
    EXPECT_EQ(v4, geF4v(6, 7, 8, 9));
    geF3v v3;
    ASSERT_TRUE(reader.getVector3("v3", v3));
    EXPECT_EQ(v3, geF3v(3, 4, 5));
    geF2v v2;
    ASSERT_TRUE(reader.getVector2("v2", v2));
    EXPECT_EQ(v2.y, 2.0f);
    enName name;
    ASSERT_TRUE(reader.getXmlFilename("x", name));
    EXPECT_EQ(name, enName("Cars/T1"));
    ASSERT_TRUE(reader.getMarkerListName("m", name));
    EXPECT_EQ(name, enName("Route"));
    ASSERT_TRUE(reader.getString("s", name));
    EXPECT_EQ(name, enName("text"));
    std::int32_t i = 0;
    ASSERT_TRUE(reader.getInt("i", i));
    EXPECT_EQ(i, -9);
    float f = 0;
    ASSERT_TRUE(reader.getFloat("f", f));
    EXPECT_EQ(f, 2.25f);
    bool b = false;
    ASSERT_TRUE(reader.getBool("b", b));
    EXPECT_TRUE(b);
}

TEST(enParamNode, MissingValuesGiveFalseAndTheDefault)
{
    auto element = makeElement("Params");
    enParamNode node(element.get());
    node.setInt("OnlyInt", 4);
    node.setString("Name", enName("x"));

    // This and most outputs below start with a value other than the default, to show that a failed
    // get overwrites the variable and does not leave it as it was.
    float f = 3;
    EXPECT_FALSE(node.getFloat("OnlyInt", f)); // another type does not count
    EXPECT_EQ(f, 0.0f);
    bool b = true;
    EXPECT_FALSE(node.getBool("missing", b));
    EXPECT_FALSE(b);
    std::int32_t i = 8;
    EXPECT_FALSE(node.getInt("onlyint", i)); // names are exact
    EXPECT_EQ(i, 0);
    enName name("y");
    // "Name" is there as a String. A marker list name is read into an enName too, but it is a type
    // of its own and does not match.
    EXPECT_FALSE(node.getMarkerListName("Name", name));
    EXPECT_EQ(name.getId(), 0);
    geF3v v(1, 1, 1);
    EXPECT_FALSE(node.getVector3("missing", v));
    EXPECT_EQ(v, geF3v());
    geF44m m;
    EXPECT_FALSE(node.getMatrix("missing", m));
    // The default of a matrix is the identity and not all zeros.
    EXPECT_EQ(m, geF44m::identity);

    // A node over no element reads like one over an empty element: false and the default.
    const enParamNode none(static_cast<const enXmlElement*>(nullptr));
    EXPECT_FALSE(none.getMatrix("missing", m));
    EXPECT_EQ(m, geF44m::identity);
}

TEST(enParamNode, SettersAppendAndGettersFindTheFirstValidChild)
{
    // Each child fails for an Int in its own way: the first has another tag, the second a value
    // that is no number, the third an attribute too many, the fourth the type Float.
    const auto element = parseXml("<Params>"
                                   "<Other Name=\"Speed\" Type=\"Int\" Value=\"1\"/>"
                                   "<Value Name=\"Speed\" Type=\"Int\" Value=\"oops\"/>"
                                   "<Value Name=\"Speed\" Type=\"Int\" Value=\"2\" Extra=\"\"/>"
                                   "<Value Name=\"Speed\" Type=\"Float\" Value=\"3\"/>"
                                   "</Params>");
    ASSERT_NE(element, nullptr);
    enParamNode node(element.get());
    std::int32_t speed = 0;
    EXPECT_FALSE(node.getInt("Speed", speed)); // none of them is a valid Int

    // The invalid children are neither reused nor removed, so the four become five.
    node.setInt("Speed", 5);
    EXPECT_EQ(element->countChildren(), 5);
    node.setInt("Speed", 6);
    EXPECT_EQ(element->countChildren(), 6) << "a second set of a name adds a second child";
    EXPECT_EQ(describeXml(element->getLastChild()), "Value Name='Speed' Type='Int' Value='6'");
    // The get passes over the four unfit children and stops at the 5; the 6 comes after it and is
    // not reached.
    EXPECT_TRUE(node.getInt("Speed", speed));
    EXPECT_EQ(speed, 5) << "the getter finds the first valid child, not the last set";
    float asFloat = 0.0f;
    EXPECT_TRUE(node.getFloat("Speed", asFloat));
    EXPECT_EQ(asFloat, 3.0f) << "a value of another type under the name stays";
}

// Of every type: a setter over a value already there appends after it and
// replaces nothing, so the getter still reads the value that was there
// first, and the element is the old one with the new values at its end.
TEST(enParamNode, ASetterOverAValueOfEveryTypeAppendsAndTheFirstIsRead)
{
    // Each old value differs from the one setOneOfEveryType writes under the same name, so a read
    // shows which of the two children was found.
    constexpr const char* kOldValues =
        "<Value Name=\"b\" Type=\"Bool\" Value=\"False\"/>"
        "<Value Name=\"f\" Type=\"Float\" Value=\"1.0\"/>"
        "<Value Name=\"i\" Type=\"Int\" Value=\"1\"/>"
        "<Value Name=\"s\" Type=\"String\" Value=\"old\"/>"
        "<Value Name=\"m\" Type=\"MarkerListName\" Value=\"Old\"/>"
        "<Value Name=\"x\" Type=\"XmlFilename\" Value=\"Cars/Old\"/>"
        "<Value Name=\"v2\" Type=\"Vector2\" Value=\"0 0\"/>"
        "<Value Name=\"v3\" Type=\"Vector3\" Value=\"0 0 0\"/>"
        "<Value Name=\"v4\" Type=\"Vector4\" Value=\"0 0 0 0\"/>"
        "<Value Name=\"mx\" Type=\"Matrix\" Row0=\"1 0 0 0\" Row1=\"0 1 0 0\" Row2=\"0 0 1 0\" Row3=\"0 0 0 1\"/>";
    const auto written = parseXml(std::string("<Params>") + kOldValues + "</Params>");
    ASSERT_NE(written, nullptr);
    enParamNode node(written.get());
    setOneOfEveryType(node);

    // The old children first, untouched, then one new child per setter.
    const auto expected = parseXml(std::string("<Params>") + kOldValues + "</Params>");
    enParamNode expectedNode(expected.get());
    setOneOfEveryType(expectedNode);
    // Ten old children and ten appended ones. A setter that replaced a value in place would leave
    // fewer.
    EXPECT_EQ(written->countChildren(), 20);
    EXPECT_EQ(xmlText(*written), xmlText(*expected));

    bool b = true;
    // False is also what a failed get writes, so it is the returned true that proves the old value
    // was found. The same goes for the zero vectors below.
    EXPECT_TRUE(node.getBool("b", b));
    EXPECT_FALSE(b);
    float f = 0.0f;
    EXPECT_TRUE(node.getFloat("f", f));
    EXPECT_EQ(f, 1.0f);
    std::int32_t i = 0;
    EXPECT_TRUE(node.getInt("i", i));
    EXPECT_EQ(i, 1);
    enName name;
    EXPECT_TRUE(node.getString("s", name));
    EXPECT_EQ(name, enName("old"));
    EXPECT_TRUE(node.getMarkerListName("m", name));
    EXPECT_EQ(name, enName("Old"));
    EXPECT_TRUE(node.getXmlFilename("x", name));
    EXPECT_EQ(name, enName("Cars/Old"));
    geF2v v2{9, 9};
    EXPECT_TRUE(node.getVector2("v2", v2));
    EXPECT_EQ(v2.x, 0.0f);
    EXPECT_EQ(v2.y, 0.0f);
    geF3v v3(9, 9, 9);
    EXPECT_TRUE(node.getVector3("v3", v3));
    EXPECT_EQ(v3, geF3v(0, 0, 0));
    geF4v v4(9, 9, 9, 9);
    EXPECT_TRUE(node.getVector4("v4", v4));
    EXPECT_EQ(v4, geF4v(0, 0, 0, 0));
    // Starts as the moved matrix, since the old value is the identity and an untouched variable
    // must not pass for it.
    geF44m mx = paramNodeMatrix();
    EXPECT_TRUE(node.getMatrix("mx", mx));
    EXPECT_EQ(mx, geF44m::identity);
}

TEST(mergeParamElement, KeepsTheBaseOrderAndTakesOverridesOfTheSameType)
{
    // Of these nine children six reach the result. Tags is a list, Note is no value and Broken has
    // two numbers for a Vector3, so they drop out. Mass is kept, but without its two Save
    // attributes.
    const auto base = parseXml("<Car>"
                               "<Value Name=\"Mass\" Type=\"Float\" Value=\"1200.00000\" SaveOptions=\"True\" "
                               "SavePlayerState=\"False\"/>"
                               "<Value Name=\"Gears\" Type=\"Int\" Value=\"5\"/>"
                               "<Value Name=\"Tags\" Type=\"StringList\"><Value Type=\"String\" Value=\"a\"/></Value>"
                               "<Value Name=\"Model\" Type=\"XmlFilename\" Value=\"Cars/T1\"/>"
                               "<Note Text=\"not a value\"/>"
                               "<Value Name=\"Broken\" Type=\"Vector3\" Value=\"1 2\"/>"
                               "<Value Name=\"Up\" Type=\"Vector3\" Value=\"0.00 1.00 0.00\"/>"
                               "<Value Name=\"Pose\" Type=\"Matrix\" Row0=\"1 0 0 0\" Row1=\"0 1 0 0\" Row2=\"0 0 1 0\" "
                               "Row3=\"0 0 0 1\"/>"
                               "<Value Name=\"Auto\" Type=\"Bool\" Value=\"False\"/>"
                               "</Car>");
    // Gears is a Float here and an Int in the base, so the 5 stays. Mass comes twice and the first
    // one, 900, counts. Extra is not in the base and is not added.
    const auto overrides = parseXml("<Override>"
                                    "<Value Name=\"Gears\" Type=\"Float\" Value=\"6\"/>"
                                    "<Value Name=\"Auto\" Type=\"Bool\" Value=\"True\"/>"
                                    "<Value Name=\"Mass\" Type=\"Float\" Value=\"900\"/>"
                                    "<Value Name=\"Mass\" Type=\"Float\" Value=\"800\"/>"
                                    "<Value Name=\"Extra\" Type=\"Int\" Value=\"1\"/>"
                                    "<Value Name=\"Model\" Type=\"XmlFilename\" Value=\"Cars/T2\"/>"
                                    "</Override>");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(overrides, nullptr);

    // The overrides come first and the base second. The result is a new element that carries the
    // tag of the base, and the caller owns it.
    const std::unique_ptr<enXmlElement> merged = mergeParamElement(overrides.get(), base.get());
    // Values are written anew and not copied as text: the override "900" comes out as "900.00000"
    // and a matrix "1" as "1.00".
    EXPECT_EQ(describeXml(merged.get()),
              "Car ["
              "Value Name='Mass' Type='Float' Value='900.00000', "
              "Value Name='Gears' Type='Int' Value='5', "
              "Value Name='Model' Type='XmlFilename' Value='Cars/T2', "
              "Value Name='Up' Type='Vector3' Value='0.00 1.00 0.00', "
              "Value Name='Pose' Type='Matrix' Row0='1.00 0.00 0.00 0.00' Row1='0.00 1.00 0.00 0.00' "
              "Row2='0.00 0.00 1.00 0.00' Row3='0.00 0.00 0.00 1.00', "
              "Value Name='Auto' Type='Bool' Value='True']");

    // A name the base holds twice stays twice, each taking the override: the
    // merged element reads as the base does.
    const auto twice = parseXml("<Car>"
                                "<Value Name=\"Gears\" Type=\"Int\" Value=\"5\"/>"
                                "<Value Name=\"Gears\" Type=\"Int\" Value=\"4\"/>"
                                "</Car>");
    ASSERT_NE(twice, nullptr);
    // Null stands for no overrides, so both values stay as they are, 5 and 4, in their order.
    EXPECT_EQ(describeXml(mergeParamElement(nullptr, twice.get()).get()),
              "Car [Value Name='Gears' Type='Int' Value='5', Value Name='Gears' Type='Int' Value='4']");
    // A single override is not used up by the first match; it changes both the 5 and the 4.
    const auto sixGears = parseXml("<Override><Value Name=\"Gears\" Type=\"Int\" Value=\"6\"/></Override>");
    EXPECT_EQ(describeXml(mergeParamElement(sixGears.get(), twice.get()).get()),
              "Car [Value Name='Gears' Type='Int' Value='6', Value Name='Gears' Type='Int' Value='6']");

    // Without overrides the base values come through; without a base, nothing.
    const std::unique_ptr<enXmlElement> plain = mergeParamElement(nullptr, base.get());
    // The same six as with overrides, because overrides change values but neither add nor remove
    // children.
    EXPECT_EQ(plain->countChildren(), 6);
    // The base decides which values exist, so without one the result is null even when there are
    // overrides.
    EXPECT_EQ(mergeParamElement(overrides.get(), nullptr), nullptr);
}
}
