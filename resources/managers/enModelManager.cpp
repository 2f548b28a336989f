/*
 * Loads, caches and unloads compiled models held in a table of entries. A request for a handle
 * returns the loaded model or runs one load: compile from source if the cache is stale, write the
 * cache, then read it back, with the functions in m_sources doing the actual work. A load adds the
 * model's size to m_bytesInUse, after which the oldest unpinned models make room. The caching
 * switch is read once per load in getModel, and the later steps only look at m_cachingEnabled. A
 * change in what is registered or loaded takes a new generation number.
 */
#include "resources/managers/enModelManager.h"

#include "core/broker/enBroker.h"
#include "core/files/enDataFolders.h"
#include "core/files/enFilePath.h"
#include "core/files/enFileUtil.h"
#include "core/text/enLog.h"
#include "render/model/wsDxModel.h"
#include "resources/managers/enResourceManager.h"
#include "resources/managers/resources_local.h"

namespace
{
const enName& cachingDisabledPath()
{
    static const enName path("ModelCaching/CachingDisabled");
    return path;
}

// Shared by every manager, so that no two states of any two managers have
// the same generation.
std::uint64_t nextGeneration()
{
    static std::uint64_t last = 0;
    // Counts from 1, so 0 is never a generation and can stand for nothing seen yet.
    return ++last;
}
} // namespace

// m_sources is a copy: a compiler installed later does not reach a manager that exists already,
// except through sources().
enModelManager::enModelManager(enResourceManager* owner)
    : m_owner(owner), m_sources(enModelSources::installed()), m_generation(nextGeneration())
{
}

void enModelManager::changed()
{
    m_generation = nextGeneration();
}

enModelManager::~enModelManager()
{
    for (std::uint32_t handle = 1; handle < m_table.slotCount(); ++handle)
        m_table.remove(handle);
}

// Does not look for the name among the entries, so registering it twice makes two; the owner's
// name map is what prevents that.
std::uint32_t enModelManager::registerModel(enName name)
{
    auto entry = std::make_unique<enModelEntry>();
    entry->name = name;
    changed();
    return m_table.add(std::move(entry));
}

enName enModelManager::getModelName(std::uint32_t handle) const
{
    const enModelEntry* entry = m_table.entry(handle);
    return entry ? entry->name : enName();
}

void enModelManager::destroyModel(enModelEntry& entry)
{
    if (!entry.model)
        return;
    // The size is read before the model goes, and it must still be the number added after loading,
    // or the total drifts.
    m_bytesInUse -= entry.model->size;
    entry.model.reset();
    changed();
}

wsDxModel* enModelManager::getModel(std::uint32_t handle)
{
    enModelEntry* entry = m_table.entry(handle);
    if (!entry)
        return nullptr;
    if (entry->model)
    {
        // The draw tree may be gone since releaseDeviceData; it is built again on the next
        // request. Models with animation frames do without one.
        if (!entry->model->hasDrawTree() && !entry->model->hasAnimationFrames())
            entry->model->prepareDrawTree();
        m_table.touch(handle);
        return entry->model.get();
    }
    if (entry->loadAttempts > 0)
        return nullptr;

    enBroker& broker = enBroker::instance();
    m_cachingEnabled = !(broker.isDefined(cachingDisabledPath()) && broker.getBool(cachingDisabledPath()));

    std::unique_ptr<wsDxModel> model;
    if (enFilePath::isSafeDataName(nameText(entry->name)))
    {
        // Null does not mean failure alone: the cache may be current or just written. It is tried
        // after a failed compile as well, so an older cache can still serve.
        model = loadModel(entry->name);
        if (!model)
            model = loadCachedModel(entry->name);
    }
    else
    {
        logPrintf("enModelManager: refused model name [%s]\n", nameText(entry->name));
    }
    // Loading may have reached other managers, never this table: the entry
    // pointer still holds.
    entry->model = std::move(model);
    ++entry->loadAttempts;
    changed();
    if (!entry->model)
        return nullptr;

    m_bytesInUse += entry->model->size;
    // With 30 MB loaded, a 5 MB model makes 35, over the budget of 32, so the oldest unpinned ones
    // go. The model just loaded has to be spared, since it is used right below.
    evictFor(handle);
    if (!entry->model->hasAnimationFrames())
        entry->model->prepareDrawTree();
    return entry->model.get();
}

void enModelManager::evictFor(std::uint32_t loading)
{
    m_table.evictOldest(
        loading, [this] { return m_bytesInUse > kBudget; },
        [this](enModelEntry& entry) {
            if (entry.pins > 0)
                return; // in use: only moved to the front
            // The entry stays, and without the reset to 0 getModel would take the evicted model
            // for a failed one and return null.
            destroyModel(entry);
            entry.loadAttempts = 0;
        });
}

bool enModelManager::unregisterModel(std::uint32_t handle)
{
    enModelEntry* entry = m_table.entry(handle);
    if (!entry)
        return false;
    if (entry->pins > 0)
    {
        logPrintf("enModelManager: model [%s] is in use - not released\n", nameText(entry->name));
        return false;
    }
    destroyModel(*entry);
    m_table.remove(handle);
    changed();
    return true;
}

