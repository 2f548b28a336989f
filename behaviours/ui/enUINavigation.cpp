/*
 * Assigns by name, because the argument order differs from the field order.
 */
#include "behaviours/ui/enUINavigation.h"

void enUINavigation::set(std::int32_t upId, std::int32_t rightId, std::int32_t downId, std::int32_t leftId)
{
    up = upId;
    down = downId;
    left = leftId;
    right = rightId;
}
