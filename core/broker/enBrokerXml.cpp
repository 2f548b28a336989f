/*
 * Converts broker entries to XML elements and back, with the codec handling each single value.
 * Writing goes over the ids in order, filters the entries, and adds two flag attributes to each
 * value element. Reading tries one type after another until the codec accepts the element, stores
 * the value through the matching broker setter, then marks the entry. Reading a whole broker fills
 * a new one, which is dropped if any child fails.
 */
#include "core/broker/enBrokerXml.h"

#include "core/text/enLog.h"
#include "core/xml/enXmlScanner.h"
#include "core/broker/enXmlValueCodec.h"

#include <cstring>

namespace
{
constexpr std::int32_t kLoadedLevel = 0;

enName brokerTag()
{
    static const enName tag("Broker");
    return tag;
}

enName flagText(bool set)
{
    static const enName trueText("True");
    static const enName falseText("False");
    return set ? trueText : falseText;
}

// Tells whether the filter takes the entry. Emptiness is not tested here, so the caller has to
// skip empty entries itself.
bool isSelected(const enXmlData& entry, enName fileName, int filter)
{
    switch (filter)
    {
    case kSaveFilterFile:
        // The flag is needed as well as the file: an entry that names the right save file but has
        // its save flag clear stays out.
        return entry.getFlag(enXmlData::kSaveFlag) && enBroker::isSameSaveFile(entry.getSaveFile(), fileName);
    case kSaveFilterOptions:
        return entry.getFlag(enXmlData::kOptionsFlag);
    case kSaveFilterPlayerState:
        return entry.getFlag(enXmlData::kPlayerStateFlag);
    case kSaveFilterSaved:
        return entry.getFlag(enXmlData::kSaveFlag) && entry.getType() != enXmlData::kXmlFilename;
    default:
        return true;
    }
}

// Picks the codec's writer by the entry's type. The result is null for a type without a writer,
// and callers must expect that.
std::unique_ptr<enXmlElement> writeValue(enXmlValueCodec& codec, const enXmlData& entry)
{
    const enName path = entry.getName();
    switch (entry.getType())
    {
    case enXmlData::kBool: return codec.writeBool(path, entry.getBool());
    case enXmlData::kFloat: return codec.writeFloat(path, entry.getFloat());
    case enXmlData::kInt: return codec.writeInt(path, entry.getInt());
    case enXmlData::kMatrix: return codec.writeMatrix(path, entry.getMatrix());
    case enXmlData::kString: return codec.writeString(path, entry.getString());
    case enXmlData::kVector4: return codec.writeVector4(path, entry.getVector4());
    case enXmlData::kVector3: return codec.writeVector3(path, entry.getVector3());
    case enXmlData::kVector2: return codec.writeVector2(path, entry.getVector2());
    case enXmlData::kMarkerListName: return codec.writeMarkerListName(path, entry.getMarkerListName());
    case enXmlData::kStringList: return codec.writeStringList(path, entry.getStringList());
    case enXmlData::kXmlData: return codec.writeXmlData(path, entry.getXmlData());
    case enXmlData::kXmlFilename: return codec.writeXmlFilename(path, entry.getXmlFilename());
    default: return nullptr;
    }
}

// One attempt of the reader sequence: the value as type T, set into the
// broker by its setter of that type.
template <class T, class Read, class Set>
bool readAs(enXmlValueCodec& codec, const enXmlElement& element, enBroker& broker, enName& path, Read read, Set set)
{
    T value{};
    // The broker is touched only after the codec accepted the element, so a failed attempt leaves
    // it unchanged and the next type can be tried.
    if (!(codec.*read)(element, path, value))
        return false;
    (broker.*set)(path, std::move(value));
    return true;
}
}

std::unique_ptr<enXmlElement> brokerWriteXmlValue(const enXmlData& entry)
{
    enXmlValueCodec codec;
    std::unique_ptr<enXmlElement> element = writeValue(codec, entry);
    if (element == nullptr)
        return nullptr;
    // Both flags are written whether set or not, as "True" or "False".
    element->addAttribute(enName("SaveOptions"), flagText(entry.getFlag(enXmlData::kOptionsFlag)));
    element->addAttribute(enName("SavePlayerState"), flagText(entry.getFlag(enXmlData::kPlayerStateFlag)));
    return element;
}

