/*
 * Turns typed values into "Value" elements and back. Writers start with startElement, which puts
 * down name and type, then add the value as text, cut or reformatted where the scanner could not
 * read it back. Readers first let readHeader check the element's exact shape, then parse the
 * value, and return false on a mismatch. Number formatting and cutting share m_buffer, and
 * readHeader leaves the save flags in the codec, so one codec must not serve two threads at once.
 */
#include "core/broker/enXmlValueCodec.h"

#include "core/text/enLog.h"
#include "core/broker/enXmlDataList.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace
{
constexpr int kRowCount = 4;
// Attribute counts without the save flags. Flags come as a pair, so a scalar has 3 or 5
// attributes, a matrix 6 or 8 and a string list 2 or 4.
constexpr int kScalarAttributes = 3;     // Name, Type, Value
constexpr int kMatrixAttributes = 6;     // Name, Type, Row0 to Row3
constexpr int kStringListAttributes = 2; // Name, Type
constexpr int kFlagAttributes = 2;       // SaveOptions, SavePlayerState
constexpr int kListItemAttributes = 2;   // Type, Value
// Writing rounds: a Float 0.1234567 becomes "0.12346", and a vector component 0.126 becomes
// "0.13", so a value read back can differ from the one written.
constexpr const char* kFloatFormat = "%.5f";
constexpr const char* kComponentFormat = "%.2f";
// Nine significant digits give a float back exactly and stay within
// 15 characters, so four components always fit the 99 bytes.
constexpr const char* kWideComponentFormat = "%.9g";
// The longest text, the lowest float under "%.5f", takes 46 characters: a sign, 39 digits, the
// point and 5 decimals. A longer format needs a larger size, since printNumbers copies by the
// length snprintf reports, even when the text was truncated.
constexpr int kComponentTextSize = 64;

// The words the codec compares and writes, interned once.
struct Words
{
    enName value{"Value"};
    enName name{"Name"};
    enName type{"Type"};
    enName saveOptions{"SaveOptions"};
    enName savePlayerState{"SavePlayerState"};
    enName trueText{"True"};
    enName falseText{"False"};
    enName rows[kRowCount] = {enName("Row0"), enName("Row1"), enName("Row2"), enName("Row3")};
    // Indexed by type code; kEmpty has no name here and must not be used as an index.
    enName typeNames[enXmlData::kEmpty];

    Words()
    {
        for (std::int32_t type = 0; type < enXmlData::kEmpty; ++type)
            typeNames[type] = enName(enXmlData::typeName(type));
    }
};

const Words& words()
{
    static const Words shared;
    return shared;
}

int shortAttributeCount(std::int32_t type)
{
    // This count is also the index of the first flag attribute, which readHeader uses.
    if (type == enXmlData::kMatrix)
        return kMatrixAttributes;
    if (type == enXmlData::kStringList)
        return kStringListAttributes;
    return kScalarAttributes;
}

bool hasValueAttribute(std::int32_t type)
{
    // A matrix keeps its numbers in the row attributes, and a string list keeps its texts in child
    // elements.
    return type != enXmlData::kMatrix && type != enXmlData::kStringList;
}

const char* xmlValueCodecTextOf(enName name)
{
    // strtof, strtoll and the list's strings need a real text, so null becomes an empty one.
    const char* text = name.getText();
    return text != nullptr ? text : "";
}

// As "%f %f ...": each number may follow blanks; what follows the last is ignored.
bool parseFloats(const char* text, float* values, int count)
{
    for (int i = 0; i < count; ++i)
    {
        char* end = nullptr;
        // Stored before the check, so a failure leaves 0 in this place and the earlier numbers in
        // theirs. "1 2.5" read for three gives 1, 2.5, 0 and false; "1,2" read for two fails at
        // the comma.
        values[i] = std::strtof(text, &end);
        if (end == text)
            return false;
        text = end;
    }
    return true;
}

// As "%d", but a number beyond 32 bits is clamped rather than undefined.
bool parseInt(const char* text, std::int32_t& value)
{
    char* end = nullptr;
    // Parsed as long long, because long has only 32 bits on some platforms. "3000000000" becomes
    // 2147483647, and "12.7" gives 12, as the rest is ignored.
    const long long parsed = std::strtoll(text, &end, 10);
    if (end == text)
        return false;
    constexpr long long kLow = std::numeric_limits<std::int32_t>::min();
    constexpr long long kHigh = std::numeric_limits<std::int32_t>::max();
    value = static_cast<std::int32_t>(parsed < kLow ? kLow : parsed > kHigh ? kHigh : parsed);
    return true;
}
}

