#pragma once

#include "core/text/enName.h"
#include "core/broker/enParams.h"
#include "core/broker/enXmlData.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlScanner.h"

#include <cstdint>
#include <memory>

// Writes and reads the typed "Value" element: attributes "Name", "Type" and
// the value's text ("Value", or "Row0" to "Row3" for a matrix; a string list
// and a parameter set as child elements), optionally followed by
// "SaveOptions" and "SavePlayerState". Readers address attributes by position
// and keep the two flags of the last element that carried them.
// Writers never produce a text the reader refuses: a name or text that holds
// a double quote or a line feed, or is longer than 99 bytes, is cut with a
// log line, and components too large for two decimals are written in
// exponent form. A codec is cheap: make one where it is needed.
class enXmlValueCodec
{
public:
    std::unique_ptr<enXmlElement> writeBool(enName name, bool value);
    std::unique_ptr<enXmlElement> writeFloat(enName name, float value);
    std::unique_ptr<enXmlElement> writeInt(enName name, std::int32_t value);
    std::unique_ptr<enXmlElement> writeString(enName name, enName value);
    std::unique_ptr<enXmlElement> writeMarkerListName(enName name, enName value);
    std::unique_ptr<enXmlElement> writeXmlFilename(enName name, enName value);
    std::unique_ptr<enXmlElement> writeVector2(enName name, const geF2v& value);
    std::unique_ptr<enXmlElement> writeVector3(enName name, const geF3v& value);
    std::unique_ptr<enXmlElement> writeVector4(enName name, const geF4v& value);
    std::unique_ptr<enXmlElement> writeMatrix(enName name, const geF44m& value);
    // Without a list: the element without children.
    std::unique_ptr<enXmlElement> writeStringList(enName name, const enStringList* value);
    // Without a parameter set: no element at all.
    std::unique_ptr<enXmlElement> writeXmlData(enName name, const enParams* value);

    // Each gives the value's name and value when the element is a valid
    // "Value" element of its type; the outputs may be written on failure.
    bool readBool(const enXmlElement& element, enName& name, bool& value);
    bool readFloat(const enXmlElement& element, enName& name, float& value);
    bool readInt(const enXmlElement& element, enName& name, std::int32_t& value);
    bool readString(const enXmlElement& element, enName& name, enName& value);
    bool readMarkerListName(const enXmlElement& element, enName& name, enName& value);
    bool readXmlFilename(const enXmlElement& element, enName& name, enName& value);
    bool readVector2(const enXmlElement& element, enName& name, geF2v& value);
    bool readVector3(const enXmlElement& element, enName& name, geF3v& value);
    bool readVector4(const enXmlElement& element, enName& name, geF4v& value);
    bool readMatrix(const enXmlElement& element, enName& name, geF44m& value);
    bool readStringList(const enXmlElement& element, enName& name, enStringList& value);
    // Rebuilds the parameter set by the prototype registered under the class
    // name; fails when none is.
    bool readXmlData(const enXmlElement& element, enName& name, std::unique_ptr<enParams>& value);

    // "SaveOptions" and "SavePlayerState" of the last element read that
    // carried them (exactly "True" counts); false until then.
    bool getSaveOptions() const { return m_saveOptions; }
    bool getSavePlayerState() const { return m_savePlayerState; }

    // The text as a name that reads back as written: itself, or cut before
    // its first double quote or line feed and to 99 bytes, with a log line.
    // For every text from data that a writer puts in an attribute.
    enName readable(enName text);

private:
    std::unique_ptr<enXmlElement> startElement(enName name, std::int32_t type);
    std::unique_ptr<enXmlElement> writeText(enName name, std::int32_t type, enName value);
    std::unique_ptr<enXmlElement> writeNumbers(enName name, std::int32_t type, const float* values, int count);
    // The numbers as one text, "%.2f" each (or the given format), apart by blanks.
    enName formatNumbers(const float* values, int count, const char* format);
    bool printNumbers(const float* values, int count, const char* format);
    enName readable(const char* text);
    enName cut(const char* text);

    // Checks tag, attribute count, "Name", "Type" and (where the type has
    // one) "Value", then takes the flags; gives the value's name.
    bool readHeader(const enXmlElement& element, std::int32_t type, enName& name);
    bool readNumbers(const enXmlElement& element, std::int32_t type, enName& name, float* values, int count);
    bool readText(const enXmlElement& element, std::int32_t type, enName& name, enName& value);

    char m_buffer[enXmlScanner::kTokenSize] = {};
    bool m_saveOptions = false;
    bool m_savePlayerState = false;
};
