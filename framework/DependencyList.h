#pragma once

#include "core/enName.h"

#include <memory>
#include <vector>

class DependencyLayers;

// One component and the names it depends on; the dependency maker also keeps
// the source file it came from.
struct DependencyItem
{
    enName name;
    std::vector<enName> dependencies;
    bool placed = false; // used by the layered sort
    enName path;         // the interned source path; "Null" when not from a file
};

// An ordered list of components with their dependencies, which the layered
// sort orders so that every component comes after what it depends on. The
// sort costs items squared times dependencies; lists are small tools' lists.
class DependencyList
{
public:
    // Alpha on Beta and Ceta, Beta on nothing, Ceta on Beta, Delta on Echo,
    // Echo on Delta: the self test's list.
    static std::unique_ptr<DependencyList> makeTestList();

    DependencyItem& add(enName name, std::vector<enName> dependencies = {}, enName path = {});
    const std::vector<DependencyItem>& getItems() const { return m_items; }
    std::vector<DependencyItem>& getItems() { return m_items; }

    // Every item goes into the first layer after all the layers that hold its
    // dependencies; items whose dependencies never all get placed (a cycle, a
    // name no item has) go to the Cyclic group, in list order.
    std::unique_ptr<DependencyLayers> sortIntoLayers();

    // "DependencyList(size %d capacity %d)" and a line "Name: Dep Dep" per item.
    void dump() const;

private:
    std::vector<DependencyItem> m_items;
};

// The result of the layered sort: layers in order, and the names it could not place.
class DependencyLayers
{
public:
    // [Alpha], [] and [Beta, Ceta], with an empty Cyclic group: the second self test.
    static std::unique_ptr<DependencyLayers> makeHandBuilt();

    std::vector<enName>& addLayer();
    const std::vector<std::vector<enName>>& getLayers() const { return m_layers; }
    std::vector<enName>& getCyclic() { return m_cyclic; }
    const std::vector<enName>& getCyclic() const { return m_cyclic; }

    // "DependencyLayers(size %d capacity %d)", a block per layer, then "Cyclic".
    void dump() const;

private:
    std::vector<std::vector<enName>> m_layers;
    std::vector<enName> m_cyclic;
};