// Also clears a failed attempt when no model is loaded, so the next request tries again.
void enModelManager::unloadModel(std::uint32_t handle)
{
    enModelEntry* entry = m_table.entry(handle);
    if (!entry || entry->pins > 0)
        return;
    destroyModel(*entry);
    entry->loadAttempts = 0;
}

void enModelManager::unloadAll()
{
    for (std::uint32_t handle = 1; handle < m_table.slotCount(); ++handle)
        unloadModel(handle);
}

// Pinned models are included. The model objects and the byte total stay, so model pointers handed
// out remain good.
void enModelManager::releaseDeviceData()
{
    for (std::uint32_t handle = 1; handle < m_table.slotCount(); ++handle)
        if (enModelEntry* entry = m_table.entry(handle); entry && entry->model)
            entry->model->releaseDrawTree();
}

void enModelManager::pinModel(std::uint32_t handle)
{
    if (enModelEntry* entry = m_table.entry(handle))
        ++entry->pins;
}

void enModelManager::unpinModel(std::uint32_t handle)
{
    if (enModelEntry* entry = m_table.entry(handle); entry && entry->pins > 0)
        --entry->pins;
}

std::string enModelManager::graphicsPath(enName name, const char* extension) const
{
    return std::string(enDataFolders::instance().getGxPath()) + nameText(name) + extension;
}

std::unique_ptr<wsDxModel> enModelManager::loadModel(enName name, moModel* tree)
{
    const std::string cachePath = graphicsPath(name, ".dx");
    std::unique_ptr<wsDxModel> compiled;
    if (tree)
    {
        if (m_sources.compile)
            compiled = m_sources.compile(*tree);
        else
            m_noCompiler.report("enModelManager: no model compiler - source models are not compiled\n");
    }
    else
    {
        const std::string sourcePath = graphicsPath(name, ".gxm");
        if (m_owner)
            m_owner->setTexturePrefix(name);
        // With a cache stamped 1000, a source up to 1020 is current. 0x7FFFFFFF + 20 does not wrap
        // in 32 unsigned bits, so two archive members compare as current.
        const std::uint32_t sourceStamp = fileModificationTime(sourcePath.c_str());
        const std::uint32_t cacheStamp = fileModificationTime(cachePath.c_str());
        const bool valid = m_sources.checkCache && m_sources.checkCache(cachePath.c_str());
        // Unsigned 32-bit, as the stamps are: an archive member's stamp
        // (0x7FFFFFFF) beats any loose file's.
        if (sourceStamp <= cacheStamp + kCacheTolerance && m_cachingEnabled && valid)
            return nullptr;
        logPrintf(m_cachingEnabled ? "Cached model out of date, missing or invalid format. " : "Caching disabled. ");
        logPrintf("Reading GXM: [%s]\n", sourcePath.c_str());
        logPrintf("Making dx model for moModel named : [%s]\n", nameText(name));
        compiled = compileSource(name, sourcePath);
        if (!compiled)
            return nullptr;
    }
    // With caching off the compiled model is handed out directly, and the cache file is neither
    // read nor written.
    if (!m_cachingEnabled || !compiled)
        return compiled;
    saveModel(*compiled, cachePath.c_str());
    return nullptr; // read back from the cache, which also gives the model its size
}

std::unique_ptr<wsDxModel> enModelManager::compileSource(enName name, const std::string& sourcePath)
{
    // Without a reader or a compiler the source cannot be turned into a
    // model: that is handled as an unreadable source.
    std::shared_ptr<moModel> tree;
    if (!m_sources.readSource)
        m_noReader.report("enModelManager: no source-model reader - source models are not read\n");
    else if (!m_sources.compile)
        m_noCompiler.report("enModelManager: no model compiler - source models are not compiled\n");
    else
        tree = m_sources.readSource(sourcePath.c_str(), name);
    if (!tree)
    {
        logPrintf("Can't load GXM [%s]\n", sourcePath.c_str());
        return nullptr;
    }
    return m_sources.compile(*tree);
}

std::unique_ptr<wsDxModel> enModelManager::loadCachedModel(enName name)
{
    // With caching off, a source that failed to compile must not be replaced by an old cache file.
    if (!m_cachingEnabled)
        return nullptr;
    std::string path = graphicsPath(name, ".dx");
    for (char& c : path)
        if (c == '/')
            c = '\\';
    std::unique_ptr<wsDxModel> model;
    if (m_sources.readCache)
        model = m_sources.readCache(path.c_str());
    else
        m_noCacheReader.report("enModelManager: no cached-model reader - cached models are not read\n");
    logPrintf(model ? "Loaded cached model: [%s]\n" : "Cannot load cached model: [%s]\n", path.c_str());
    return model;
}

bool enModelManager::saveModel(const wsDxModel& model, const char* path)
{
    // Follows the switch as the last load left it; before the first load caching counts as on.
    if (!m_cachingEnabled)
        return false;
    if (!m_sources.writeCache)
    {
        m_noCacheWriter.report("enModelManager: no cached-model writer - compiled models are not cached\n");
        return false;
    }
    if (!m_sources.writeCache(model, path))
        return false;
    logPrintf("Saved cached model: [%s]\n", path);
    return true;
}
