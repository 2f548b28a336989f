#pragma once

#include "core/text/enName.h"

#include <vector>

// The result of the layered dependency sort: layers in order, each after
// every layer that holds a dependency of its names, and the Cyclic group of
// names that no layer could take (cycles and unknown dependencies).
class DependencyLayers
{
public:
    using Layer = std::vector<enName>;

    // The hand-built layers [Alpha], [] and [Beta, Ceta] with an empty
    // Cyclic group, dumped (a debug command).
    static void selfTest();

    void dump() const;

    std::vector<Layer> layers;
    std::vector<enName> cyclic;
};