// ---------------------------------------------------------------- writing

std::unique_ptr<enXmlElement> enXmlValueCodec::startElement(enName name, std::int32_t type)
{
    const Words& w = words();
    auto element = std::make_unique<enXmlElement>(w.value);
    // Name must come first and Type second: readHeader finds them by position, not by searching.
    element->addAttribute(w.name, readable(name));
    element->addAttribute(w.type, w.typeNames[type]);
    return element;
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeText(enName name, std::int32_t type, enName value)
{
    std::unique_ptr<enXmlElement> element = startElement(name, type);
    // startElement has to be done by now, since cutting a long name in it uses m_buffer as well.
    element->addAttribute(words().value, readable(value));
    return element;
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeNumbers(enName name, std::int32_t type, const float* values, int count)
{
    std::unique_ptr<enXmlElement> element = startElement(name, type);
    element->addAttribute(words().value, formatNumbers(values, count, kComponentFormat));
    return element;
}

bool enXmlValueCodec::printNumbers(const float* values, int count, const char* format)
{
    std::size_t used = 0;
    for (int i = 0; i < count; ++i)
    {
        char piece[kComponentTextSize];
        const int length = std::snprintf(piece, sizeof piece, format, static_cast<double>(values[i]));
        const std::size_t separator = i > 0 ? 1 : 0;
        // The separator counts towards the limit. Four components of 1e30 take 34 characters each
        // under "%.2f": two make 69, and the third would make 104, over the 99 allowed. On false
        // m_buffer holds an unfinished text without its end mark.
        if (length < 0 || used + separator + static_cast<std::size_t>(length) > enXmlScanner::kMaxTokenLength)
            return false;
        if (separator != 0)
            m_buffer[used++] = ' ';
        std::memcpy(m_buffer + used, piece, static_cast<std::size_t>(length));
        used += static_cast<std::size_t>(length);
    }
    // The index can equal kMaxTokenLength, so m_buffer needs at least one byte more than that.
    m_buffer[used] = '\0';
    return true;
}

enName enXmlValueCodec::formatNumbers(const float* values, int count, const char* format)
{
    if (!printNumbers(values, count, format))
    {
        // Starts again from the front of m_buffer. The result needs no check: four numbers of 15
        // characters and three blanks make 63.
        printNumbers(values, count, kWideComponentFormat);
        logPrintf("enXmlValueCodec: Numbers too long for the file, written as \"%s\"\n", m_buffer);
    }
    return enName(m_buffer);
}

enName enXmlValueCodec::readable(enName text)
{
    const char* whole = text.getText();
    // The || binds before the ?:, so a null text is returned as it is and reaches neither
    // readsBack nor cut.
    return whole == nullptr || enXmlScanner::readsBack(whole) ? text : cut(whole);
}

enName enXmlValueCodec::readable(const char* text)
{
    if (text == nullptr)
        text = "";
    return enXmlScanner::readsBack(text) ? enName(text) : cut(text);
}

enName enXmlValueCodec::cut(const char* text)
{
    const std::size_t length = enXmlScanner::readableLength(text);
    // Relies on readableLength staying below the size of m_buffer, and on text lying outside it,
    // as memcpy allows no overlap.
    std::memcpy(m_buffer, text, length);
    m_buffer[length] = '\0';
    logPrintf("enXmlValueCodec: Text of %zu bytes cut to \"%s\" to be readable\n", std::strlen(text), m_buffer);
    return enName(m_buffer);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeBool(enName name, bool value)
{
    return writeText(name, enXmlData::kBool, value ? words().trueText : words().falseText);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeFloat(enName name, float value)
{
    std::unique_ptr<enXmlElement> element = startElement(name, enXmlData::kFloat);
    element->addAttribute(words().value, formatNumbers(&value, 1, kFloatFormat));
    return element;
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeInt(enName name, std::int32_t value)
{
    std::snprintf(m_buffer, sizeof m_buffer, "%d", static_cast<int>(value));
    // The enName is made from m_buffer before writeText runs, which may reuse the buffer to cut
    // the parameter's name.
    return writeText(name, enXmlData::kInt, enName(m_buffer));
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeString(enName name, enName value)
{
    return writeText(name, enXmlData::kString, value);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeMarkerListName(enName name, enName value)
{
    return writeText(name, enXmlData::kMarkerListName, value);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeXmlFilename(enName name, enName value)
{
    return writeText(name, enXmlData::kXmlFilename, value);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeVector2(enName name, const geF2v& value)
{
    // printNumbers wants the components side by side in x, y order, the order in which readVector2
    // takes them back.
    const float values[] = {value.x, value.y};
    return writeNumbers(name, enXmlData::kVector2, values, 2);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeVector3(enName name, const geF3v& value)
{
    const float values[] = {value.x, value.y, value.z};
    return writeNumbers(name, enXmlData::kVector3, values, 3);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeVector4(enName name, const geF4v& value)
{
    const float values[] = {value.x, value.y, value.z, value.w};
    return writeNumbers(name, enXmlData::kVector4, values, 4);
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeMatrix(enName name, const geF44m& value)
{
    std::unique_ptr<enXmlElement> element = startElement(name, enXmlData::kMatrix);
    // The length limit applies to each row alone, so one row can fall back to the wide format
    // while the others keep two decimals.
    for (int row = 0; row < kRowCount; ++row)
        element->addAttribute(words().rows[row], formatNumbers(value.m[row], 4, kComponentFormat));
    return element;
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeStringList(enName name, const enStringList* value)
{
    const Words& w = words();
    std::unique_ptr<enXmlElement> element = startElement(name, enXmlData::kStringList);
    // A null list is written like an empty one, and both read back as empty.
    if (value == nullptr)
        return element;
    for (const enString& text : *value)
    {
        // List items carry no Name, only Type and then Value, which is the shape readStringList
        // checks for.
        enXmlElement* item = element->appendChild(std::make_unique<enXmlElement>(w.value));
        item->addAttribute(w.type, w.typeNames[enXmlData::kString]);
        item->addAttribute(w.value, readable(text.getText()));
    }
    return element;
}

std::unique_ptr<enXmlElement> enXmlValueCodec::writeXmlData(enName name, const enParams* value)
{
    // No element at all, unlike a null string list, so the caller must be ready for null.
    if (value == nullptr)
        return nullptr;
    // The Value attribute holds the class name, by which readXmlData finds the prototype to
    // rebuild the set.
    std::unique_ptr<enXmlElement> element = writeText(name, enXmlData::kXmlData, value->getClassName());
    // A class that keeps the base's writeParams gets an element without children; on reading, its
    // readParams is then given null.
    if (std::unique_ptr<enXmlElement> params = value->writeParams())
        element->appendChild(std::move(params));
    return element;
}

// ---------------------------------------------------------------- reading

bool enXmlValueCodec::readHeader(const enXmlElement& element, std::int32_t type, enName& name)
{
    const Words& w = words();
    const int shortCount = shortAttributeCount(type);
    const int count = element.getAttributeCount();
    // The count must fit exactly: a scalar with 4 attributes is refused. Checking it first also
    // keeps every index used below in range.
    if (element.getTag() != w.value || (count != shortCount && count != shortCount + kFlagAttributes))
        return false;
    if (element.getAttribute(0).name != w.name || element.getAttribute(1).name != w.type ||
        element.getAttribute(1).value != w.typeNames[type])
        return false;
    if (hasValueAttribute(type) && element.getAttribute(2).name != w.value)
        return false;

    // Taken before the value is parsed; absent or misnamed flags keep theirs.
    if (count > shortCount)
    {
        // A codec used for several elements carries the flags of one over to the next that has
        // none, unless they are reset in between. They also stay changed when the value then fails
        // to parse.
        const enXmlAttribute& options = element.getAttribute(shortCount);
        if (options.name == w.saveOptions)
            m_saveOptions = options.value == w.trueText;
        const enXmlAttribute& playerState = element.getAttribute(shortCount + 1);
        if (playerState.name == w.savePlayerState)
            m_savePlayerState = playerState.value == w.trueText;
    }
    // Set before the value is parsed, so a reader that returns false may still have changed the
    // caller's name.
    name = element.getAttribute(0).value;
    return true;
}

bool enXmlValueCodec::readText(const enXmlElement& element, std::int32_t type, enName& name, enName& value)
{
    if (!readHeader(element, type, name))
        return false;
    // Index 2 is known to be Value only for types with a value attribute, so a matrix or string
    // list must not be read this way.
    value = element.getAttribute(2).value;
    return true;
}

bool enXmlValueCodec::readNumbers(const enXmlElement& element, std::int32_t type, enName& name, float* values, int count)
{
    return readHeader(element, type, name) && parseFloats(xmlValueCodecTextOf(element.getAttribute(2).value), values, count);
}

bool enXmlValueCodec::readBool(const enXmlElement& element, enName& name, bool& value)
{
    enName text;
    if (!readText(element, enXmlData::kBool, name, text))
        return false;
    // Any other text is a valid false rather than a failure: "1" reads as false.
    value = text == words().trueText;
    return true;
}

bool enXmlValueCodec::readFloat(const enXmlElement& element, enName& name, float& value)
{
    // Parses straight into the caller's variable, which becomes 0 when the header fits but the
    // text is no number.
    return readNumbers(element, enXmlData::kFloat, name, &value, 1);
}

bool enXmlValueCodec::readInt(const enXmlElement& element, enName& name, std::int32_t& value)
{
    enName text;
    return readText(element, enXmlData::kInt, name, text) && parseInt(xmlValueCodecTextOf(text), value);
}

bool enXmlValueCodec::readString(const enXmlElement& element, enName& name, enName& value)
{
    return readText(element, enXmlData::kString, name, value);
}

bool enXmlValueCodec::readMarkerListName(const enXmlElement& element, enName& name, enName& value)
{
    return readText(element, enXmlData::kMarkerListName, name, value);
}

bool enXmlValueCodec::readXmlFilename(const enXmlElement& element, enName& name, enName& value)
{
    return readText(element, enXmlData::kXmlFilename, name, value);
}

bool enXmlValueCodec::readVector2(const enXmlElement& element, enName& name, geF2v& value)
{
    // Parsed into a local array, so a vector with too few numbers leaves the caller's value
    // untouched.
    float values[2];
    if (!readNumbers(element, enXmlData::kVector2, name, values, 2))
        return false;
    value = {values[0], values[1]};
    return true;
}

bool enXmlValueCodec::readVector3(const enXmlElement& element, enName& name, geF3v& value)
{
    float values[3];
    if (!readNumbers(element, enXmlData::kVector3, name, values, 3))
        return false;
    value = {values[0], values[1], values[2]};
    return true;
}

bool enXmlValueCodec::readVector4(const enXmlElement& element, enName& name, geF4v& value)
{
    float values[4];
    if (!readNumbers(element, enXmlData::kVector4, name, values, 4))
        return false;
    value = {values[0], values[1], values[2], values[3]};
    return true;
}

bool enXmlValueCodec::readMatrix(const enXmlElement& element, enName& name, geF44m& value)
{
    if (!readHeader(element, enXmlData::kMatrix, name))
        return false;
    for (int row = 0; row < kRowCount; ++row)
    {
        const enXmlAttribute& attribute = element.getAttribute(2 + row);
        // Rows go straight into the caller's matrix: if Row2 is bad, rows 0 and 1 are already
        // overwritten when this returns false.
        if (attribute.name != words().rows[row] || !parseFloats(xmlValueCodecTextOf(attribute.value), value.m[row], 4))
            return false;
    }
    return true;
}

bool enXmlValueCodec::readStringList(const enXmlElement& element, enName& name, enStringList& value)
{
    const Words& w = words();
    // Cleared before any check, so the caller has an empty list after every failure.
    value.clear();
    if (!readHeader(element, enXmlData::kStringList, name))
        return false;

    // Collected apart, because one malformed item rejects the whole list and the items before it
    // must not get through.
    enStringList list;
    for (const enXmlElement* item = element.getFirstChild(); item != nullptr; item = item->getNextSibling())
    {
        if (item->getTag() != w.value || item->getAttributeCount() != kListItemAttributes ||
            item->getAttribute(0).name != w.type || item->getAttribute(0).value != w.typeNames[enXmlData::kString] ||
            item->getAttribute(1).name != w.value)
            return false;
        list.emplace_back(xmlValueCodecTextOf(item->getAttribute(1).value));
    }
    value = std::move(list);
    return true;
}

bool enXmlValueCodec::readXmlData(const enXmlElement& element, enName& name, std::unique_ptr<enParams>& value)
{
    enName className;
    if (!readText(element, enXmlData::kXmlData, name, className))
        return false;
    const enParams* prototype = enXmlDataList::instance().find(className);
    // The class must have been registered before its data is read; for an unknown one the caller's
    // value stays as it was.
    if (prototype == nullptr)
        return false;
    value = prototype->create();
    if (value == nullptr)
        return false;
    // Only the first child is handed over, and it is null when there is none. The read counts as a
    // success whatever readParams makes of it.
    value->readParams(element.getFirstChild());
    return true;
}
