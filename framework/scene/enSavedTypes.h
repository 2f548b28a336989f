#pragma once

#include "core/broker/enXmlData.h"
#include "core/text/enName.h"

// The types the game declares for the values its saved files keep (the
// options, the player state). A merged file's value of another type than
// its key's declared one is skipped as it loads, so a damaged or edited
// save cannot turn a number into a text. The program installs the game's
// table in enServiceSlot<enSavedTypes>; without it the broker's own types
// at the time of the load are the only declarations.
class enSavedTypes
{
public:
    virtual ~enSavedTypes() = default;
    // The declared type of the key; kEmpty when the game declares none.
    virtual enXmlData::Type declaredType(enName key) const = 0;
};
