/*
 * Looks up the picked list item afresh on each call.
 */
#include "behaviours/ui/enUIListPick.h"

#include "core/broker/enBroker.h"

#include <algorithm>
#include <cstdint>

bool enUIListPick::pick(enName listKey, enName indexKey, enName& item)
{
    enBroker& broker = enBroker::instance();
    const enStringList* list = broker.getStringList(listKey);
    if (!list || list->empty())
        return false;
    // An index of -1 becomes 4294967295, so a list of 3 gives item 2.
    const auto index = static_cast<std::uint32_t>(broker.getInt(indexKey));
    const std::size_t chosen = std::min<std::size_t>(index, list->size() - 1);
    item.setFromPath((*list)[chosen].getText());
    return true;
}
