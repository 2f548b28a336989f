#include "render/frame/wsDxKeptModels.h"

#include "render/frame/wsDxResources.h"

void wsDxKeptModels::keepUnder(const wsDxResources& resources, std::uint64_t generation)
{
    if (&resources == m_holder && generation == m_generation)
        return;
    m_models.clear();
    m_last = 0;
    m_holder = &resources;
    m_generation = generation;
}

wsDxModel* wsDxKeptModels::find(wsDxResources& resources, enName name)
{
    const std::uint64_t generation = resources.modelGeneration();
    // A holder that stops counting forgets what was kept: it may change its
    // models and count again from where it stopped.
    keepUnder(resources, generation);
    if (generation == wsDxResources::kUncountedModels)
        return resources.getModel(name);
    const std::int32_t id = name.getId();
    // Parts ask in the same order each step, a part or a run of parts of
    // one model at a time: the scan starts at the last one found, and the
    // next question is mostly there or just after it.
    const std::size_t count = m_models.size();
    std::size_t at = m_last;
    for (std::size_t k = 0; k < count; ++k, ++at)
    {
        if (at >= count)
            at = 0;
        if (m_models[at].first == id)
        {
            m_last = at;
            return m_models[at].second;
        }
    }
    wsDxModel* model = resources.getModel(name);
    // Read after asking: the asking may have loaded the model or let
    // another go, and then what was kept before is not to be trusted.
    keepUnder(resources, resources.modelGeneration());
    if (m_generation != wsDxResources::kUncountedModels && m_models.size() < kMostKept)
        m_models.emplace_back(id, model);
    return model;
}
