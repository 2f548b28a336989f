/*
 * Turns load and save requests for groups into asynchronous file jobs, and follows a successful
 * load with loads of the groups its entries refer to. Each load carries a chain of the groups that
 * led to it, which stops circular references from loading forever. All loads share m_requested,
 * m_fullLoad and m_current, so the order in which these are set matters.
 */
#include "framework/enGameFileManager.h"

#include "core/enBroker.h"
#include "core/enLog.h"
#include "framework/enGameASyncFile.h"
#include "framework/gaManager.h"

#include <algorithm>

namespace
{
// The XmlFilename values of the group's entries, in the broker's index order.
std::vector<enName> referencedGroups(enName group)
{
    // The names are gathered before any load is requested, so registering new save files cannot
    // disturb the walk over the broker's indices.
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

bool isInChain(const std::vector<enName>& chain, enName group)
{
    return std::any_of(chain.begin(), chain.end(),
                       [group](enName link) { return enBroker::isSameSaveFile(link, group); });
}
}

enGameFileManager& enGameFileManager::instance()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static enGameFileManager* const manager = new enGameFileManager;
    return *manager;
}

void enGameFileManager::addSaveGroup(enName group, bool fullLoad, bool runNow)
{
    m_fullLoad = fullLoad ? 1 : 0;
    requestLoad(group, fullLoad, runNow, {group});
}

void enGameFileManager::saveGame(enName group, int filter)
{
    m_requested = group;
    enName path;
    if (!enGameASyncFile::gamePath(group.getText(), path))
        return;
    // The queue owns the job from here and deletes it once served.
    (new enGameASyncFile(group, false))->save(path, group, filter);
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
    // Must come before loadReferences, whose requests overwrite m_requested with the referenced
    // groups.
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
        // Keeps a referenced group from becoming the current one when its load succeeds.
        m_fullLoad = 0;
        // Each reference extends its own copy, so only cycles are refused: if A names B and B
        // names A, B is requested with {A, B} and A is then skipped, while two siblings may both
        // load C.
        std::vector<enName> longer = chain;
        longer.push_back(group);
        requestLoad(group, false, false, std::move(longer));
    }
}
