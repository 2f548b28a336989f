/*
 * Prints an element tree as indented XML through the log's printf, and can catch the same output
 * in memory as text. The recursion takes no output argument: the XML goes wherever the log's
 * global sink points. Making text therefore means swapping the sink and the line-ending flag,
 * running the writer, and putting both back.
 */
#include "core/enXmlWriter.h"

#include "core/enLog.h"
#include "core/enMemoryWriter.h"
#include "core/enXmlElement.h"

#include <cstring>

namespace
{
constexpr std::size_t kInitialTextSize = 8192;

const char* textOf(enName name)
{
    const char* text = name.getText();
    return text != nullptr ? text : "";
}
}

void xmlWriteElement(const enXmlElement& element)
{
    logPrintf("<%s", textOf(element.getTag()));
    for (int i = 0; i < element.getAttributeCount(); ++i)
    {
        const enXmlAttribute& attribute = element.getAttribute(i);
        logPrintf(" %s=\"%s\"", textOf(attribute.name), textOf(attribute.value));
    }

    const enXmlElement* child = element.getFirstChild();
    // An element without children closes itself. Otherwise the end tag is printed once indent is
    // back at the value the start tag had.
    if (child == nullptr)
    {
        logPrintf("/>\n");
        return;
    }

    logPrintf(">\n");
    ++enLog::indent;
    for (; child != nullptr; child = child->getNextSibling())
        xmlWriteElement(*child);
    --enLog::indent;
    logPrintf("</%s>\n", textOf(element.getTag()));
}

bool xmlToText(const enXmlElement& element, std::unique_ptr<char[]>& text, std::size_t& length,
               std::size_t lengthLimit)
{
    enMemoryWriter writer(kInitialTextSize, lengthLimit);
    enWriter* const previousSink = enLog::swapSink(&writer);
    const bool previousCrlf = enLog::crlf;
    enLog::crlf = true;

    xmlWriteElement(element);

    enLog::setSink(previousSink);
    enLog::crlf = previousCrlf;

    // A text with a piece missing would save a file that no longer loads.
    if (writer.getData() == nullptr || writer.hasDropped())
        return false;
    // Only reached on success, so a false return leaves text and length untouched. No terminator
    // is added: callers must go by length.
    length = writer.getLength();
    text = std::make_unique_for_overwrite<char[]>(length);
    std::memcpy(text.get(), writer.getData(), length);
    return true;
}
