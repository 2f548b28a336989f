/*
 * Moves five values of different types to and from an XML element through enParamNode. writeParams
 * builds an element tagged with the class name, and readParams hands over to readValues, which
 * looks the values up by the same keys, so a key changed on one side must change on the other.
 */
#include "framework/debug/xmlDataTest1.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

xmlDataTest1::xmlDataTest1() : enParams(enName(kClassName)), szTest("Test String")
{
}

std::unique_ptr<enParams> xmlDataTest1::create() const
{
    return std::make_unique<xmlDataTest1>();
}

std::unique_ptr<enParams> xmlDataTest1::clone() const
{
    return std::make_unique<xmlDataTest1>(*this);
}

std::unique_ptr<enXmlElement> xmlDataTest1::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    node.setMatrix("mTest", mTest);
    node.setVector4("v4Test", v4Test);
    node.setFloat("fTest", fTest);
    node.setString("szTest", szTest);
    node.setBool("bTest", bTest);
    return element;
}

void xmlDataTest1::readParams(const enXmlElement* element)
{
    readValues(element);
}

bool xmlDataTest1::readValues(const enXmlElement* element)
{
    const enParamNode node(element);
    node.getFloat("fTest", fTest);
    node.getBool("bTest", bTest);
    node.getMatrix("mTest", mTest);
    node.getString("szTest", szTest);
    // The results of the four reads before this one are dropped, so a missing "fTest" goes
    // unreported.
    return node.getVector4("v4Test", v4Test);
}
