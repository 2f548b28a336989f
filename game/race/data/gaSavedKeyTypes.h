#pragma once

#include "framework/scene/enSavedTypes.h"

// The saved keys' table (gaSavedKeys) as the game files' declared types: a
// listed key has its row's type; keys in the branches and unlisted keys
// have none here.
class gaSavedKeyTypes : public enSavedTypes
{
public:
    enXmlData::Type declaredType(enName key) const override;
};
