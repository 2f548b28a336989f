/*
 * Sorts named items into layers by walking the list again and again. Each walk gathers the
 * unplaced items whose dependencies all sit in finished layers, and the first walk that gathers
 * none ends the sort. What is still unplaced then goes to the cyclic group. The placed marks live
 * in the items, so a sort changes those marks but not the names or their order.
 */
#include "framework/debug/DependencyList.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"

#include <algorithm>

namespace
{
bool isInLayers(const std::vector<DependencyLayers::Layer>& layers, enName name)
{
    return std::any_of(layers.begin(), layers.end(), [name](const DependencyLayers::Layer& layer) {
        return std::find(layer.begin(), layer.end(), name) != layer.end();
    });
}
}

void DependencyList::selfTest()
{
    makeTestList().sort().dump();
}

DependencyList DependencyList::makeTestList()
{
    DependencyList test;
    test.add(enName("Alpha"), {enName("Beta"), enName("Ceta")});
    test.add(enName("Beta"), {});
    test.add(enName("Ceta"), {enName("Beta")});
    test.add(enName("Delta"), {enName("Echo")});
    test.add(enName("Echo"), {enName("Delta")});
    return test;
}

void DependencyList::add(enName name, std::vector<enName> dependencies)
{
    items.push_back({name, std::move(dependencies), false, enName()});
}

DependencyLayers DependencyList::sort()
{
    DependencyLayers result;
    // Marks left by an earlier sort would make the walks skip those items, and they would be
    // missing from the new result.
    for (Item& item : items)
        item.placed = false;
    for (;;)
    {
        // Names placed in this walk count only from the next layer on.
        DependencyLayers::Layer layer;
        for (Item& item : items)
        {
            if (item.placed)
                continue;
            // An item without dependencies is ready at once, since all_of is true for an empty
            // range; this is what fills the first layer.
            const bool ready = std::all_of(item.dependencies.begin(), item.dependencies.end(),
                                           [&](enName dependency) { return isInLayers(result.layers, dependency); });
            if (ready)
            {
                layer.push_back(item.name);
                item.placed = true;
            }
        }
        // The layers did not change, so another walk would find the same. For the test list this
        // comes after [Beta], [Ceta] and [Alpha], with Delta and Echo waiting for each other.
        if (layer.empty())
            break;
        result.layers.push_back(std::move(layer));
    }
    for (const Item& item : items)
    {
        if (!item.placed)
            result.cyclic.push_back(item.name);
    }
    return result;
}

void DependencyList::dump() const
{
    logPrintf("DependencyList(size %d capacity %d)\n", static_cast<int>(items.size()),
              static_cast<int>(items.capacity()));
    const enLogBlock block;
    for (const Item& item : items)
    {
        logPrintf("%s:", item.name.textOrEmpty());
        for (std::size_t i = 0; i < item.dependencies.size(); ++i)
            logPrintf("%s%s", i == 0 ? "" : " ", item.dependencies[i].textOrEmpty());
        logPrintf("\n");
    }
}
