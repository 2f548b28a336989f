#pragma once
// The tyre sets the wheels use: for each tyre type (in index order) one set
// per ground surface, five surfaces. One table per process, loaded from the
// broker's tyre sets ("tarmac0" ... "mud0", "tarmac1" ...) the first time a
// wheel asks for it and never reloaded: tyre types added later are not seen.
// Main thread only.

#include "physics/vehicle/gaTyreParams.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class gaTyreTable
{
public:
    static constexpr int kSurfaceCount = 5;
    using TyreType = std::array<gaTyreParams, kSurfaceCount>; // by surface index

    // Loaded on the first call.
    static gaTyreTable& instance();
    // For tests only: the next instance() loads the table again.
    static void resetForTests();

    // Types 0, 1, 2 ... until one is incomplete.
    gaTyreTable();

    // The type at index; type 0 for an index out of range. An empty table
    // answers the default set on every surface.
    TyreType type(std::int32_t index) const;
    std::int32_t typeCount() const { return static_cast<std::int32_t>(m_types.size()); }

private:
    bool loadType(int index);

    std::vector<TyreType> m_types;
};
