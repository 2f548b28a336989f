#include "framework/scene/enGameFileManager.h"

#include "core/broker/enBroker.h"
#include "core/files/enFilePath.h"
#include "core/text/enLog.h"
#include "framework/scene/enGameASyncFile.h"
#include "framework/scene/gaManager.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace
{
// The XmlFilename values of the group's entries, in the broker's index order.
std::vector<enName> referencedGroups(enName group)
{
    std::vector<enName> groups;
    const enBroker& broker = enBroker::instance();
    for (int id = 0; id < broker.getEntryCount(); ++id)
    {
        const enXmlData* entry = broker.findEntry(id);
        if (entry != nullptr && entry->getType() == enXmlData::kXmlFilename &&
            enBroker::isSameSaveFile(entry->getSaveFile(), group))
            groups.push_back(entry->getXmlFilename());
    }
    return groups;
}

// The group's file as one spelling: lower case, "/" apart, without "." or
// empty folders, so "./Fuzz", ".\FUZZ" and "Fuzz" are one group.
std::string groupKey(enName group)
{
    const char* text = group.getText();
    std::string file = text != nullptr ? text : "";
    file += ".xml"; // "fuzz/" names another file than "fuzz"
    std::string key;
    std::size_t start = 0;
    while (start <= file.size())
    {
        std::size_t end = file.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = file.size();
        const std::string_view part(file.data() + start, end - start);
        if (!part.empty() && part != ".")
        {
            if (!key.empty())
                key += '/';
            for (char c : part)
                key += enFilePath::lowerAscii(c);
        }
        start = end + 1;
    }
    return key;
}

bool isInChain(const std::vector<enName>& chain, enName group)
{
    const std::string key = groupKey(group);
    return std::any_of(chain.begin(), chain.end(), [&key](enName link) { return groupKey(link) == key; });
}
}

enGameFileManager& enGameFileManager::instance()
{
    static enGameFileManager* const manager = new enGameFileManager;
    return *manager;
}

void enGameFileManager::addSaveGroup(enName group, bool fullLoad, bool runNow)
{
    m_fullLoad = fullLoad ? 1 : 0;
    m_passLoads = {groupKey(group)};
    // A save killed half-way leaves its temporary files: no later save of the
    // run may be the one to notice them.
    // A refused name is logged once, by the load below.
    std::string file;
    if (enFilePath::dataFileName(enGameASyncFile::kFolder, group.getText(), enGameASyncFile::kExtension, file))
        enGameASyncFile::removeStaleTemporaries(enName(file.c_str()));
    requestLoad(group, fullLoad, runNow, {group});
}

bool enGameFileManager::saveGame(enName group, int filter)
{
    m_requested = group;
    enName path;
    if (!enGameASyncFile::gamePath(group.getText(), path))
        return false;
    // The queue owns the job from here and deletes it once served.
    return (new enGameASyncFile(group, false))->save(path, group, filter);
}

void enGameFileManager::saveParticles(enName file)
{
    (new enGameASyncFile(enName(), false))->saveParticles(file);
}

void enGameFileManager::onLoaded(bool success)
{
    onLoaded(success, {m_lastLoaded});
}

void enGameFileManager::onLoaded(bool success, const std::vector<enName>& chain)
{
    if (!success)
    {
        m_current = enName(kDefaultGame);
        return;
    }
    if (m_fullLoad != 0)
        m_current = m_requested;
    loadReferences(chain);
}

void enGameFileManager::declareSaveGroups()
{
    gaManager::instance().declareSaveGroups();
}

void enGameFileManager::startScene()
{
    gaManager::instance().startScene();
}

void enGameFileManager::shutdownHook()
{
    gaManager::instance().shutdownGame();
}

void enGameFileManager::requestLoad(enName group, bool fullLoad, bool runNow, std::vector<enName> chain)
{
    m_requested = group;
    enName path;
    if (!enGameASyncFile::gamePath(group.getText(), path))
        return;
    enBroker::instance().addSaveFile(group);
    (new enGameASyncFile(group, fullLoad, std::move(chain)))->requestRead(path, true, runNow);
}

void enGameFileManager::loadReferences(const std::vector<enName>& chain)
{
    // Urgent reads are served last-requested first, so these load in the
    // reverse of their order here, all within the current processing.
    for (enName group : referencedGroups(m_lastLoaded))
    {
        if (isInChain(chain, group))
        {
            logPrintf("enGameFileManager: '%s' is already being loaded - not loaded again\n", group.getText());
            continue;
        }
        // Groups that name each other outside one chain would still load once
        // per path through them; once per pass is enough.
        std::string key = groupKey(group);
        if (std::find(m_passLoads.begin(), m_passLoads.end(), key) != m_passLoads.end())
        {
            logPrintf("enGameFileManager: '%s' is already loaded - not loaded again\n", group.getText());
            continue;
        }
        m_passLoads.push_back(std::move(key));
        m_fullLoad = 0;
        std::vector<enName> longer = chain;
        longer.push_back(group);
        requestLoad(group, false, false, std::move(longer));
    }
}
