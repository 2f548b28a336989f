#pragma once
// The shaders by name. Several alternatives may share a name; on first
// lookup the first one whose passes the device accepts is chosen and kept
// for the life of the library. Each pass is tried on the device with the
// default texture bound (two attempts per alternative), and the state cache
// is put back to its defaults after the trials. Main thread only.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>

#include "core/text/enName.h"
#include "render/shaders/wsDxShader.h"

class wsDxResources;
class wsDxStateCache;

class wsDxShaderLibrary
{
public:
    static constexpr int kNotChosen = -1;
    static constexpr int kNoneWorks = -2;

    // The resources give the default texture for the trials; null binds none.
    wsDxShaderLibrary(wsDxStateCache& cache, wsDxResources* resources);
    wsDxShaderLibrary(const wsDxShaderLibrary&) = delete;
    wsDxShaderLibrary& operator=(const wsDxShaderLibrary&) = delete;

    // A new resource holder (the root remade its own).
    void setResources(wsDxResources* resources) { m_resources = resources; }
    // The 17 shaders every mesh, water surface and particle system can name.
    void registerBuiltIns();
    // Adds an alternative under the name, then looks the name up so that an
    // entry without a choice chooses at once.
    bool registerShader(enName name, wsDxShader shader);
    // The chosen alternative; null when the name is unknown or nothing works.
    const wsDxShader* getShader(enName name);

    bool hasEntry(enName name) const { return m_entries.count(name.getId()) != 0; }
    std::size_t entryCount() const { return m_entries.size(); }

private:
    struct Entry
    {
        int selected = kNotChosen;
        std::deque<wsDxShader> alternatives; // stable addresses as entries grow
    };

    int select(Entry& entry, enName name);
    bool validate(const wsDxShader& shader, enName name);
    // One attempt over the passes not yet validated; false at the first refusal.
    bool tryPasses(const wsDxShader& shader, enName name);

    wsDxStateCache& m_cache;
    wsDxResources* m_resources;
    std::map<std::int32_t, Entry> m_entries;
};
