#pragma once

#include "core/text/enName.h"
#include "framework/debug/DependencyLayers.h"

#include <vector>

// Named components with the names they depend on, in list order, and the
// layered sort that the dependency maker uses. The sort walks the list once
// per layer, so it costs O(layers x items x dependencies x placed names);
// lists are a few hundred components.
class DependencyList
{
public:
    struct Item
    {
        enName name;
        std::vector<enName> dependencies;
        bool placed = false; // the sort's own mark
        enName path;         // the source file, for lists the dependency maker builds
    };

    // Sorts the fixed test list (Alpha on Beta and Ceta, Beta on nothing,
    // Ceta on Beta, Delta on Echo, Echo on Delta) and dumps the layers (a
    // debug command).
    static void selfTest();
    // That test list itself.
    static DependencyList makeTestList();

    void add(enName name, std::vector<enName> dependencies);
    // Layers in which every item follows all layers holding its dependencies;
    // items that never fit (cycles, unknown names) go to Cyclic in list order.
    DependencyLayers sort();
    void dump() const;

    std::vector<Item> items;
};
