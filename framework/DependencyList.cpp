/*
 * Sorts named items into layers by repeated passes, so that each layer depends only on earlier
 * ones, and prints the list and the result to the log. sortIntoLayers() clears the items' placed
 * marks, fills a new DependencyLayers pass by pass and ends with the names it could not place. The
 * caller owns that result, which holds names only and does not refer back to the list.
 */
#include "framework/DependencyList.h"

#include "core/enLog.h"

#include <algorithm>

namespace
{

bool contains(const std::vector<enName>& names, enName name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void dumpNames(const std::vector<enName>& names)
{
    for (enName name : names)
        logPrintf("%s\n", name.getText());
}

} // namespace

std::unique_ptr<DependencyList> DependencyList::makeTestList()
{
    auto list = std::make_unique<DependencyList>();
    list->add(enName("Alpha"), {enName("Beta"), enName("Ceta")});
    list->add(enName("Beta"));
    list->add(enName("Ceta"), {enName("Beta")});
    list->add(enName("Delta"), {enName("Echo")});
    list->add(enName("Echo"), {enName("Delta")});
    return list;
}

DependencyItem& DependencyList::add(enName name, std::vector<enName> dependencies, enName path)
{
    m_items.push_back({name, std::move(dependencies), false, path});
    // The reference holds only until the next add(), which may move the items.
    return m_items.back();
}

std::unique_ptr<DependencyLayers> DependencyList::sortIntoLayers()
{
    auto result = std::make_unique<DependencyLayers>();
    std::vector<enName> placed; // names of the layers added so far
    // Marks left by an earlier sort would keep their items out of this one.
    for (DependencyItem& item : m_items)
        item.placed = false;
    for (;;)
    {
        std::vector<enName> layer;
        for (DependencyItem& item : m_items)
        {
            if (item.placed)
                continue;
            // placed grows only after the pass, so an item never shares a layer with its
            // dependency. No dependencies means ready at once. The test list gives [Beta], [Ceta],
            // [Alpha]; the fourth pass finds nothing, and Delta and Echo stay unplaced.
            const bool ready = std::all_of(item.dependencies.begin(), item.dependencies.end(),
                                           [&](enName dependency) { return contains(placed, dependency); });
            if (ready)
            {
                layer.push_back(item.name);
                item.placed = true;
            }
        }
        // Another pass would see the same placed names, so nothing more can follow.
        if (layer.empty())
            break;
        // The names are copied before the move below takes them out of layer.
        placed.insert(placed.end(), layer.begin(), layer.end());
        result->addLayer() = std::move(layer);
    }
    for (const DependencyItem& item : m_items)
    {
        if (!item.placed)
            result->getCyclic().push_back(item.name);
    }
    return result;
}

void DependencyList::dump() const
{
    logPrintf("DependencyList(size %d capacity %d)\n", static_cast<int>(m_items.size()),
              static_cast<int>(m_items.capacity()));
    logOpenBlock();
    for (const DependencyItem& item : m_items)
    {
        logPrintf("%s:", item.name.getText());
        for (enName dependency : item.dependencies)
            logPrintf(" %s", dependency.getText());
        logPrintf("\n");
    }
    logCloseBlock();
}

std::unique_ptr<DependencyLayers> DependencyLayers::makeHandBuilt()
{
    auto layers = std::make_unique<DependencyLayers>();
    layers->addLayer() = {enName("Alpha")};
    // This layer stays empty, which sortIntoLayers() never produces.
    layers->addLayer();
    layers->addLayer() = {enName("Beta"), enName("Ceta")};
    return layers;
}

std::vector<enName>& DependencyLayers::addLayer()
{
    m_layers.emplace_back();
    return m_layers.back();
}

void DependencyLayers::dump() const
{
    logPrintf("DependencyLayers(size %d capacity %d)\n", static_cast<int>(m_layers.size()),
              static_cast<int>(m_layers.capacity()));
    logOpenBlock();
    for (std::size_t i = 0; i < m_layers.size(); ++i)
    {
        logPrintf("Layer %d\n", static_cast<int>(i));
        logOpenBlock();
        dumpNames(m_layers[i]);
        logCloseBlock();
    }
    logPrintf("Cyclic\n");
    logOpenBlock();
    dumpNames(m_cyclic);
    logCloseBlock();
    logCloseBlock();
}
