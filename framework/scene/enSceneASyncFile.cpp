/*
 * Moves the egg lists and marker lists between their managers and "Scene" files. A load or save
 * first checks the file name, then queues a request; the outcome comes back through the on...
 * callbacks. The load's flags are kept on the job, because the callbacks read them when the queue
 * serves it. Reading picks a reader for each section by its tag, while saving builds a fresh
 * document from what the managers hold at that moment.
 */
#include "framework/scene/enSceneASyncFile.h"

#include "core/files/enFilePath.h"
#include "core/text/enLog.h"
#include "core/services/enServiceSlot.h"
#include "core/xml/enXmlElement.h"
#include "core/xml/enXmlParser.h"
#include "core/xml/enXmlWriter.h"
#include "framework/scene/enEggListManager.h"
#include "framework/scene/enEggListXml.h"
#include "framework/entities/enMarkerManager.h"
#include "framework/scene/enSceneFileHost.h"
#include "framework/scene/enSceneListenerList.h"

#include <cstring>
#include <string>
#include <string_view>

namespace
{
constexpr const char* kSceneASyncFileRootTag = "Scene";

using SectionReader = bool (*)(const enXmlElement&);

// The table below holds plain function pointers, so the manager's member function needs this free
// wrapper.
bool readMarkerLists(const enXmlElement& section)
{
    return enMarkerManager::instance().readXml(section);
}

struct Section
{
    const char* tag;
    SectionReader read;
};

// A section kind without a row here makes readScene refuse the file at that point. The older
// egg-list rows are needed only for reading, as writeEggLists makes version 4.
constexpr Section kSections[] = {
    {"EggLists", readEggListsV1},
    {"EggLists_Version2", readEggListsV2},
    {"EggLists_Version3", readEggListsV3},
    {"EggLists_Version4", readEggListsV4},
    {"MarkerLists", readMarkerLists},
};

SectionReader findReader(enName tag)
{
    for (const Section& section : kSections)
    {
        if (tag == enName(section.tag))
            return section.read;
    }
    return nullptr;
}

constexpr const char* kMissingFile = enSceneListenerList::kMissingFile;
constexpr const char* kUnreadableFile = enSceneListenerList::kUnreadableFile;
constexpr const char* kSceneASyncFileBadText = enSceneListenerList::kBadText;
constexpr const char* kNotAScene = enSceneListenerList::kNotAScene;

void logRefused(const char* what, const char* name)
{
    logPrintf("enSceneASyncFile: Refused %s '%s' (outside %s)\n", what, name != nullptr ? name : "", enSceneASyncFile::kFolder);
}
}

bool enSceneASyncFile::scenePath(const char* sceneName, enName& path)
{
    std::string fileName;
    if (!enFilePath::dataFileName(kFolder, sceneName, kExtension, fileName))
    {
        logRefused("scene name", sceneName);
        return false;
    }
    path = enName(fileName.c_str());
    return true;
}

// Relies on kFolder ending in its separator: the folder is compared without that character, which
// may then be either slash. With a folder of 10 characters, indexes 0 to 8 are compared, index 9
// is the separator and the name starts at 10.
bool enSceneASyncFile::isSceneFile(enName sceneFile)
{
    const char* text = sceneFile.getText();
    if (text == nullptr)
        return false;
    const std::string_view name(text);
    const std::size_t folderLength = std::strlen(kFolder);
    // The folder alone names no scene; this also keeps the separator index below in range.
    if (name.size() <= folderLength)
        return false;
    const std::string_view folder = name.substr(0, folderLength - 1);
    const char separator = name[folderLength - 1];
    return enFilePath::equalsIgnoringCase(folder, std::string_view(kFolder, folderLength - 1)) &&
           (separator == '/' || separator == '\\') && enFilePath::isSafeDataName(name.substr(folderLength));
}

void enSceneASyncFile::load(enName sceneFile, bool reset, bool hatch)
{
    m_reset = reset ? 1 : 0;
    m_hatch = hatch ? 1 : 0;
    m_loading = true;
    if (!isSceneFile(sceneFile))
    {
        logRefused("scene file", sceneFile.getText());
        return; // stays idle: the queue deletes it
    }
    requestRead(sceneFile, false, false);
}

