// Debug command 24: a test scene of one figure seen through the free test
// camera, in an emptied world.
#pragma once

#include "framework/debug/wsMainCmd.h"

class wsMainCmdPelmar : public wsMainCmd
{
public:
    static constexpr const char* kClassName = "wsMainCmdPelmar";
    static constexpr const char* kModel = "Pelmar/Test/Girl2";
    static constexpr float kCameraDolly = -5.0f;

    wsMainCmdPelmar() : wsMainCmd(kClassName) {}
    bool run() override;
};
