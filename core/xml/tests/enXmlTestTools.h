/*
 * Wraps parser and writer for tests and turns a tree into one comparable line. The helpers return
 * owned objects or strings, so a test keeps no parser or buffer alive itself.
 */
#pragma once

#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"

#include <memory>
#include <string>
#include <string_view>

// For tests: documents from and to std::string, and a one-line description of
// a tree (tags, attributes in order, children in order) to compare trees with
// readable failures.

inline std::unique_ptr<enXmlElement> parseXml(std::string_view text, int* line = nullptr)
{
    enXmlParser parser;
    std::unique_ptr<enXmlElement> root = parser.parse(text.data(), text.size());
    // Read after the parse and also when it failed, since the line of a failure is what tests ask
    // for.
    if (line != nullptr)
        *line = parser.getLine();
    return root;
}

inline std::string xmlText(const enXmlElement& element)
{
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    // A failure becomes a readable string, so a comparison fails with a clear message instead of
    // reading a missing block.
    if (!xmlToText(element, text, length))
        return "<xmlToText failed>";
    // The block has no terminating zero, so the length must be passed.
    return std::string(text.get(), length);
}

// Recurses once per level and escapes nothing, so it serves comparison, not reading back. Example:
// "r [b, c x='1' [d]]".
inline std::string describeXml(const enXmlElement* element)
{
    if (element == nullptr)
        return "null";
    std::string out = element->getTag().getText();
    for (int i = 0; i < element->getAttributeCount(); ++i)
    {
        const enXmlAttribute& attribute = element->getAttribute(i);
        out += ' ';
        out += attribute.name.getText();
        out += "='";
        out += attribute.value.getText();
        out += '\'';
    }
    if (element->getFirstChild() != nullptr)
    {
        out += " [";
        for (const enXmlElement* child = element->getFirstChild(); child != nullptr; child = child->getNextSibling())
        {
            out += describeXml(child);
            if (child->getNextSibling() != nullptr)
                out += ", ";
        }
        out += ']';
    }
    return out;
}

inline std::unique_ptr<enXmlElement> makeElement(const char* tag)
{
    // The element is made on the heap and the caller owns it until it is appended to a parent.
    return std::make_unique<enXmlElement>(enName(tag));
}
