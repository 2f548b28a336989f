#pragma once

#include "core/text/enName.h"

// The item of a broker StringList that a broker Int picks, as a resource
// name: the index taken as unsigned, so any index past the end (or below 0)
// picks the last item. False when the list is missing or empty.
class enUIListPick
{
public:
    static bool pick(enName listKey, enName indexKey, enName& item);
};
