/*
 * Answers switch queries with a new lookup by model name on each call, keeping no table pointer in
 * between. tableOf folds missing resources, an unknown model and an absent table into one null,
 * which the queries turn into -1.
 */
#include "render/model/wsDxModelInfo.h"

#include "render/frame/wsDxGraphics.h"
#include "render/model/wsDxModel.h"
#include "render/frame/wsDxResources.h"

namespace
{
constexpr int kNone = -1;
} // namespace

const wsDxSwitchTable* wsDxModelInfo::tableOf(enName model)
{
    wsDxResources* resources = wsDxGraphics::instance().resources();
    wsDxModel* found = resources != nullptr ? resources->getModel(model) : nullptr;
    return found != nullptr ? found->switches.get() : nullptr;
}

int wsDxModelInfo::switchCount(enName model)
{
    const wsDxSwitchTable* table = tableOf(model);
    return table != nullptr ? table->count() : kNone;
}

int wsDxModelInfo::switchStateCount(enName model, int index)
{
    const wsDxSwitchTable* table = tableOf(model);
    if (table == nullptr)
        return kNone;
    enName name;
    std::int32_t states = 0;
    // states counts only when find succeeds; name is there just to receive its other output.
    return table->find(index, name, states) ? states : kNone;
}

int wsDxModelInfo::switchIndex(enName model, enName name)
{
    const wsDxSwitchTable* table = tableOf(model);
    // An unknown switch name ends in the same -1 as a missing table.
    const wsDxSwitchTable::Entry* entry = table != nullptr ? table->get(name) : nullptr;
    return entry != nullptr ? entry->index : kNone;
}