std::unique_ptr<enXmlElement> brokerWriteXml(const enBroker& broker, enName fileName, int filter)
{
    auto root = std::make_unique<enXmlElement>(brokerTag());
    for (int id = 0; id < broker.getEntryCount(); ++id)
    {
        // The pointer can be followed without a test because findEntry gives null only for ids
        // outside the count; an id on a page never made yields an empty entry.
        const enXmlData& entry = *broker.findEntry(id);
        if (entry.isEmpty() || !isSelected(entry, fileName, filter))
            continue;
        // A path that reads back otherwise would load into another entry.
        const char* path = entry.getName().getText();
        if (path != nullptr && !enXmlScanner::readsBack(path))
        {
            // The precision limits the logged text to the readable part of the path, while the
            // byte count covers all of it.
            logPrintf("brokerWriteXml: Value left out, its path of %zu bytes would not read back: \"%.*s\"\n",
                      std::strlen(path), static_cast<int>(enXmlScanner::readableLength(path)), path);
            continue;
        }
        std::unique_ptr<enXmlElement> value = brokerWriteXmlValue(entry);
        // Empty entries were skipped above, so null means a value that could not be written. The
        // whole document is given up rather than returned with a gap.
        if (value == nullptr)
            return nullptr;
        root->appendChild(std::move(value));
    }
    return root;
}

bool brokerReadXmlValue(const enXmlElement& element, enBroker& broker, bool saveFlag, enName saveFile,
                        enName* readPath)
{
    using Codec = enXmlValueCodec;
    enXmlValueCodec codec;
    enName path;
    // The chain stops at the first type that reads, so at most one setter runs. Several attempts
    // share the type enName and differ only in the codec reader and broker setter, which must be
    // kept in matching pairs.
    const bool read =
        readAs<bool>(codec, element, broker, path, &Codec::readBool, &enBroker::setBool) ||
        readAs<float>(codec, element, broker, path, &Codec::readFloat, &enBroker::setFloat) ||
        readAs<std::int32_t>(codec, element, broker, path, &Codec::readInt, &enBroker::setInt) ||
        readAs<enName>(codec, element, broker, path, &Codec::readMarkerListName, &enBroker::setMarkerListName) ||
        readAs<enName>(codec, element, broker, path, &Codec::readXmlFilename, &enBroker::setXmlFilename) ||
        readAs<geF44m>(codec, element, broker, path, &Codec::readMatrix, &enBroker::setMatrix) ||
        readAs<enName>(codec, element, broker, path, &Codec::readString, &enBroker::setString) ||
        readAs<enStringList>(codec, element, broker, path, &Codec::readStringList, &enBroker::setStringList) ||
        readAs<geF2v>(codec, element, broker, path, &Codec::readVector2, &enBroker::setVector2) ||
        readAs<geF3v>(codec, element, broker, path, &Codec::readVector3, &enBroker::setVector3) ||
        readAs<geF4v>(codec, element, broker, path, &Codec::readVector4, &enBroker::setVector4) ||
        readAs<std::unique_ptr<enParams>>(codec, element, broker, path, &Codec::readXmlData, &enBroker::setXmlData);
    if (!read)
        return false;

    // The entry is fetched only now because the path is known only after a successful read.
    enXmlData& entry = *broker.getEntry(path);
    entry.setFlag(enXmlData::kSaveFlag, saveFlag);
    // The codec holds the two flags from the element it has just read, so the same codec object
    // must serve both the read and these calls. With saveFlag false, an element that says "True"
    // for both still leaves both flags clear.
    entry.setFlag(enXmlData::kOptionsFlag, saveFlag && codec.getSaveOptions());
    entry.setFlag(enXmlData::kPlayerStateFlag, saveFlag && codec.getSavePlayerState());
    entry.setLevel(kLoadedLevel);
    entry.setSaveFile(saveFile);
    if (readPath != nullptr)
        *readPath = path;
    return true;
}

std::unique_ptr<enBroker> brokerReadXml(const enXmlElement& element, enName fileName, bool saveFlag)
{
    if (element.getTag() != brokerTag())
        return nullptr;
    auto broker = std::make_unique<enBroker>();
    // If two children carry the same path, the later one replaces the earlier value, as both reach
    // the same entry. A "Broker" element without children gives an empty broker, not null.
    for (const enXmlElement* child = element.getFirstChild(); child != nullptr; child = child->getNextSibling())
    {
        if (!brokerReadXmlValue(*child, *broker, saveFlag, fileName))
            return nullptr;
    }
    return broker;
}
