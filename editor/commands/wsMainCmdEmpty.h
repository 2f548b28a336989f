// Debug command 12: a command that does nothing.
#pragma once

#include "framework/debug/wsMainCmd.h"

class wsMainCmdEmpty : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdEmpty";
    static constexpr const char* kName = "?";

    wsMainCmdEmpty() : wsMainCmd(kName) {}
};
