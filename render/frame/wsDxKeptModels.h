#pragma once
// Models found by name through a resource holder, kept while the holder and
// its model generation stay the same, so a part asked about every step
// costs a short scan instead of the holder's look-up. A holder that does not
// count its models is asked every time. Main thread only.

#include "core/text/enName.h"

#include <cstdint>
#include <utility>
#include <vector>

class wsDxModel;
class wsDxResources;

class wsDxKeptModels
{
public:
    // Names kept at most per generation; more are asked every time.
    static constexpr std::size_t kMostKept = 32;

    // The model the name gives now (null for none), as the holder answers.
    wsDxModel* find(wsDxResources& resources, enName name);

private:
    // Forgets every model when the holder or its generation is not the one
    // they were found under.
    void keepUnder(const wsDxResources& resources, std::uint64_t generation);

    const wsDxResources* m_holder = nullptr; // not owned; only compared
    std::uint64_t m_generation = 0;
    std::vector<std::pair<std::int32_t, wsDxModel*>> m_models; // by name id; not owned
    std::size_t m_last = 0; // the one found last, where the next scan starts
};
