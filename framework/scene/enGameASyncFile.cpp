#include "framework/scene/enGameASyncFile.h"

#include "core/broker/enBroker.h"
#include "core/broker/enBrokerXml.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/services/enServiceSlot.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"
#include "framework/scene/enGameFileManager.h"
#include "framework/scene/enSavedTypes.h"
#include "framework/scene/enSceneListenerList.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/scene/enWorldReset.h"

#include <cstdint>
#include <string>

namespace
{
constexpr const char* kGameASyncFileRootTag = "Game";
constexpr const char* kBrokerTag = "Broker";
constexpr const char* kParticlesTag = "ParticleRecords";
constexpr const char* kBadText = enSceneListenerList::kBadText;
constexpr const char* kNotAGame = enSceneListenerList::kNotAGame;
constexpr const char* kBackupSuffix = "#"; // what every save keeps of the file it replaces

// The key's declared type: the game's table of saved keys first, then the
// type the broker holds for it already; kEmpty when neither knows the key.
enXmlData::Type declaredType(const enXmlData& value)
{
    if (const enSavedTypes* saved = enServiceSlot<enSavedTypes>::instance().get())
    {
        const enXmlData::Type type = saved->declaredType(value.getName());
        if (type != enXmlData::kEmpty)
            return type;
    }
    const enXmlData* known = enBroker::instance().findEntry(value.getName().getId());
    return known != nullptr ? static_cast<enXmlData::Type>(known->getType()) : enXmlData::kEmpty;
}

// A value of another type than its key's declared one is no value the game
// can use (an Int read as a String reads 0): the declared type wins, and the
// file's value is dropped with a log line.
bool hasDeclaredType(const enXmlData& value, enName group)
{
    const enXmlData::Type declared = declaredType(value);
    if (declared == enXmlData::kEmpty || declared == value.getType())
        return true;
    logPrintf("enGameASyncFile: '%s' of '%s' has the type %s where %s is declared - skipped\n",
              value.getName().textOrEmpty(), group.textOrEmpty(), enXmlData::typeName(value.getType()),
              enXmlData::typeName(declared));
    return false;
}

// A merged group (the options, the player state) is a file the player's
// own runs wrote and may have been damaged since: every value that reads
// with its declared type is kept, and each other one is skipped with a log
// line, in the file's order.
std::unique_ptr<enBroker> readEachValue(const enXmlElement& section, enName group)
{
    auto values = std::make_unique<enBroker>();
    std::int32_t index = 0;
    for (const enXmlElement* child = section.getFirstChild(); child != nullptr; child = child->getNextSibling(), ++index)
    {
        enName name;
        if (!brokerReadXmlValue(*child, *values, true, group, &name))
        {
            logPrintf("enGameASyncFile: Value %d of '%s' cannot be read - skipped\n", index, group.textOrEmpty());
            continue;
        }
        if (!hasDeclaredType(*values->getEntry(name), group))
            values->clearEntry(name);
    }
    return values;
}

// A full load replaces the broker with the file's values, refused whole when
// one does not read; any other merges the values that read.
bool readBroker(const enXmlElement& section, enName group, bool fullLoad)
{
    if (!fullLoad)
    {
        if (section.getTag() != enName(kBrokerTag))
            return false;
        enBroker::instance().merge(*readEachValue(section, group));
        return true;
    }
    const std::unique_ptr<enBroker> values = brokerReadXml(section, group, true);
    if (!values)
        return false;
    enBroker::instance().assign(*values);
    return true;
}
}

bool enGameASyncFile::gamePath(const char* group, enName& path)
{
    std::string fileName;
    if (!enFilePath::dataFileName(kFolder, group, kExtension, fileName))
    {
        logPrintf("enGameASyncFile: Refused game group '%s' (outside %s)\n", group != nullptr ? group : "", kFolder);
        return false;
    }
    path = enName(fileName.c_str());
    return true;
}

void enGameASyncFile::removeStaleTemporaries(enName path)
{
    const std::string file = path.textOrEmpty();
    const std::string backup = file + kBackupSuffix;
    for (const std::string& removed : removeSaveTemporaries(file.c_str(), backup.c_str()))
        logPrintf("enGameASyncFile: Removed '%s' left by a save that did not end\n", removed.c_str());
}

enGameASyncFile::enGameASyncFile(enName group, bool fullLoad, std::vector<enName> chain)
    : m_group(group), m_fullLoad(fullLoad ? 1 : 0), m_chain(std::move(chain))
{
    if (m_chain.empty())
        m_chain.push_back(group);
}

bool enGameASyncFile::save(enName file, enName group, int filter)
{
    m_saving = true;
    m_group = group;
    const std::unique_ptr<enXmlElement> document = buildGame(group, filter);
    return write(file, document.get());
}

void enGameASyncFile::saveParticles(enName file)
{
    m_saving = true;
    auto document = std::make_unique<enXmlElement>(enName(kGameASyncFileRootTag));
    if (std::unique_ptr<enXmlElement> particles = enParticleRecordManager::instance().writeXml())
        document->appendChild(std::move(particles));
    write(file, document.get());
}