void enSceneASyncFile::save(enName sceneFile)
{
    if (!isSceneFile(sceneFile))
    {
        logRefused("scene file", sceneFile.getText());
        return;
    }
    std::unique_ptr<char[]> text;
    std::size_t length = 0;
    // buildScene never returns null, so it can be dereferenced here even when there are no lists.
    const bool made = xmlToText(*buildScene(), text, length);
    // The request takes a signed 32-bit length: 2147483648 bytes would not fit the cast below, so
    // no write is requested.
    if (!made || length > static_cast<std::size_t>(INT32_MAX))
    {
        logPrintf("enSceneASyncFile: Read/Write Error (file '%s')\n", sceneFile.getText());
        return;
    }
    requestWrite(sceneFile, text.get(), static_cast<std::int32_t>(length));
}

// Strict about tags, lenient about contents. With "EggLists_Version4", an unknown tag and
// "MarkerLists" in that order, the egg lists stay, the marker lists are not read and the result is
// false. A root without sections succeeds.
bool enSceneASyncFile::readScene(const enXmlElement& root)
{
    if (root.getTag() != enName(kSceneASyncFileRootTag))
        return false;
    for (const enXmlElement* section = root.getFirstChild(); section != nullptr; section = section->getNextSibling())
    {
        const SectionReader read = findReader(section->getTag());
        if (read == nullptr)
            return false;
        // The reader's result is dropped, so a malformed section does not fail the scene and the
        // next one is still read.
        read(*section); // what a section took in before it stopped stays
    }
    return true;
}

std::unique_ptr<enXmlElement> enSceneASyncFile::buildScene()
{
    auto root = std::make_unique<enXmlElement>(enName(kSceneASyncFileRootTag));
    if (std::unique_ptr<enXmlElement> eggLists = writeEggLists())
        root->appendChild(std::move(eggLists));
    if (std::unique_ptr<enXmlElement> markerLists = enMarkerManager::instance().writeXml())
        root->appendChild(std::move(markerLists));
    return root;
}

void enSceneASyncFile::onErrorExists()
{
    logPrintf("enSceneASyncFile: The file '%s' does not exist/can't be created\n", getFileName().getText());
    reportFailure(kMissingFile);
}

void enSceneASyncFile::onErrorRW()
{
    logPrintf("enSceneASyncFile: Read/Write Error (file '%s')\n", getFileName().getText());
    // m_failure is set by onLoaded, which calls this itself; without it the bytes never arrived
    // and the file counts as unreadable.
    reportFailure(m_failure != nullptr ? m_failure : kUnreadableFile);
}

void enSceneASyncFile::reportFailure(const char* reason)
{
    // Only load sets m_loading, so a failed save is logged without telling the listeners.
    if (m_loading)
        enSceneListenerList::instance().notifyFailed(getFileName(), reason);
}

// The old lists go before the text is parsed, so a file that fails to parse still leaves them
// cleared. Without the clearing, lists whose names the new file lacks would survive, since readers
// replace lists by name.
void enSceneASyncFile::onLoaded()
{
    enSceneFileHost* host = enServiceSlot<enSceneFileHost>::instance().get();
    if (m_reset != 0 && host != nullptr)
        host->resetScene();
    else
        enEggListManager::instance().clear();

    const enDataBlock& data = getData();
    const char* text = data.empty() ? "" : reinterpret_cast<const char*>(data.data());
    enXmlParser parser;
    std::unique_ptr<enXmlElement> root = parser.parse(text, static_cast<std::size_t>(data.size()));
    const bool parsed = root != nullptr;
    const bool success = parsed && readScene(*root);
    root.reset();
    m_failure = !parsed ? kSceneASyncFileBadText : kNotAScene;

    // Current before the hatch: a behaviour that asks for another scene as
    // it starts (a HUD, the frontend's first screen) must not make that one
    // current in this scene's place.
    if (host != nullptr)
        host->setCurrent(success);
    // Even a scene with a section of another name hatches what it brought.
    if (parsed && m_hatch != 0)
        enEggListManager::instance().hatchAll();
    // The host hears of the load even when it failed; the failure itself is reported last, after
    // any hatching.
    if (host != nullptr)
        host->sceneLoaded(getFileName());
    if (!success)
        onErrorRW();
}

void enSceneASyncFile::onSaved()
{
    if (enSceneFileHost* host = enServiceSlot<enSceneFileHost>::instance().get())
        host->sceneSaved(getFileName());
}
