/*
 * Writes the result of a layered sort to the log as nested blocks: one around the whole dump, and
 * inside it one for each layer and a last one for the cyclic names.
 */
#include "framework/debug/DependencyLayers.h"

#include "core/text/enLog.h"
#include "core/text/enLogBlock.h"

namespace
{
// The block opens even for an empty list, so a layer without names still shows up as a pair of
// braces.
void dumpNames(const std::vector<enName>& names)
{
    const enLogBlock block;
    for (enName name : names)
        logPrintf("%s\n", name.getText() != nullptr ? name.getText() : "");
}
}

void DependencyLayers::selfTest()
{
    DependencyLayers test;
    test.layers = {{enName("Alpha")}, {}, {enName("Beta"), enName("Ceta")}};
    test.dump();
}

void DependencyLayers::dump() const
{
    logPrintf("DependencyLayers(size %d capacity %d)\n", static_cast<int>(layers.size()),
              static_cast<int>(layers.capacity()));
    const enLogBlock block;
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        logPrintf("Layer %d\n", static_cast<int>(i));
        dumpNames(layers[i]);
    }
    logPrintf("Cyclic\n");
    dumpNames(cyclic);
}
