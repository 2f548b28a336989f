/*
 * Moves four strings to and from an XML element through enParamNode, each under its own key.
 * writeParams and readValues must use the same keys; readParams is readValues with the result
 * ignored. create gives a set with the constructor's texts, while clone carries over the current
 * ones.
 */
#include "framework/debug/xmlDataTest2.h"

#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

xmlDataTest2::xmlDataTest2()
    : enParams(enName(kClassName)), szTestA("Test String1"), szTestB("Test String2"), szTestC("Test String3"),
      szTestD("Test String4")
{
}

std::unique_ptr<enParams> xmlDataTest2::create() const
{
    return std::make_unique<xmlDataTest2>();
}

std::unique_ptr<enParams> xmlDataTest2::clone() const
{
    return std::make_unique<xmlDataTest2>(*this);
}

std::unique_ptr<enXmlElement> xmlDataTest2::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(getClassName());
    enParamNode node(element.get());
    node.setString("szTestA", szTestA);
    node.setString("szTestB", szTestB);
    node.setString("szTestC", szTestC);
    node.setString("szTestD", szTestD);
    return element;
}

void xmlDataTest2::readParams(const enXmlElement* element)
{
    readValues(element);
}

bool xmlDataTest2::readValues(const enXmlElement* element)
{
    const enParamNode node(element);
    node.getString("szTestA", szTestA);
    node.getString("szTestB", szTestB);
    node.getString("szTestC", szTestC);
    // Only this result reaches the caller; a missing "szTestA" to "szTestC" goes unreported.
    return node.getString("szTestD", szTestD);
}
