#pragma once
// The cache of compiled models by handle: a model loads on the first request
// for its handle (from its ".dx" cache when that is current, else compiled
// from its ".gxm" source, cached and read back), loaded models are kept in
// least-recently-used order, and the oldest are unloaded while their sizes
// add up to more than the budget. A model that failed to load is not tried
// again until it is unloaded. A pinned model (one that something is using)
// is never unloaded by the budget nor by unloading all. The generation
// changes whenever a name may give another model than before (a model
// loaded, unloaded or evicted, a handle registered or unregistered, the
// owner's names changed), so a
// user may keep what it found while the generation is the same. Main
// thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "core/text/enName.h"
#include "framework/app/wsAbsentNotice.h"
#include "resources/managers/enModelSources.h"
#include "resources/managers/enResourceTable.h"

class enResourceManager;
class wsDxModel;

struct enModelEntry
{
    std::unique_ptr<wsDxModel> model; // null while not loaded
    enName name;
    std::int32_t loadAttempts = 0;
    std::int32_t pins = 0; // users that must not lose the model
};

class enModelManager
{
public:
    static constexpr std::uint32_t kBudget = 32u * 1024u * 1024u; // bytes
    static constexpr std::uint32_t kCacheTolerance = 20;         // s a cache may be older than its source

    // The owner's texture prefix follows each model being loaded (none: no prefix).
    explicit enModelManager(enResourceManager* owner = nullptr);
    ~enModelManager();
    enModelManager(const enModelManager&) = delete;
    enModelManager& operator=(const enModelManager&) = delete;

    std::uint32_t registerModel(enName name);
    // The model, loaded on demand; null for an unknown handle or a failed load.
    wsDxModel* getModel(std::uint32_t handle);
    enName getModelName(std::uint32_t handle) const;
    // The entry and its model go and the handle may be given out again;
    // refused, with a log line, while the model is pinned. True when it went.
    bool unregisterModel(std::uint32_t handle);
    // The model goes (not while pinned); the handle and name stay.
    void unloadModel(std::uint32_t handle);
    void unloadAll();
    // Every loaded model's draw tree goes; the models stay.
    void releaseDeviceData();

    // A pinned model stays loaded until every pin is taken out again.
    void pinModel(std::uint32_t handle);
    void unpinModel(std::uint32_t handle);

    // The freshly compiled model, or null when the cache is to be read.
    std::unique_ptr<wsDxModel> loadModel(enName name, moModel* tree = nullptr);
    std::unique_ptr<wsDxModel> loadCachedModel(enName name);
    bool saveModel(const wsDxModel& model, const char* path);

    // Never the same for two different states, across managers too: one
    // made where another was still gives a value never seen before.
    std::uint64_t generation() const { return m_generation; }
    // The owner's names now lead to other handles: a new generation.
    void namesChanged() { changed(); }

    enModelSources& sources() { return m_sources; }
    std::uint32_t bytesInUse() const { return m_bytesInUse; }

private:
    void changed();
    void evictFor(std::uint32_t loading);
    void destroyModel(enModelEntry& entry);
    std::string graphicsPath(enName name, const char* extension) const;
    std::unique_ptr<wsDxModel> compileSource(enName name, const std::string& sourcePath);

    enResourceManager* m_owner;
    enResourceTable<enModelEntry> m_table;
    enModelSources m_sources;
    bool m_cachingEnabled = true;
    std::uint32_t m_bytesInUse = 0;
    std::uint64_t m_generation;
    wsAbsentNotice m_noReader;
    wsAbsentNotice m_noCompiler;
    wsAbsentNotice m_noCacheReader;
    wsAbsentNotice m_noCacheWriter;
};
