#pragma once

#include "framework/app/wsGameServices.h"

// The game's services as the framework runs them, with the race table read
// from its game file once the save groups are read, before the start scene.
class KorlanGameServices : public wsGameServices
{
public:
    void declareSaveGroups() override;
};
