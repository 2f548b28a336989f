// The two test parameter sets: their defaults, the orders in which they
// write and read their values, and a trip through a broker XmlData value.

#include "framework/debug/xmlDataTest1.h"
#include "framework/debug/xmlDataTest2.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/broker/enXmlDataList.h"
#include "core/xml/enXmlElement.h"
#include "core/broker/enXmlValueCodec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Collects the names of an element's values in document order. It takes the first attribute of
// each child as the name, so it depends on the codec writing the name before any other attribute.
std::vector<std::string> valueNames(const enXmlElement& element)
{
    std::vector<std::string> names;
    for (const enXmlElement* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling())
        names.emplace_back(child->getAttribute(0).value.getText());
    return names;
}

std::string text(enName name)
{
    return name.getText() != nullptr ? name.getText() : "<none>";
}
}

TEST(xmlDataTest, DefaultsAndTheOrderOfTheWrittenValues)
{
    const xmlDataTest1 first;
    // Exact comparison is fine here, as the value comes from a literal and no arithmetic touches
    // it.
    EXPECT_EQ(first.fTest, 1.234f);
    EXPECT_TRUE(first.bTest);
    EXPECT_EQ(first.mTest, geF44m::identity);
    EXPECT_EQ(first.v4Test, geF4v(1, 2, 3, 4));
    EXPECT_EQ(text(first.szTest), "Test String");
    const std::unique_ptr<enXmlElement> written1 = first.writeParams();
    EXPECT_EQ(text(written1->getTag()), "xmlDataTest1");
    // The vectors are compared in order, so moving a value within writeParams fails here even if
    // all five are still written.
    EXPECT_EQ(valueNames(*written1), std::vector<std::string>({"mTest", "v4Test", "fTest", "szTest", "bTest"}));

    const xmlDataTest2 second;
    EXPECT_EQ(text(second.szTestA), "Test String1");
    EXPECT_EQ(text(second.szTestD), "Test String4");
    const std::unique_ptr<enXmlElement> written2 = second.writeParams();
    EXPECT_EQ(valueNames(*written2), std::vector<std::string>({"szTestA", "szTestB", "szTestC", "szTestD"}));
}

TEST(xmlDataTest, ReadingReportsTheLastValueOnly)
{
    enXmlValueCodec codec;
    // Built by hand with two of the five values; mTest, szTest and bTest are missing.
    enXmlElement element(enName("xmlDataTest1"));
    element.appendChild(codec.writeFloat(enName("fTest"), 9.5f));
    element.appendChild(codec.writeVector4(enName("v4Test"), geF4v(5, 6, 7, 8)));
    xmlDataTest1 first;
    // The result reports only the value read last, so true does not mean that the three missing
    // ones were found.
    EXPECT_TRUE(first.readValues(&element)) << "v4Test, read last, is there";
    EXPECT_EQ(first.fTest, 9.5f);
    // The constructor set bTest to true. Reading overwrites it even when the value is missing, so
    // the set's own default does not survive.
    EXPECT_FALSE(first.bTest) << "a missing value reads as its type's default";
    EXPECT_EQ(first.v4Test, geF4v(5, 6, 7, 8));

    enXmlElement onlyA(enName("xmlDataTest2"));
    onlyA.appendChild(codec.writeString(enName("szTestA"), enName("A")));
    xmlDataTest2 second;
    EXPECT_FALSE(second.readValues(&onlyA)) << "szTestD, read last, is missing";
    EXPECT_EQ(text(second.szTestA), "A");
    // With szTestD present the read succeeds, although szTestB and szTestC are still missing.
    onlyA.appendChild(codec.writeString(enName("szTestD"), enName("D")));
    EXPECT_TRUE(second.readValues(&onlyA));
}

TEST(xmlDataTest, BothTravelThroughBrokerValuesAndCopyEveryParameter)
{
    enXmlDataList& registry = enXmlDataList::instance();
    // The registry is shared by the whole process, so the test starts from an empty one.
    registry.clear();
    // Both classes must be registered before brokerReadXml, which could not make the sets from
    // their XML otherwise.
    registry.add(std::make_unique<xmlDataTest1>());
    registry.add(std::make_unique<xmlDataTest2>());

    enBroker source;
    auto first = std::make_unique<xmlDataTest1>();
    // Four values differ from their defaults, so a copy that was merely constructed anew cannot
    // pass; v4Test stays as it was to show that untouched values travel too.
    first->fTest = 2.5f;
    first->bTest = false;
    first->mTest.m[3][1] = 4.0f;
    first->szTest = enName("Changed");
    auto second = std::make_unique<xmlDataTest2>();
    second->szTestC = enName("C");
    // Has to be taken before the std::move below, which leaves first empty.
    const std::unique_ptr<enParams> copy = first->clone();
    source.setXmlData(enName("Test/One"), std::move(first));
    source.setXmlData(enName("Test/Two"), std::move(second));

    const std::unique_ptr<enXmlElement> element = brokerWriteXml(source, enName(), kSaveFilterAll);
    ASSERT_NE(element, nullptr);
    const std::unique_ptr<enBroker> read = brokerReadXml(*element, enName("Game"), true);
    // Cleared ahead of the remaining assertions, as a failing ASSERT leaves the test at once.
    registry.clear();
    ASSERT_NE(read, nullptr);
    const enParams* readBack = read->getXmlData(enName("Test/One"));
    // The set read back from XML and the direct clone must both match the changed original, so
    // they share one list of checks.
    for (const enParams* params : {readBack, static_cast<const enParams*>(copy.get())})
    {
        const auto* one = dynamic_cast<const xmlDataTest1*>(params);
        // The cast gives null for a set of another class and for a missing entry alike, so this
        // check covers both.
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(one->fTest, 2.5f);
        EXPECT_FALSE(one->bTest);
        EXPECT_EQ(one->mTest.m[3][1], 4.0f);
        EXPECT_EQ(text(one->szTest), "Changed");
        EXPECT_EQ(one->v4Test, geF4v(1, 2, 3, 4));
    }
    const auto* two = dynamic_cast<const xmlDataTest2*>(read->getXmlData(enName("Test/Two")));
    // Stops before the pointer is used if the second entry was lost or came back as another class.
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(text(two->szTestC), "C");
    EXPECT_EQ(text(two->szTestD), "Test String4");
}
