// Debug command 29: a test scene of a playground model followed by the
// vehicle-view camera, in an emptied world.
#pragma once

#include "framework/debug/wsMainCmd.h"

class wsMainCmdDovric : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdDovric";
    static constexpr const char* kModel = "dovric/test/playground";
    static constexpr const char* kBehaviourName = "myDovricAI";

    wsMainCmdDovric() : wsMainCmd(kClassName) {}
    bool run() override;
};