bool enGameASyncFile::readGame(const enXmlElement& root, enName group, bool fullLoad)
{
    if (root.getTag() != enName(kGameASyncFileRootTag))
        return false;
    if (fullLoad)
        resetWorld();
    const enName brokerTag(kBrokerTag);
    const enName particlesTag(kParticlesTag);
    for (const enXmlElement* section = root.getFirstChild(); section != nullptr; section = section->getNextSibling())
    {
        if (section->getTag() == brokerTag)
        {
            if (!readBroker(*section, group, fullLoad))
                return false;
        }
        else if (section->getTag() == particlesTag)
        {
            // A malformed record keeps the ones before it; the file still counts as read.
            enParticleRecordManager::instance().readXml(*section);
        }
        else
        {
            return false;
        }
    }
    return true;
}

std::unique_ptr<enXmlElement> enGameASyncFile::buildGame(enName group, int filter)
{
    std::unique_ptr<enXmlElement> values = brokerWriteXml(enBroker::instance(), group, filter);
    if (!values)
        return nullptr;
    auto document = std::make_unique<enXmlElement>(enName(kGameASyncFileRootTag));
    document->appendChild(std::move(values));
    if (filter == kSaveFilterSaved)
    {
        if (std::unique_ptr<enXmlElement> particles = enParticleRecordManager::instance().writeXml())
            document->appendChild(std::move(particles));
    }
    return document;
}

void enGameASyncFile::onErrorExists()
{
    // No game file is no game data, as in an empty folder: the engine runs
    // on, and only a start scene that fails to load ends it.
    logPrintf("enGameASyncFile: The file '%s' does not exist/can't be created\n", getFileName().textOrEmpty());
    // A file that is there but does not open is unreadable, not absent; an
    // absent one is a fresh start, and its backup stays unread.
    if (fileModificationTime(getFileName().textOrEmpty()) != 0)
        readBackup();
}

// Only the full load matters to the player: without the game file there is
// no game; a merged group (options, the player's state) may be absent.
void enGameASyncFile::reportFailure(const char* reason)
{
    if (m_fullLoad != 0)
        enSceneListenerList::instance().notifyFailed(getFileName(), reason);
}

void enGameASyncFile::onErrorRW()
{
    logReadWriteError();
    if (m_saving)
        enSceneListenerList::instance().notifySaveFailed(getFileName(), enSceneListenerList::kNotWritten);
    // A read that failed before its bytes arrived; one that arrived and did
    // not read falls back in onLoaded.
    readBackup();
}

void enGameASyncFile::logReadWriteError() const
{
    logPrintf("enGameASyncFile: Read/Write Error (file '%s')\n", getFileName().textOrEmpty());
}

bool enGameASyncFile::readBackup()
{
    if (m_saving || m_fromBackup || m_fullLoad != 0)
        return false;
    const std::string backup = std::string(getFileName().textOrEmpty()) + kBackupSuffix;
    if (fileModificationTime(backup.c_str()) == 0)
        return false;
    logPrintf("enGameASyncFile: '%s' is cut short or unreadable - reading its backup '%s'\n",
              getFileName().textOrEmpty(), backup.c_str());
    // The queue owns the job: served next, as the urgent read it is.
    auto* job = new enGameASyncFile(m_group, false, m_chain);
    job->m_fromBackup = true;
    job->requestRead(enName(backup.c_str()), true, false);
    return true;
}

void enGameASyncFile::failLoad(const char* reason)
{
    reportFailure(reason);
    enGameFileManager& manager = enGameFileManager::instance();
    manager.setLastLoaded(m_group);
    manager.onLoaded(false, m_chain);
}

void enGameASyncFile::onLoaded()
{
    const enDataBlock& data = getData();
    const char* text = data.empty() ? "" : reinterpret_cast<const char*>(data.data());
    enXmlParser parser;
    std::unique_ptr<enXmlElement> root = parser.parse(text, static_cast<std::size_t>(data.size()));
    if (!root)
    {
        logPrintf("Error parsing XML file: \"%s.xml\" (line %d)\n", m_group.textOrEmpty(), parser.getLine());
        logReadWriteError();
        if (!readBackup())
            failLoad(kBadText);
        return;
    }
    const bool success = readGame(*root, m_group, m_fullLoad != 0);
    root.reset();
    if (!success)
    {
        logReadWriteError();
        if (!readBackup())
            failLoad(kNotAGame);
        return;
    }
    enGameFileManager& manager = enGameFileManager::instance();
    manager.setLastLoaded(m_group);
    manager.onLoaded(true, m_chain);
}

bool enGameASyncFile::write(enName file, const enXmlElement* document)
{
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    // Nothing is written rather than a file that lost values: the old one stays.
    if (document == nullptr || !xmlToText(*document, text, length) ||
        length > static_cast<std::size_t>(INT32_MAX))
    {
        logPrintf("enGameASyncFile: Read/Write Error (file '%s')\n", file.textOrEmpty());
        return false;
    }
    requestWrite(file, text.get(), static_cast<std::int32_t>(length));
    return true;
}
